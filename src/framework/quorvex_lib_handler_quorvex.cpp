#include "framework/quorvex_lib_handler_quorvex.h"

#include <sys/utsname.h>

#include <algorithm>

#include "engine/overlay/overlay.h"

namespace framework {

void QuorvexLibHandler_Quorvex::ShowToast(const std::string& msg) { engine::Overlay::Get().ShowToast(msg); }

void QuorvexLibHandler_Quorvex::ShowAlertDialog(const std::string& msg, const std::string& yes, const std::string& no,
                                                NativeDialogType type) {
  nativeDialogType = type;
  engine::Overlay::Get().ShowDialog({"Highway Throttle", msg, yes, no}, [](bool) {});
}

std::string QuorvexLibHandler_Quorvex::GetArchitecture() {
  utsname u{};
  uname(&u);
  std::string a = std::string(u.machine).substr(0, 3);
  std::transform(a.begin(), a.end(), a.begin(), ::toupper);
  return a;
}

}  // namespace framework
