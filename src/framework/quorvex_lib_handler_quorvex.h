#pragma once
// The framework's one door to the makers' native companion library: toasts, the loading
// indicator, alert dialogs (exit, share, rate, update), share sheets, the exit page's web view,
// local notifications and their channel, the installed-app test, icon hiding and the processor
// family. It sits on the persistent "PluginManager" object, where the companion sends its answers
// (AlertCallback, WebViewCallback, OnShareAppNotFound).
//
// It also owns the back key (Escape) in every scene: the exit page opens or closes, or, without a
// connection, "Do you want to exit?" is asked. A game screen that acts on the same key takes the
// press first: a running ride pauses on Escape and marks that press used (engine::Input::UseKey),
// and the bridge, which looks in LateUpdate after every Update, leaves a used press alone. So one
// press pauses the ride; the next, on the pause panel, offers the exit page.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/handler_instance.h"
#include "framework/native_share.h"
#include "platform/native_companion.h"

namespace framework {

// What the open (or last) alert dialog was for; decides how its answer is handled.
enum class NativeDialogType { EXITPAGE, SHAREPOPUP, RATEPOPUP, UPDATEPOPUP, NONE };

class QuorvexLibHandler_Quorvex : public HandlerInstance<QuorvexLibHandler_Quorvex> {
 public:
  // The companion object, made when the component starts.
  std::shared_ptr<platform::NativeCompanion> nativeFunctionalities;
  bool isWebViewShown = false;
  NativeDialogType nativeDialogType = NativeDialogType::NONE;

  // The notification icons, the default ones the push service adds to the application.
  static constexpr const char* kLargeIcon = "ic_notice_large";
  static constexpr const char* kSmallIcon = "ic_notice_small";
  static constexpr const char* kChannelId = "channel_id";

  void ShowToast(const std::string& msg);
  void ShowLoading();
  void DismissLoading();
  void NativeSharing(framework::NativeShare nativeShare);
  bool IsGameAlreadyInstalled(const std::string& packageName);
  // Preloads the exit page for the game's orientation, once the configuration is loaded.
  void LoadWebView();
  void ShowWebView();
  void HideWebView();
  void ShowAlertDialog(const std::string& msg, const std::string& YesNameButton, const std::string& NoNameButton,
                       NativeDialogType nativeDialogType);
  void HideIcon(std::int32_t HideDelayTime, std::int32_t UnHideDelaytime);
  void UnHideIcon();
  void SetLocalNotification(std::int32_t id, std::int64_t timeInMilliSeconds, const std::string& message);
  void CancelNotification(std::int32_t id);
  void CreateNotificationChannel(const std::string& channel_name, const std::string& channel_description,
                                 const std::string& channel_id);
  // The first three letters of the device's "os.arch", upper-cased: "ARM", "X86", "AAR", ...
  std::string GetArchitecture();

  // The companion's answers, each with one string.
  void AlertCallback(const std::string& eventName);
  void WebViewCallback(const std::string& action);
  void OnShareAppNotFound(const std::string& pkg);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  // The call on the companion object; skipped with an error line before it exists.
  void Native(const std::string& method, const platform::NativeArgs& args = {});
  static bool IsInternetAvailable();
  static void SaveGameData();
};

}  // namespace framework
