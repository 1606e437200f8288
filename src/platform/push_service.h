#pragma once
// The push-notification service as the game reaches it: log levels, the privacy-consent flag, one
// start with the application's identifier at the service, and how a notification that arrives
// while the game is in front is shown. The desktop sandbox has no server to push from; it keeps
// what it was told, says in the log when it starts (never the identifier), and shows what
// Receive hands it the way the game asked: as a desktop notification (a toast when the desktop
// offers none), as an in-game alert, or not at all.
//
// The device model is the machine's, as a phone reports its model: the firmware's vendor and
// product names, or the processor family when the machine has none. Main thread only.

#include <memory>
#include <string>

namespace platform {

class PushService {
 public:
  enum class LogLevel { NONE, FATAL, ERROR, WARN, INFO, DEBUG, VERBOSE };
  enum class InFocusDisplay { None, InAppAlert, Notification };

  struct Options {
    std::string deviceModel;  // empty: the machine's
  };

  explicit PushService(Options options = {});

  void SetLogLevel(LogLevel logLevel, LogLevel visualLevel);
  void SetRequiresUserPrivacyConsent(bool required);
  // The player's answer when consent is required; nothing is delivered before a yes.
  void ProvideUserConsent(bool granted);
  // Starts the service; the service starts once per run, so a second start only says so.
  void Init(const std::string& appId);
  void SetInFocusDisplaying(InFocusDisplay display);
  // A notification from the service's server.
  void Receive(const std::string& title, const std::string& message);

  const std::string& deviceModel() const { return deviceModel_; }
  bool started() const { return started_; }
  int starts() const { return starts_; }
  bool requiresConsent() const { return requiresConsent_; }
  bool consentGiven() const { return consentGiven_; }
  LogLevel logLevel() const { return logLevel_; }
  LogLevel visualLevel() const { return visualLevel_; }
  InFocusDisplay inFocusDisplay() const { return display_; }
  int shown() const { return shown_; }

  // The one of this run; tests install their own.
  static void Install(std::shared_ptr<PushService> service);
  static std::shared_ptr<PushService> Current();
  // The machine's model name as a phone would report it.
  static std::string MachineModel();

 private:
  void Say(const std::string& line) const;

  std::string deviceModel_;
  bool started_ = false;
  int starts_ = 0;
  bool requiresConsent_ = false;
  bool consentGiven_ = false;
  LogLevel logLevel_ = LogLevel::WARN;
  LogLevel visualLevel_ = LogLevel::NONE;
  InFocusDisplay display_ = InFocusDisplay::InAppAlert;
  int shown_ = 0;
};

}  // namespace platform
