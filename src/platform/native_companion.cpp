/*
 * Checks calls made by name against a fixed table of method signatures and holds the one installed
 * companion object. CheckNativeCall looks up the name, compares the argument kinds and returns the
 * error text for the caller to log. DescribeNativeCall renders the call for such lines. Install
 * and Current share a single slot, which Current fills with a DesktopCompanion when it is empty.
 */
#include "platform/native_companion.h"

#include <array>
#include <type_traits>

#include "platform/desktop_companion.h"

namespace platform {
namespace {

// The order must follow the alternatives of NativeArg, because KindOf casts the variant's index
// straight to this type.
enum class Kind { String, Int, Long, Boolean };

struct Signature {
  std::string_view method;
  std::vector<Kind> args;
  bool returnsBoolean = false;
};

// The companion class's methods. "showWebView" has two forms: preload (address, callback object)
// and show (no arguments).
const std::vector<Signature>& Signatures() {
  using K = Kind;
  static const std::vector<Signature> table = {
      {"Initilize", {K::String}},
      {"createNotificationChannel", {K::String, K::String, K::String}},
      {"showMessage", {K::String}},
      {"showLoading", {K::String, K::String}},
      {"dismissLoading", {}},
      {"nativeShare", {K::String, K::String}},
      {"nativeIntentShare", {K::String}},
      {"showWebView", {K::String, K::String}},
      {"showWebView", {}},
      {"hideWebView", {}},
      {"showAlertDialog", {K::String, K::String, K::String, K::String, K::Boolean}},
      {"isAppInstalled", {K::String}, true},
      {"hideIcon", {K::Int, K::Int}},
      {"unHideIcon", {}},
      {"SetNotification", {K::Int, K::Long, K::String, K::String, K::String, K::String, K::String, K::String}},
      {"CancelNotification", {K::Int}},
  };
  return table;
}

Kind KindOf(const NativeArg& arg) { return static_cast<Kind>(arg.index()); }

bool Matches(const Signature& s, const NativeArgs& args) {
  // Kinds must agree exactly, with no widening: SetNotification takes a long second, so an int32_t
  // there is refused. The size test also keeps the indexing below in range.
  if (s.args.size() != args.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (KindOf(args[i]) != s.args[i]) return false;
  }
  return true;
}

// Arguments may carry outside text (links, page addresses); the log gets a short printable copy.
std::string Printable(const std::string& text) {
  constexpr size_t kMax = 120;
  std::string out;
  for (const char c : text.substr(0, kMax)) out += (c >= ' ' && c <= '~') ? c : '?';
  if (text.size() > kMax) out += "...";
  return out;
}

std::shared_ptr<NativeCompanion>& Installed() {
  static std::shared_ptr<NativeCompanion> installed;
  return installed;
}

}  // namespace

std::string_view NativeArgKind(const NativeArg& arg) {
  // Indexed by the variant's alternative, so a new argument type needs a name here in the same
  // position.
  static constexpr std::array<std::string_view, 4> kNames = {"String", "int", "long", "boolean"};
  return kNames[arg.index()];
}

std::string DescribeNativeCall(const std::string& method, const NativeArgs& args) {
  std::string out = method + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::string>) {
            out += '"' + Printable(v) + '"';
          } else if constexpr (std::is_same_v<V, bool>) {
            out += v ? "true" : "false";
          } else {
            // The suffix keeps the integer kinds apart in the log: an int32_t 5 shows as 5, an
            // int64_t 5 as 5L.
            out += std::to_string(v) + (std::is_same_v<V, std::int64_t> ? "L" : "");
          }
        },
        args[i]);
  }
  return out + ")";
}

std::optional<std::string> CheckNativeCall(const std::string& method, const NativeArgs& args, bool wantsBoolean) {
  // Separates the two failures at the end: a name not in the table, and a known name with other
  // arguments.
  bool known = false;
  for (const Signature& s : Signatures()) {
    if (s.method != method) continue;
    known = true;
    // Goes on searching, since a name may have several rows: showWebView() fails the two-string
    // form and then matches the empty one.
    if (!Matches(s, args)) continue;
    // Checked in one direction only; a boolean method called without wanting its result passes.
    if (wantsBoolean && !s.returnsBoolean) {
      return "Native companion: " + method + " returns nothing, not a boolean; " + DescribeNativeCall(method, args) +
             " was not run";
    }
    return std::nullopt;
  }
  if (!known) return "Native companion: no method " + DescribeNativeCall(method, args) + "; nothing was done";
  return "Native companion: " + method + " takes other arguments than " + DescribeNativeCall(method, args) +
         "; nothing was done";
}

void NativeCompanion::Install(std::shared_ptr<NativeCompanion> companion) { Installed() = std::move(companion); }

std::shared_ptr<NativeCompanion> NativeCompanion::Current() {
  std::shared_ptr<NativeCompanion>& installed = Installed();
  // Stored, not just returned, so later callers get the same sandbox with its state. The returned
  // shared pointer keeps a companion alive for its caller even if Install replaces it meanwhile.
  if (!installed) installed = std::make_shared<DesktopCompanion>();
  return installed;
}

}  // namespace platform
