/*
 * Holds the single deployment of the run, filled from the packed file on first use and replaceable
 * as a whole. A read or parse failure yields a default record, which keeps its ten-second
 * time-outs.
 */
#include "framework/deployment.h"

#include <regex>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/store/atomic_file.h"

namespace framework {
namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;

Deployment& Slot() {
  // SetCurrent also comes through here, so the packed file is read even when its values are
  // replaced at once. Later calls return this same object.
  static Deployment current = Deployment::LoadPacked();
  return current;
}

}  // namespace

Deployment Deployment::LoadPacked() {
  const auto file = engine::Application::assetsPath() / "deployment.json";
  std::string text;
  std::string error;
  if (!engine::ReadWholeFile(file, text, kMaxFileBytes, &error)) {
    engine::Log::Error("The deployment settings could not be read (" + error + "); the game starts offline");
    return {};
  }
  auto read = engine::FromJson<Deployment>(text);
  if (!read) {
    engine::Log::Error("The deployment settings " + file.string() + " are not a JSON object; the game starts offline");
    return {};
  }
  return *read;
}

// File names, ad identifiers, the store host and the share texts keep their values.
void Deployment::PointAt(const std::string& base) {
  const std::string app = engine::Application::identifier();
  CommonDataURL = base + "/config/common.json";
  BaseDataURL = base + "/config/" + app + "/base.json";
  PackedDocumentsHost = base;
  ProbeURL = base + "/generate_204";
  TimeServerURL = base + "/time.php";
  TrackServer = base;
}

const Deployment& Deployment::Current() { return Slot(); }
void Deployment::SetCurrent(Deployment deployment) { Slot() = std::move(deployment); }

bool IsServerBase(const std::string& text) {
  static const std::regex kBase(R"(https?://[A-Za-z0-9.\-]+(:[0-9]{1,5})?)");
  // The whole text must match, so a trailing slash is refused; PointAt adds its own.
  return text.size() <= 256 && std::regex_match(text, kBase);
}

}  // namespace framework
