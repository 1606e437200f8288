#pragma once
// The native companion on the desktop: every method of the phone's companion class, drawn with the
// engine's overlay and answered the way the phone answers, as string messages posted to the
// callback object.
//
// - "Initilize" names the callback object of the alert dialogs and the share answers.
// - "showMessage": a toast. "showLoading" / "dismissLoading": the overlay's loading indicator.
// - "showAlertDialog" (title, message, yes, no, cancelable): a dialog answering "yes" / "no" to
//   AlertCallback. A cancelable one also closes on the back key (Escape) without an answer; while
//   any is open it takes the back key, as a phone's dialog keeps it from the game.
// - "nativeShare" (application, link): a share sheet naming both, or, when the application is not
//   installed, OnShareAppNotFound with its identifier and no sheet. "nativeIntentShare" (link):
//   a sheet for any application. The back key closes a sheet.
// - "showWebView" (address, callback object) preloads the exit page; "showWebView" shows it as a
//   full-screen panel whose buttons answer WebViewCallback of that object; "hideWebView" hides it.
//   A page that did not arrive or cannot be read is replaced by the plain exit page (buttons
//   "close" and "no"); one still loading is replaced by it until it arrives.
// - "isAppInstalled": the settings' installed applications, and the game itself.
// - "hideIcon" / "unHideIcon": recorded; the desktop has no launcher icon to hide.
// - "SetNotification" / "CancelNotification": kept in the data folder's notification file. A
//   notice that comes due while the game runs (in front or in the background) is shown as a
//   desktop notification when the desktop offers them, else recorded as delivered, and as a toast.
//   One that came due while the game was closed counts as delivered then. The first call of a run
//   lists in the log, once, every reminder delivered since the last start.
//
// The sandbox works in whichever engine is running when it is called, and starts over (settings
// and notification file read again, nothing on screen) when a new engine calls it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_notifier.h"
#include "platform/exit_page.h"
#include "platform/local_notification_file.h"
#include "platform/native_companion.h"
#include "platform/native_sandbox_settings.h"

namespace platform {

class DesktopCompanion : public NativeCompanion {
 public:
  struct Options {
    // The wall clock that decides when a notice is due.
    std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };
    // The machine name as uname() reports it; empty: ask uname().
    std::string machine;
    // Shows a due reminder on the desktop; false when the desktop offers no notifications.
    std::function<bool(const std::string& title, const std::string& message)> notify = DesktopNotifier::Show;
  };

  struct Share {
    std::string target;  // the application's identifier; empty for a share to any application
    std::string link;
  };
  struct Channel {
    std::string name;
    std::string description;
    std::string id;
  };
  struct IconRequest {
    bool hide = true;
    std::int32_t hideDelay = 0;
    std::int32_t unhideDelay = 0;
  };

  DesktopCompanion();
  explicit DesktopCompanion(Options options);
  ~DesktopCompanion() override;
  DesktopCompanion(const DesktopCompanion&) = delete;
  DesktopCompanion& operator=(const DesktopCompanion&) = delete;

  void Call(const std::string& method, const NativeArgs& args = {}) override;
  bool CallBoolean(const std::string& method, const NativeArgs& args) override;
  // "os.arch" as Android reports the machine; no other property.
  std::optional<std::string> GetProperty(const std::string& name) override;

  // Android's os.arch for a machine name of uname(): the kernel's names, with the few that other
  // systems spell differently ("arm64", "amd64") brought to the kernel's.
  static std::string OsArchOf(const std::string& machine);

  // What the sandbox was asked for, as the player would have seen it.
  const std::string& callbackObject() const { return callbackObject_; }
  bool webViewShown() const { return webViewPanel_ != 0; }
  bool exitPageLoading() const { return exitPage_ && exitPage_->loading(); }
  bool iconHidden() const { return iconHidden_; }
  const std::vector<Share>& shares() const { return shares_; }
  const std::vector<Channel>& channels() const { return channels_; }
  const std::vector<IconRequest>& iconRequests() const { return iconRequests_; }
  // The scheduled notices of this run; empty before the first call of the run.
  std::vector<LocalNotice> scheduledNotices() const;
  // Reminders delivered in this run and not yet listed at a start.
  std::vector<DeliveredNotice> deliveredNotices() const;

 private:
  class Ticker;
  using Handler = void (DesktopCompanion::*)(const NativeArgs&);
  struct Modal {
    int id = 0;
    bool dialog = true;  // else a share sheet
    bool cancelable = false;
  };

  // Joins the running engine; false (after an error line) when none runs.
  bool Attach(const std::string& method);
  void RunEnded();
  // Once a frame, after the frame's input was read.
  void Tick();
  void BackKey();
  void Deliver(const LocalNotice& notice);
  void ListDeliveredWhileAway();
  void Answer(const std::string& method, const std::string& value, const std::string& object) const;
  bool IsInstalled(const std::string& application) const;
  void ShowShareSheet(const std::string& target, const std::string& link);
  void ShowExitPanel();
  void CloseModal(int id);
  std::int64_t NowMs() const;

  void Initilize(const NativeArgs& args);
  void CreateNotificationChannel(const NativeArgs& args);
  void ShowMessage(const NativeArgs& args);
  void ShowLoading(const NativeArgs& args);
  void DismissLoading(const NativeArgs& args);
  void NativeShare(const NativeArgs& args);
  void NativeIntentShare(const NativeArgs& args);
  void ShowWebView(const NativeArgs& args);
  void HideWebView(const NativeArgs& args);
  void ShowAlertDialog(const NativeArgs& args);
  void HideIcon(const NativeArgs& args);
  void UnHideIcon(const NativeArgs& args);
  void SetNotification(const NativeArgs& args);
  void CancelNotification(const NativeArgs& args);

  static const std::vector<std::pair<std::string, Handler>>& Handlers();

  Options options_;
  // Lets the overlay's button callbacks outlive the sandbox harmlessly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::string callbackObject_;
  std::vector<Share> shares_;
  std::vector<Channel> channels_;
  std::vector<IconRequest> iconRequests_;
  bool iconHidden_ = false;

  // Of the run in the current engine.
  Ticker* ticker_ = nullptr;
  NativeSandboxSettings settings_;
  std::optional<LocalNotificationFile> notifications_;
  std::optional<ExitPageLoad> exitPage_;
  std::string webViewCallback_;
  int webViewPanel_ = 0;
  bool webViewFallback_ = false;  // the plain page is on screen in place of the real one
  std::vector<Modal> modals_;     // dialogs and share sheets on screen, in the order opened
};

}  // namespace platform
