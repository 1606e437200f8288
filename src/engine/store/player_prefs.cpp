/*
 * Forwards static preference calls to whichever store is current, looked up afresh on each call.
 * Reads go through Store and fall back to a default; writes, deletes and Save go through Writable,
 * which also reports a missing store. The bound pointer and the log flag are plain globals without
 * a lock, so calls belong on one thread.
 */
#include "engine/store/player_prefs.h"

#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/pref_service.h"
#include "engine/store/pref_store.h"

namespace engine {
namespace {

// Not owned: a caller must unbind its store before destroying it, or later calls use a dangling
// pointer.
PrefStore* g_bound = nullptr;
bool g_droppedLogged = false;

// The bound store, else the running engine's; null with neither.
PrefStore* Store() {
  PrefStore* store = g_bound;
  if (!store) {
    Engine* engine = Engine::Current();
    // Leaves before the flag is cleared, so a read between two dropped writes does not make the
    // second one log again.
    if (!engine) return nullptr;
    store = &PrefService::Of(*engine).store();
  }
  g_droppedLogged = false;  // the next stretch without a store logs its first dropped write again
  return store;
}

// The store, or null after logging (once per stretch without one) that the call was dropped.
PrefStore* Writable(std::string_view call, std::string_view key = {}) {
  PrefStore* store = Store();
  if (!store && !g_droppedLogged) {
    // SetInt on "coins" is reported as "SetInt 'coins'"; DeleteAll and Save pass no key and appear
    // by name alone.
    std::string what(call);
    if (!key.empty()) what += " '" + std::string(key) + "'";
    Log::Error("PlayerPrefs: no preference store is open; " + what + " and later writes are dropped");
    g_droppedLogged = true;
  }
  return store;
}

}  // namespace

void PlayerPrefs::Bind(PrefStore* store) {
  g_bound = store;
  g_droppedLogged = false;
}

int PlayerPrefs::GetInt(const std::string& key, int def) {
  PrefStore* store = Store();
  // The default is handed on as well, since the store needs it for an absent key or one of another
  // type.
  return store ? store->GetInt(key, def) : def;
}

float PlayerPrefs::GetFloat(const std::string& key, float def) {
  PrefStore* store = Store();
  return store ? store->GetFloat(key, def) : def;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
  PrefStore* store = Store();
  return store ? store->GetString(key, def) : def;
}

bool PlayerPrefs::HasKey(const std::string& key) {
  PrefStore* store = Store();
  return store && store->HasKey(key);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  if (PrefStore* s = Writable("SetInt", key)) s->SetInt(key, value);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  if (PrefStore* s = Writable("SetFloat", key)) s->SetFloat(key, value);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  if (PrefStore* s = Writable("SetString", key)) s->SetString(key, value);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  if (PrefStore* s = Writable("DeleteKey", key)) s->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
  if (PrefStore* s = Writable("DeleteAll")) s->DeleteAll();
}

void PlayerPrefs::Save() {
  if (PrefStore* s = Writable("Save")) s->Save();
}

}  // namespace engine
