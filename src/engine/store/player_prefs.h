#pragma once
// The game's way to its preferences: static calls that reach a bound store, else the running
// engine's (PrefService, opened on the first call). With neither (before the engine starts or
// after it stops) reads give their defaults and writes are dropped; the first dropped write of
// each such stretch logs an error.

#include <string>

namespace engine {

class PrefStore;

class PlayerPrefs {
 public:
  // A store of the caller's own, used instead of the engine's; nullptr unbinds.
  static void Bind(PrefStore* store);

  static int GetInt(const std::string& key, int def = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float def = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
};

}  // namespace engine
