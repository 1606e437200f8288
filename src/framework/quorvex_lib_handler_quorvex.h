#pragma once
// Placeholder until the native bridge lands from its branch.

#include <string>

#include "framework/handler_instance.h"
#include "framework/native_share.h"

namespace framework {

enum class NativeDialogType { EXITPAGE, SHAREPOPUP, RATEPOPUP, UPDATEPOPUP, NONE };

class QuorvexLibHandler_Quorvex : public HandlerInstance<QuorvexLibHandler_Quorvex> {
 public:
  NativeDialogType nativeDialogType = NativeDialogType::NONE;
  void ShowToast(const std::string& msg);
  void ShowLoading() {}
  void DismissLoading() {}
  void NativeSharing(framework::NativeShare) {}
  void LoadWebView() {}
  bool IsGameAlreadyInstalled(const std::string&) { return false; }
  void ShowAlertDialog(const std::string& msg, const std::string& yes, const std::string& no, NativeDialogType type);
  std::string GetArchitecture();
};

}  // namespace framework
