/*
 * Answers questions about the program and its host from static functions: fixed names, two stored
 * folders, the player's language and the quit state. The folder getters return whatever the
 * setters last stored, which is an empty path until then; the Default functions only compute a
 * candidate and store nothing. Quitting is passed to the current Engine, which is also asked
 * whether a quit is under way.
 */
#include "engine/core/application.h"

#include <cstdlib>

#include "engine/core/engine.h"

namespace engine {
namespace {

// A local static is built on the first call, so the path exists even if another static initialiser
// asks for it early.
std::filesystem::path& DataPath() {
  static std::filesystem::path path;
  return path;
}

std::filesystem::path& AssetsPathStore() {
  static std::filesystem::path path;
  return path;
}

// An empty variable counts as unset, so callers fall through to their next choice.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

}  // namespace

std::string Application::productName() { return "Highway Throttle"; }
std::string Application::identifier() { return "com.quorvex.highwaythrottle"; }
std::string Application::version() { return "1.0.0"; }

const std::filesystem::path& Application::persistentDataPath() { return DataPath(); }
void Application::SetPersistentDataPath(const std::filesystem::path& path) { DataPath() = path; }
const std::filesystem::path& Application::assetsPath() { return AssetsPathStore(); }
void Application::SetAssetsPath(const std::filesystem::path& path) { AssetsPathStore() = path; }

std::string Application::LanguageFromLocale(const std::string& locale) {
  static const std::pair<const char*, const char*> kLanguages[] = {
      {"en", "English"}, {"es", "Spanish"}, {"fr", "French"},   {"de", "German"},     {"pt", "Portuguese"},
      {"it", "Italian"}, {"nl", "Dutch"},   {"ru", "Russian"},  {"ja", "Japanese"},   {"zh", "Chinese"},
      {"ko", "Korean"},  {"ar", "Arabic"},  {"tr", "Turkish"},  {"pl", "Polish"},     {"sv", "Swedish"},
      {"da", "Danish"},  {"fi", "Finnish"}, {"no", "Norwegian"}, {"nb", "Norwegian"}, {"cs", "Czech"},
      {"el", "Greek"},   {"he", "Hebrew"},  {"hu", "Hungarian"}, {"id", "Indonesian"}, {"th", "Thai"},
      {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"ro", "Romanian"}, {"hi", "Hindi"}};
  // Cuts off territory, encoding and modifier: pt_BR.UTF-8 gives pt. With no separator
  // find_first_of returns npos and the whole string is kept.
  const std::string code = locale.substr(0, locale.find_first_of("_.@"));
  // "C", "C.UTF-8" and "POSIX" are a machine set to no language at all.
  if (code == "C" || code == "POSIX") return "English";
  for (auto& [c, name] : kLanguages) {
    if (code == c) return name;
  }
  return "Unknown";
}

std::string Application::systemLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // The first variable that is set decides, even if its language is unknown; later ones are not
    // consulted.
    if (const char* v = Env(var)) return LanguageFromLocale(v);
  }
  return "English";
}

void Application::Quit() {
  if (Engine* e = Engine::Current()) e->RequestQuit();
}

bool Application::isQuitting() {
  Engine* e = Engine::Current();
  return e && e->quitRequested();
}

std::filesystem::path Application::DefaultDataPath() {
  if (const char* xdg = Env("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "highway-throttle";
  if (const char* home = Env("HOME")) return std::filesystem::path(home) / ".local/share/highway-throttle";
  return std::filesystem::current_path() / "highway-throttle-data";
}

std::filesystem::path Application::DefaultAssetsPath() {
  std::error_code ec;
  // The error_code overloads report a missing /proc or folder instead of throwing, and
  // HT_ASSETS_DIR is then the answer.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto beside = exe.parent_path() / "assets";
    if (std::filesystem::is_directory(beside, ec)) return beside;
  }
  return HT_ASSETS_DIR;
}

}  // namespace engine
