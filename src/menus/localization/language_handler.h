#pragma once
// The chosen language and the translated labels: it keeps "LanguageIndex", picks a language from the
// device on the first run and pushes the current texts to every registered observer, once more
// after each scene load for the labels that appeared during it.

#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "menus/localization/language.h"

namespace menus {

class Observer;

class LanguageHandler : public engine::Component {
 public:
  // In registration order.
  static std::vector<engine::Ref<Observer>> observers;
  // True while a scene is being replaced: observers enabled then wait for the load's update.
  static bool isSceneLoading;
  // Keys already logged as having no text in the current language: one line per key and run.
  static std::set<std::string> missingTextKeys;

  // The handler of the loaded scenes (looked up on first use).
  static LanguageHandler* instance();
  // The persistent "Localization" object with the translations and the handler, made once per run.
  static void EnsureExists();

  // The key's text in the current language; "" for a key the language lacks.
  static std::string GetCurrentLanguageText(const std::string& key);
  // The current language, or null when no translations could be read (labels then keep their texts).
  static const Localization::Language* CurrentLanguage();
  // A fixed message shown as a toast, in the current language: the text of the "TOAST_" entry whose
  // text in the first language column is `text`; "" when no entry has it. The overlay asks it.
  static std::string TranslateMessage(const std::string& text);
  static constexpr const char* kMessagePrefix = "TOAST_";
  // Logs, once per key, that the current language has no text for `key` (its labels keep theirs).
  static void ReportMissingText(const std::string& key);

  // First run: the device's language if a column has it; otherwise the stored choice.
  void SetLanguageIndex();
  void SetLanguageIndex(const std::string& language);
  void SetLanguageIndex(int indx);
  void UpdateLanguageText();

  // Tells one observer its text now (when translations are loaded and no scene is loading): for a
  // label given its key after it was enabled.
  static void Refresh(Observer* observer);
  static void Register(Observer* observer);
  static void Unregister(Observer* observer);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  int loadedListener_ = 0;
  int unloadedListener_ = 0;
};

}  // namespace menus
