#pragma once
// The second social network's login SDK as the desktop stands it in: start, login (a dialog on the
// overlay, or at once from the session kept between runs), logout. Callbacks arrive after the
// network's latency on the network's own thread unless its settings say "main"; callers hand them
// to the main thread themselves. Calls are main thread only.

#include <functional>
#include <optional>
#include <string>

#include "platform/social_sandbox.h"

namespace platform {

class TwitterSdk {
 public:
  explicit TwitterSdk(SocialSandbox& sandbox) : sandbox_(sandbox) {}

  static TwitterSdk& Get() { return SocialSandbox::Get().twitter(); }

  void Init() { initialized_ = true; }

  // Either callback runs once: success with the session, or failure with the error's message.
  void LogIn(std::function<void(const SocialSession&)> onSuccess, std::function<void(const std::string&)> onFailure);
  void LogOut() { sandbox_.Store(SocialNetwork::Twitter, std::nullopt); }
  const std::optional<SocialSession>& activeSession() const { return sandbox_.session(SocialNetwork::Twitter); }

  // Dialogs shown so far; a stored session logs in without one.
  int dialogsShown() const { return dialogsShown_; }

 private:
  void Fail(std::function<void(const std::string&)> onFailure, const std::string& message);

  SocialSandbox& sandbox_;
  bool initialized_ = false;
  int dialogsShown_ = 0;
};

}  // namespace platform
