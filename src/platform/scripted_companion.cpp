/*
 * Keeps a list of the native calls made and puts scripted answers in front of an optional wrapped
 * companion. Both kinds of call go through Record first, so a call is listed even when it is then
 * rejected; GetProperty leaves no entry.
 */
#include "platform/scripted_companion.h"

#include "engine/core/log.h"

namespace platform {

bool ScriptedCompanion::Record(const std::string& method, const NativeArgs& args, bool wantsBoolean) {
  // Listed before the check, so CallsTo also returns calls that CheckNativeCall rejects.
  calls_.push_back({method, args});
  if (const auto error = CheckNativeCall(method, args, wantsBoolean)) {
    engine::Log::Error(*error);
    return false;
  }
  return true;
}

void ScriptedCompanion::Call(const std::string& method, const NativeArgs& args) {
  if (Record(method, args, false) && inner_) inner_->Call(method, args);
}

bool ScriptedCompanion::CallBoolean(const std::string& method, const NativeArgs& args) {
  if (!Record(method, args, true)) return false;
  if (const auto it = booleans_.find(method); it != booleans_.end()) return it->second(args);
  return inner_ && inner_->CallBoolean(method, args);
}

std::optional<std::string> ScriptedCompanion::GetProperty(const std::string& name) {
  // A name scripted as std::nullopt is still found here, so it answers as missing without asking
  // the wrapped companion.
  if (const auto it = properties_.find(name); it != properties_.end()) return it->second;
  return inner_ ? inner_->GetProperty(name) : std::nullopt;
}

void ScriptedCompanion::ScriptBoolean(const std::string& method, std::function<bool(const NativeArgs&)> answer) {
  booleans_[method] = std::move(answer);
}

void ScriptedCompanion::ScriptProperty(const std::string& name, std::optional<std::string> value) {
  properties_[name] = std::move(value);
}

std::vector<NativeArgs> ScriptedCompanion::CallsTo(const std::string& method) const {
  std::vector<NativeArgs> out;
  for (const NativeCall& call : calls_) {
    if (call.method == method) out.push_back(call.args);
  }
  return out;
}

}  // namespace platform
