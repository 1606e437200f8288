#pragma once
// What the two sandbox social SDKs share: their settings, the sessions they keep between runs,
// the login and share dialogs on the overlay, and answers that arrive after the network's latency
// (real time) on the network's own thread or at the start of a frame.
//
// Sessions live in "social_sessions.json" in the data folder, readable by the player's account
// only, as a phone keeps them in the application's private storage. Their tokens are never logged.
//
// One per engine, made on first use (the settings and sessions are read then). Every call is main
// thread only; only the deliveries run elsewhere.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine_service.h"
#include "platform/ad_event_thread.h"
#include "platform/social_sandbox_settings.h"

namespace platform {

class FacebookSdk;
class TwitterSdk;

enum class SocialNetwork { Facebook, Twitter };
inline constexpr int kSocialNetworkCount = 2;

struct SocialSession {
  std::string userName;
  std::string userId;
  std::string token;
  HT_RECORD(userName, userId, token)
};

// The player's answer in the login dialog.
enum class LoginChoice { Accept, Refuse, Cancel };

class SocialSandbox : public engine::EngineService {
 public:
  static constexpr const char* kSessionsFile = "social_sessions.json";
  // Fires an SDK's callbacks; runs on the network's thread.
  using Delivery = std::function<void()>;
  // Runs on the main thread when the answer is due: brings the SDK's state up to date and returns
  // the callbacks to deliver (empty: none).
  using Settle = std::function<Delivery()>;

  explicit SocialSandbox(SocialSandboxSettings settings);
  ~SocialSandbox() override;
  SocialSandbox(const SocialSandbox&) = delete;
  SocialSandbox& operator=(const SocialSandbox&) = delete;

  // The running engine's sandbox, made with the data folder's settings on first use.
  static SocialSandbox& Get();
  // Tests: the running engine's sandbox with these settings instead (made now, or changed).
  static SocialSandbox& Install(const SocialSandboxSettings& settings);

  FacebookSdk& facebook() { return *facebook_; }
  TwitterSdk& twitter() { return *twitter_; }
  SocialNetworkBehaviour& behaviour(SocialNetwork network);

  // The stored session of `network`; Store with none deletes it. Written through at once.
  const std::optional<SocialSession>& session(SocialNetwork network) const;
  void Store(SocialNetwork network, std::optional<SocialSession> session);
  // A fresh session for the network's configured player, with a new random token.
  SocialSession NewSession(SocialNetwork network);

  // Runs `settle` after the network's latency, then hands its delivery to the network's thread.
  void Answer(SocialNetwork network, Settle settle);
  // The login dialog; `onChoice` runs on the main thread with the player's (or the settings')
  // answer. False, with nothing shown, while the network's dialog is already open.
  bool AskLogin(SocialNetwork network, const std::string& lines, std::function<void(LoginChoice)> onChoice);
  // The share dialog for `link`; `onPosted` gets true for POST, false for CANCEL.
  bool AskShare(SocialNetwork network, const std::string& link, std::function<void(bool posted)> onPosted);

  // Returns once every delivery handed to a worker thread so far has run.
  void WaitForWorkers();
  std::thread::id workerOf(SocialNetwork network) const;

  void BeginFrame() override;

 private:
  struct Pending {
    double due = 0.0;
    SocialNetwork network = SocialNetwork::Facebook;
    Settle settle;
  };
  struct Dialog {
    int id = 0;
    SocialNetwork network = SocialNetwork::Facebook;
    std::string autoPress;  // empty: the player at the window presses
  };

  void Hand(SocialNetwork network, Delivery delivery);
  bool DialogOpen(SocialNetwork network) const;
  void CloseDialog(int id);
  void SaveSessions();

  SocialSandboxSettings settings_;
  std::array<std::optional<SocialSession>, kSocialNetworkCount> sessions_;
  std::vector<Pending> pending_;
  std::vector<Dialog> dialogs_;
  std::unique_ptr<FacebookSdk> facebook_;
  std::unique_ptr<TwitterSdk> twitter_;
  // Last: they stop first, before anything their deliveries could reach.
  std::array<std::unique_ptr<AdEventThread>, kSocialNetworkCount> workers_;
};

}  // namespace platform
