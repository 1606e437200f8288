#pragma once
// The first social network's SDK as the desktop stands it in: initialisation, application
// activation, login with read permissions (a dialog on the overlay), the session kept between
// runs, graph requests answered from the sandbox's profile ("me?fields=name" and the profile
// picture's "/me/picture?..."), and the link-share dialog. Callbacks arrive after the network's
// latency on the network's own thread unless its settings say "main"; callers hand them to the main
// thread themselves. Calls are main thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/social_sandbox.h"

namespace platform {

struct FacebookLoginResult {
  bool cancelled = false;
  std::string error;  // empty: no error
};

struct FacebookGraphResult {
  std::string error;  // empty: no error
  std::string rawResult;
};

struct FacebookShareResult {
  bool cancelled = false;
  std::string error;
  std::string postId;
};

class FacebookSdk {
 public:
  // The share dialog's modes; the web mode serves a device without the network's application.
  static constexpr int kShareDialogAutomatic = 0;
  static constexpr int kShareDialogWeb = 2;

  explicit FacebookSdk(SocialSandbox& sandbox) : sandbox_(sandbox) {}

  // The running engine's SDK.
  static FacebookSdk& Get() { return SocialSandbox::Get().facebook(); }

  bool IsInitialized() const { return initialized_; }
  void Init(std::function<void()> onInitComplete);
  void ActivateApp();
  int activations() const { return activations_; }

  // A session is held (stored from an earlier run counts).
  bool IsLoggedIn() const;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const FacebookLoginResult&)> callback);
  void LogOut();

  // A GET graph request; `query` as the game words it.
  void API(const std::string& query, std::function<void(const FacebookGraphResult&)> callback);

  void SetShareDialogMode(int mode) { shareDialogMode_ = mode; }
  int shareDialogMode() const { return shareDialogMode_; }
  void ShareLink(const std::string& contentURL, const std::string& contentTitle, const std::string& contentDescription,
                 const std::string& photoURL, std::function<void(const FacebookShareResult&)> callback);

  // Requests made so far, in order, as the SDK received them (tests and the inspector).
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  FacebookGraphResult GraphAnswer(const std::string& query);

  SocialSandbox& sandbox_;
  bool initialized_ = false;
  bool initializing_ = false;
  int activations_ = 0;
  int shareDialogMode_ = kShareDialogAutomatic;
  std::vector<std::string> requests_;
};

}  // namespace platform
