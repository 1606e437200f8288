#pragma once
// The store and its links. On the phone "market://details?id=X", "market://developer?id=X" and
// "market://search?q=X" open the store app; the desktop opens the same pages on the store's web
// host instead. Every launch is recorded for tests; only a game with a window opens the page for
// real, through xdg-open with the address as its one argument (never a shell). The web host is the
// deployment's ("StoreWebHost"), handed over by the start-up; until then, and in tests, the public
// store's. Header-only: the menus call it and every game folder can use it without linking the
// platform folder.

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/window/window_service.h"

extern char** environ;

namespace platform {

class StoreLauncher {
 public:
  // Where the desktop finds the pages of market:// links when the deployment names no host.
  static constexpr std::string_view kDefaultWebHost = "https://play.google.com";

  // "http(s)://host[:port]", nothing after it. Anything else is refused with one error line and
  // the host stays as it was; an empty value (a deployment without the field) keeps it silently.
  static void SetWebHost(const std::string& host) {
    if (host.empty()) return;
    if (!IsWebHost(host)) {
      engine::Log::Error("The store's web host '" + host + "' is not an http(s) address; keeping " + WebHost());
      return;
    }
    WebHost() = host;
  }
  static const std::string& webHost() { return WebHost(); }

  struct Launch {
    std::string link;     // as the game asked for it
    std::string address;  // the web page opened for it; empty when the link is not a store page
  };

  // The web page of a store link, its identifier percent-encoded; empty for any other link.
  static std::string WebAddress(std::string_view link) {
    static constexpr std::pair<std::string_view, std::string_view> kPages[] = {
        {"market://details?id=", "/store/apps/details?id="},
        {"market://developer?id=", "/store/apps/developer?id="},
        {"market://search?q=", "/store/search?q="},
    };
    for (const auto& [prefix, path] : kPages) {
      if (link.starts_with(prefix)) return WebHost() + std::string(path) + Encode(link.substr(prefix.size()));
    }
    return "";
  }

  static void Open(const std::string& link) {
    const std::string address = WebAddress(link);
    Records().push_back({link, address});
    if (address.empty()) {
      engine::Log::Error("Store link '" + link + "' is not a store page; nothing was opened");
      return;
    }
    // Tests and headless runs have no window and no one to look at a browser.
    if (engine::WindowService::Find()) Spawn(address);
  }

  static const std::vector<Launch>& launches() { return Records(); }
  static void ClearLaunches() { Records().clear(); }

 private:
  static std::string& WebHost() {
    static std::string host(kDefaultWebHost);
    return host;
  }

  static bool IsWebHost(std::string_view text) {
    for (std::string_view scheme : {"https://", "http://"}) {
      if (!text.starts_with(scheme)) continue;
      const std::string_view host = text.substr(scheme.size());
      if (host.empty()) return false;
      for (const char c : host) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '-' || c == ':';
        if (!allowed) return false;
      }
      return true;
    }
    return false;
  }

  static std::vector<Launch>& Records() {
    static std::vector<Launch> records;
    return records;
  }

  static std::string Encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                         c == '_' || c == '-' || c == '~';
      if (plain) {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
      }
    }
    return out;
  }

  static void Spawn(const std::string& address) {
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); error != 0) {
      engine::Log::Error("The store page " + address + " could not be opened: xdg-open did not start");
      return;
    }
    // Reaped off the main thread so a slow opener never holds up a frame.
    std::thread([pid] {
      int status = 0;
      waitpid(pid, &status, 0);
    }).detach();
  }
};

}  // namespace platform
