#pragma once
// The makers' native companion library as the framework reaches it: an object whose methods are
// called by name with Java-typed arguments (toasts, loading indicator, dialogs, sharing, the exit
// page's web view, the installed-app test, icon hiding, local notifications and their channel),
// plus the device's system properties. Its answers arrive as string messages posted to the
// callback object it was given ("Initilize", "showWebView"); they are never return values, except
// the boolean of "isAppInstalled".
//
// The game picks the implementation once at start-up with Install; tests install the scripted
// mode. Without one, the desktop sandbox serves. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A Java argument: String, int, long or boolean, told apart by the C++ type.
using NativeArg = std::variant<std::string, std::int32_t, std::int64_t, bool>;
using NativeArgs = std::vector<NativeArg>;

// "String", "int", "long", "boolean".
std::string_view NativeArgKind(const NativeArg& arg);
// The call as a log line shows it: showMessage("Hello", 3, true).
std::string DescribeNativeCall(const std::string& method, const NativeArgs& args);

// Whether the companion's class has a method of that name taking exactly these argument kinds
// (and, for CallBoolean, returning a boolean). Empty when it has; otherwise the one error line
// to log.
std::optional<std::string> CheckNativeCall(const std::string& method, const NativeArgs& args, bool wantsBoolean);

class NativeCompanion {
 public:
  virtual ~NativeCompanion() = default;

  // A method without a result. An unknown method or a wrong argument list logs one error line
  // and does nothing else.
  virtual void Call(const std::string& method, const NativeArgs& args = {}) = 0;
  // A method with a boolean result; false after the same error line when it is no such method.
  virtual bool CallBoolean(const std::string& method, const NativeArgs& args) = 0;
  // A system property ("os.arch"); empty when the device has none by that name.
  virtual std::optional<std::string> GetProperty(const std::string& name) = 0;

  // Chooses the implementation for the rest of the run; null goes back to a fresh desktop sandbox.
  static void Install(std::shared_ptr<NativeCompanion> companion);
  // The installed implementation, a desktop sandbox made on first use when none was installed.
  static std::shared_ptr<NativeCompanion> Current();
};

}  // namespace platform
