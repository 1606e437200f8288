#pragma once
// The short notices the framework shows the player ("Network Not Available", ...). On a phone they
// are the companion library's toasts; the native bridge takes this over when it arrives, and until
// then the engine's overlay draws them.

#include <string>

namespace framework {

class NativeToast {
 public:
  static void Show(const std::string& text);
};

}  // namespace framework
