/*
 * Turns the program's arguments into an Options value, or into one message saying what was wrong.
 * ParseCommandLine walks the arguments once, fetching option values through a small lambda and
 * checking them with the strict number parsers above it; ParsePrefSetting splits the typed
 * preference form. r.error is the shared state: the first failure fills it, which stops the loop
 * and keeps the failing value from being stored. Options that were not given keep their defaults.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "framework/deployment.h"

namespace app {
namespace {

// Accepts the text only when all of it is one decimal number in range, and leaves `out` alone
// otherwise. The empty check is needed because strtoll reads "" as 0 with `end` on the terminator,
// which would pass. errno is cleared first since strtoll sets it on overflow but never resets it.
// "12x" stops at the x and fails.
bool ParseLong(const std::string& s, long long& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

bool ParseFloatText(const std::string& s, double& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // strtod also understands "inf" and "nan", so the finite test is what keeps them out; overflow
  // such as 1e999 is caught by errno.
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

bool ParsePrefSetting(const std::string& text, PrefSetting& out, std::string& error) {
  const size_t eq = text.find('=');
  // Position 0 means an empty key, as in "=int:3", and is refused like a missing '='.
  if (eq == std::string::npos || eq == 0) {
    error = "--set-pref needs KEY=type:value, got '" + text + "'";
    return false;
  }
  // The key is written before the value is checked, so `out` may be half filled when this returns
  // false; use it only on true.
  out.key = text.substr(0, eq);
  const std::string typed = text.substr(eq + 1);
  // Only the first '=' and the first ':' after it separate, so the value may hold more of both:
  // "name=string:a:b=c" gives key "name", type "string" and value "a:b=c".
  const size_t colon = typed.find(':');
  const std::string type = typed.substr(0, colon);
  const std::string value = colon == std::string::npos ? "" : typed.substr(colon + 1);
  if (colon == std::string::npos) {
    error = "--set-pref " + out.key + ": the value needs a type (int:, float: or string:)";
    return false;
  }
  if (type == "int") {
    long long v;
    // The number is parsed as long long first, so 2147483648 is seen as out of range instead of
    // wrapping in the cast. `v` is read only after ParseLong has set it.
    if (!ParseLong(value, v) || v < INT_MIN || v > INT_MAX) {
      error = "--set-pref " + out.key + ": '" + value + "' is not a 32-bit integer";
      return false;
    }
    out.value = static_cast<int>(v);
  } else if (type == "float") {
    double v;
    if (!ParseFloatText(value, v)) {
      error = "--set-pref " + out.key + ": '" + value + "' is not a number";
      return false;
    }
    // Past the float's range the conversion would store an infinity.
    if (std::fabs(v) > FLT_MAX) {
      error = "--set-pref " + out.key + ": '" + value + "' is too large for a 32-bit float";
      return false;
    }
    out.value = static_cast<float>(v);
  } else if (type == "string") {
    // Any text is taken as it is, so "KEY=string:" stores an empty string, while an empty int or
    // float is refused.
    out.value = value;
  } else {
    error = "--set-pref " + out.key + ": unknown type '" + type + "' (int, float or string)";
    return false;
  }
  return true;
}

// `args` must not include the program's name, since a word that is no known option is an error.
// Check `error` before using the options: those read before the failure stay set. Parsing goes on
// after --help, so a later bad option still yields an error.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    const std::string& a = args[i];
    // Takes the following argument and moves `i` past it, whatever it looks like: "--scene --demo"
    // names the scene "--demo". At the end of the list it sets the error and leaves `out` as it
    // was.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--demo-without-window") {
      o.demoWithoutWindow = true;
    } else if (a == "--frames") {
      long long n;
      // When the value is missing, value() has set r.error and the else branch is blocked by it,
      // so `n` is never read unset. The other numeric options rely on the same pattern. 0 is
      // accepted.
      if (value(v) && (!ParseLong(v, n) || n < 0)) r.error = "--frames needs a whole number of frames, got '" + v + "'";
      else if (r.error.empty()) o.frames = n;
    } else if (a == "--fixed-dt") {
      double s;
      if (value(v) && (!ParseFloatText(v, s) || s <= 0.0 || s > 1.0))
        r.error = "--fixed-dt needs seconds per frame between 0 and 1, got '" + v + "'";
      else if (r.error.empty()) o.fixedDt = s;
    } else if (a == "--data-dir") {
      // An empty dataDir is the default, meaning the option was not given, so an explicit empty
      // argument is refused.
      if (value(v) && v.empty()) r.error = "--data-dir needs a folder";
      else o.dataDir = v;
    } else if (a == "--seed") {
      long long n;
      // The wide type lets the whole unsigned range through, up to 4294967295, and shows -1 as
      // negative instead of wrapping it to that maximum.
      if (value(v) && (!ParseLong(v, n) || n < 0 || n > UINT_MAX)) r.error = "--seed needs a number, got '" + v + "'";
      else if (r.error.empty()) o.seed = static_cast<unsigned>(n);
    } else if (a == "--scene") {
      if (value(v)) o.scene = v;
    } else if (a == "--ops-url") {
      if (value(v)) {
        while (v.size() > 1 && v.back() == '/') v.pop_back();
        if (!framework::IsServerBase(v))
          r.error = "--ops-url needs a server address such as http://127.0.0.1:47780, got '" + v + "'";
        else
          o.opsUrl = v;
      }
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--log-level") {
      if (value(v)) {
        if (v != "debug" && v != "info" && v != "error" && v != "none")
          r.error = "--log-level is one of debug, info, error, none; got '" + v + "'";
        else
          o.logLevel = v;
      }
    } else if (a == "--set-pref") {
      PrefSetting p;
      // ParsePrefSetting writes its message straight into r.error, which ends the loop. Settings
      // are kept in the order given, and a repeated key is not merged.
      if (value(v) && ParsePrefSetting(v, p, r.error)) o.prefs.push_back(std::move(p));
    } else if (a == "--report") {
      if (value(v)) o.reportFile = v;
    } else if (a == "--screenshot") {
      if (value(v)) o.screenshot = v;
    } else if (a == "--render-scale") {
      char* end = nullptr;
      const float scale = value(v) ? std::strtof(v.c_str(), &end) : 0.0f;
      // r.error is tested first because `end` is still null when the value was missing. The range
      // is written as a negation so that "nan", which fails both comparisons, is refused too.
      if (r.error.empty() && (v.empty() || *end != '\0' || !(scale >= 0.25f && scale <= 1.0f))) {
        r.error = "--render-scale needs a fraction of the window between 0.25 and 1, got '" + v + "'";
      } else if (r.error.empty()) {
        o.renderScale = scale;
      }
    } else {
      r.error = "unknown option '" + a + "'";
    }
  }
  return r;
}

// Nothing ties this text to the parser, so an option added or changed above must be edited here by
// hand. The frame counts quoted for headless runs are not filled in by ParseCommandLine, which
// leaves `frames` unset without --frames.
std::string UsageText() {
  return "Usage: highway-throttle [options]\n"
         "\n"
         "Opens the game in a window; without a display it runs headless.\n"
         "\n"
         "  --headless              run without a window or sound device (the same game)\n"
         "  --frames N              stop after N frames (headless runs default to 600, headless demo\n"
         "                          rides to 10800, three minutes; a window runs until the player quits)\n"
         "  --fixed-dt S            seconds each headless frame advances the clocks (default 1/60)\n"
         "  --data-dir DIR          where saves, preferences and the log live\n"
         "                          (default $XDG_DATA_HOME/highway-throttle)\n"
         "  --seed N                seed of the random numbers, for repeatable runs\n"
         "  --scene NAME            after the framework's start-up, go to this scene instead of the\n"
         "                          title menu (and skip the first-launch ride)\n"
         "  --ops-url URL           talk to this operations server for every framework endpoint\n"
         "                          (headless runs without it start offline)\n"
         "  --offline               start as without a connection: no request is made\n"
         "  --demo                  ride on autopilot (starts in Level1 unless --scene is given)\n"
         "  --demo-without-window   ride on autopilot headless if no window can be opened\n"
         "  --log-level LEVEL       debug, info, error or none (what reaches the terminal)\n"
         "  --set-pref KEY=int:N | KEY=float:X | KEY=string:S\n"
         "                          store a preference before the first frame (repeatable)\n"
         "  --report FILE           write a JSON summary of the run at exit\n"
         "  --screenshot FILE       save the last frame drawn as a PNG (needs a window)\n"
         "  --render-scale S        draw the 3D scene at S (0.25 to 1) of the window's size and stretch\n"
         "                          it, for slow machines (default: the \"RenderScale\" setting, else 1)\n"
         "  --help                  show this text\n";
}

}  // namespace app
