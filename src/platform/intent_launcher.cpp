/*
 * Puts each started intent on one process-wide list and, if an engine is running, opens a panel
 * with its target, subject and text that any button press closes.
 */
#include "platform/intent_launcher.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/overlay/overlay.h"

namespace platform {
namespace {

// started() hands out this same list, so later starts and clears show through a reference a caller
// has kept.
std::vector<Intent>& Started() {
  static std::vector<Intent> started;
  return started;
}

std::string Extra(const Intent& intent, const char* key) {
  const auto found = intent.extras.find(key);
  return found == intent.extras.end() ? "" : found->second;
}

}  // namespace

void IntentLauncher::StartActivity(const Intent& intent) {
  Started().push_back(intent);
  engine::Log::Info("Intent sandbox: " + intent.action + " (" + intent.type + ") to " +
                    (intent.package.empty() ? std::string("any application") : intent.package));
  if (!engine::Engine::Current()) return;
  engine::PanelSpec sheet;
  sheet.title = "Share";
  sheet.lines = {intent.package.empty() ? "To any application" : "To " + intent.package,
                 Extra(intent, Intent::EXTRA_SUBJECT), Extra(intent, Intent::EXTRA_TEXT)};
  sheet.buttons = {{"Close", "close"}};
  // The panel's number is known only once ShowPanel returns, yet the button callback needs it, so
  // both share a heap int that outlives this call.
  auto id = std::make_shared<int>(0);
  *id = engine::Overlay::Get().ShowPanel(sheet, [id](const std::string&) { engine::Overlay::Get().ClosePanel(*id); });
}

const std::vector<Intent>& IntentLauncher::started() { return Started(); }

void IntentLauncher::ClearStarted() { Started().clear(); }

}  // namespace platform
