/*
 * Simulates a push service that shows notifications on the desktop. Init starts it once, and
 * Receive then checks the start and the player's consent before it chooses a desktop notification,
 * an in-game dialog or nothing. Consent may come after Init, as it is looked at on each Receive.
 * One shared instance is kept for Current, which creates it when none was installed.
 */
#include "platform/push_service.h"

#include <sys/utsname.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/overlay/overlay.h"
#include "platform/desktop_notifier.h"

namespace platform {
namespace {

std::shared_ptr<PushService>& Installed() {
  static std::shared_ptr<PushService> service;
  return service;
}

// One short line of a firmware file; empty when the machine has none.
std::string FirmwareName(const char* file) {
  // A file that cannot be opened needs no check: getline then leaves the line empty.
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line.substr(0, 64);
}

}  // namespace

PushService::PushService(Options options)
    : deviceModel_(options.deviceModel.empty() ? MachineModel() : std::move(options.deviceModel)) {}

std::string PushService::MachineModel() {
  const std::string vendor = FirmwareName("/sys/devices/virtual/dmi/id/sys_vendor");
  const std::string product = FirmwareName("/sys/devices/virtual/dmi/id/product_name");
  // The vendor is used only along with a product name. A vendor alone falls through to the
  // processor type that uname reports, such as "x86_64".
  if (!product.empty()) return vendor.empty() ? product : vendor + " " + product;
  utsname names{};
  return uname(&names) == 0 ? std::string(names.machine) : std::string("unknown");
}

void PushService::Say(const std::string& line) const {
  // The service's own lines are information; with its log level at NONE it is silent.
  if (logLevel_ != LogLevel::NONE) engine::Log::Info("Push service: " + line);
}

void PushService::SetLogLevel(LogLevel logLevel, LogLevel visualLevel) {
  logLevel_ = logLevel;
  visualLevel_ = visualLevel;
}

void PushService::SetRequiresUserPrivacyConsent(bool required) { requiresConsent_ = required; }

void PushService::ProvideUserConsent(bool granted) {
  consentGiven_ = granted;
  Say(granted ? "the player consented" : "the player declined");
}

void PushService::Init(const std::string& appId) {
  // Counts each call, including those ignored or refused below, so two valid calls give 2 with one
  // real start.
  ++starts_;
  if (started_) {
    Say("already started; the second start is ignored");
    return;
  }
  // A refused start leaves started_ unset, so a later Init with an identifier still works.
  if (appId.empty()) {
    engine::Log::Error("Push service: no application identifier was given; the service does not start");
    return;
  }
  started_ = true;
  Say("started on " + deviceModel_ + (requiresConsent_ ? ", waiting for the player's consent" : ""));
}

void PushService::SetInFocusDisplaying(InFocusDisplay display) { display_ = display; }

void PushService::Receive(const std::string& title, const std::string& message) {
  // Dropped notifications are not queued; consent given later does not bring them back.
  if (!started_ || (requiresConsent_ && !consentGiven_)) {
    Say("a notification was dropped: the service is not started or has no consent");
    return;
  }
  // Counts what passed the gate, even when the display mode is None and nothing appears.
  ++shown_;
  switch (display_) {
    case InFocusDisplay::Notification:
      // The toast is the fallback for a desktop that could not show the notification, so the text
      // still reaches the player.
      if (!DesktopNotifier::Show(title, message)) engine::Overlay::Get().ShowToast(title + ": " + message, 4.0f);
      break;
    case InFocusDisplay::InAppAlert:
      engine::Overlay::Get().ShowDialog({title, message, "OK", ""}, [](bool) {});
      break;
    case InFocusDisplay::None:
      break;
  }
}

void PushService::Install(std::shared_ptr<PushService> service) { Installed() = std::move(service); }

std::shared_ptr<PushService> PushService::Current() {
  // Installing null empties the slot, and the next call here makes a new service with default
  // options that has to be started again.
  if (!Installed()) Installed() = std::make_shared<PushService>();
  return Installed();
}

}  // namespace platform
