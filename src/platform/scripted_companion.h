#pragma once
// The native companion as tests drive it: every call is recorded in order, boolean answers and
// system properties come from the test's script, and whatever the script leaves open goes to the
// companion it wraps (none: nothing happens, booleans answer false, properties are missing).
// A call the companion's class does not have is logged as the sandbox logs it, recorded, and
// not passed on.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/native_companion.h"

namespace platform {

struct NativeCall {
  std::string method;
  NativeArgs args;
  bool operator==(const NativeCall&) const = default;
};

class ScriptedCompanion : public NativeCompanion {
 public:
  explicit ScriptedCompanion(std::shared_ptr<NativeCompanion> inner = nullptr) : inner_(std::move(inner)) {}

  void Call(const std::string& method, const NativeArgs& args = {}) override;
  bool CallBoolean(const std::string& method, const NativeArgs& args) override;
  std::optional<std::string> GetProperty(const std::string& name) override;

  void ScriptBoolean(const std::string& method, std::function<bool(const NativeArgs&)> answer);
  // std::nullopt scripts a missing property.
  void ScriptProperty(const std::string& name, std::optional<std::string> value);

  const std::vector<NativeCall>& calls() const { return calls_; }
  // The argument lists of the calls of one method, in order.
  std::vector<NativeArgs> CallsTo(const std::string& method) const;
  void ClearCalls() { calls_.clear(); }

 private:
  bool Record(const std::string& method, const NativeArgs& args, bool wantsBoolean);

  std::shared_ptr<NativeCompanion> inner_;
  std::vector<NativeCall> calls_;
  std::map<std::string, std::function<bool(const NativeArgs&)>> booleans_;
  std::map<std::string, std::optional<std::string>> properties_;
};

}  // namespace platform
