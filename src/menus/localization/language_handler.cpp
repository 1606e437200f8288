/*
 * Turns the stored language index into texts and hands them to the registered observers. Control
 * comes from three sides: Start picks or confirms the language, a choice by name or index stores
 * it, and a finished scene load repeats the update. All of them end in UpdateLanguageText, which
 * goes through Tell to each observer's OnLanguageChanged. The observer list, the loading flag and
 * the reported keys are static, so labels can register without holding a handler. Texts come from
 * TextReader's languages, which have to be read before an update has any effect.
 */
#include "menus/localization/language_handler.h"

#include <algorithm>
#include <cctype>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/overlay/overlay.h"
#include "menus/localization/observer.h"
#include "menus/localization/text_reader.h"
#include "menus/pref_keys.h"

namespace menus {

using Localization::TextReader;

std::vector<engine::Ref<Observer>> LanguageHandler::observers;
// Starts true: observers enabled before the first load finishes only register, and the handler's
// Start or the load callback tells them.
bool LanguageHandler::isSceneLoading = true;
std::set<std::string> LanguageHandler::missingTextKeys;

namespace {

engine::Ref<LanguageHandler> current;

// With no languages read nobody is told, so labels keep their built text and no key is reported as
// missing.
void Tell(Observer* observer) {
  if (LanguageHandler::CurrentLanguage()) {
    observer->OnLanguageChanged(LanguageHandler::GetCurrentLanguageText(observer->key));
  }
}

}  // namespace

LanguageHandler* LanguageHandler::instance() {
  if (!current) current = engine::FindObjectOfType<LanguageHandler>();
  return current.get();
}

void LanguageHandler::EnsureExists() {
  // Also guards two screens of one scene build, before either object has woken.
  static engine::Ref<engine::GameObject> made;
  if (made || (TextReader::Instance && instance())) return;
  engine::GameObject* go = engine::GameObject::Create("Localization");
  made = go;
  go->AddComponent<TextReader>();
  go->AddComponent<LanguageHandler>();
  engine::DontDestroyOnLoad(go);
}

const Localization::Language* LanguageHandler::CurrentLanguage() {
  TextReader* reader = TextReader::Instance.get();
  if (!reader || reader->allLanguages.empty()) return nullptr;
  const int index = keys::LanguageIndex.Get();
  // A stored index the resource no longer has (a language column removed) reads as the first.
  const bool known = index >= 0 && index < static_cast<int>(reader->allLanguages.size());
  return &reader->allLanguages[known ? static_cast<size_t>(index) : 0];
}

std::string LanguageHandler::GetCurrentLanguageText(const std::string& key) {
  const Localization::Language* language = CurrentLanguage();
  return language ? language->ValueOfKey(key) : std::string();
}

std::string LanguageHandler::TranslateMessage(const std::string& text) {
  TextReader* reader = TextReader::Instance.get();
  const Localization::Language* language = CurrentLanguage();
  if (!reader || !language) return {};
  // Searches backwards, from the first column's text to its key; if two prefixed keys share the
  // text, the one first in key order wins.
  for (const auto& [key, source] : reader->allLanguages.front().keyValuePair) {
    if (source == text && key.starts_with(kMessagePrefix)) return language->ValueOfKey(key);
  }
  return {};
}

void LanguageHandler::ReportMissingText(const std::string& key) {
  // The set outlives a language change, so a key missing from two languages is logged for the
  // first one only.
  if (!missingTextKeys.insert(key).second) return;
  const Localization::Language* language = CurrentLanguage();
  engine::Log::Error("Localization: no " + (language ? language->name : std::string("current")) + " text for key \"" +
                     key + "\"; its labels keep the text they were built with");
}

void LanguageHandler::SetLanguageIndex() {
  if (keys::LanguageIndex.Exists()) {
    UpdateLanguageText();
    return;
  }
  SetLanguageIndex(engine::Application::systemLanguage());
}

void LanguageHandler::SetLanguageIndex(const std::string& language) {
  std::string wanted = language;
  for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (TextReader* reader = TextReader::Instance.get()) {
    // A name that matches no column stores nothing, so the earlier index stays and the update
    // below still runs.
    for (int i = 0; i < TextReader::numberOfLanguages && i < static_cast<int>(reader->allLanguages.size()); ++i) {
      if (reader->allLanguages[static_cast<size_t>(i)].name == wanted) {
        keys::LanguageIndex.Set(i);
        break;
      }
    }
  }
  UpdateLanguageText();
}

void LanguageHandler::SetLanguageIndex(int indx) {
  keys::LanguageIndex.Set(indx);
  UpdateLanguageText();
}

void LanguageHandler::UpdateLanguageText() {
  // A copy: a label may switch another label off while it is told its text.
  const std::vector<engine::Ref<Observer>> told = observers;
  // The copy can still hold observers destroyed during this pass, hence the check.
  for (const engine::Ref<Observer>& observer : told) {
    if (observer) Tell(observer.get());
  }
}

void LanguageHandler::Refresh(Observer* observer) {
  if (!isSceneLoading && observer->isActiveAndEnabled()) Tell(observer);
}

void LanguageHandler::Register(Observer* observer) {
  observers.emplace_back(observer);
  if (!isSceneLoading) Tell(observer);
}

void LanguageHandler::Unregister(Observer* observer) {
  // Empty references go too, so destroyed observers do not pile up.
  std::erase_if(observers, [observer](const engine::Ref<Observer>& o) { return !o || o.get() == observer; });
}

void LanguageHandler::Awake() {
  if (!current) current = this;
  // Toasts carry the framework's fixed English texts; they are shown in the player's language.
  engine::Overlay::SetTranslator(&LanguageHandler::TranslateMessage);
}

void LanguageHandler::OnEnable() {
  unloadedListener_ = engine::SceneManager::AddSceneUnloaded([](const engine::SceneInfo&) { isSceneLoading = true; });
  loadedListener_ = engine::SceneManager::AddSceneLoaded([this](const engine::SceneInfo&) {
    UpdateLanguageText();
    isSceneLoading = false;
  });
}

void LanguageHandler::Start() { SetLanguageIndex(); }

void LanguageHandler::OnDisable() {
  // The loaded callback captures this, so it must not outlast the enabled component.
  engine::SceneManager::RemoveSceneLoaded(loadedListener_);
  engine::SceneManager::RemoveSceneUnloaded(unloadedListener_);
}

}  // namespace menus
