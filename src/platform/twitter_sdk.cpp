/*
 * Logs the player in to the sandbox's Twitter, directly when a session is active and through the
 * login dialog otherwise. Success and failure both go through the sandbox's Answer, so the
 * callbacks run after the latency and not inside LogIn.
 */
#include "platform/twitter_sdk.h"

#include <utility>

namespace platform {
namespace {

constexpr SocialNetwork kNetwork = SocialNetwork::Twitter;

}  // namespace

void TwitterSdk::Fail(std::function<void(const std::string&)> onFailure, const std::string& message) {
  sandbox_.Answer(kNetwork, [onFailure = std::move(onFailure), message]() -> SocialSandbox::Delivery {
    return [onFailure, message] { onFailure(message); };
  });
}

void TwitterSdk::LogIn(std::function<void(const SocialSession&)> onSuccess,
                       std::function<void(const std::string&)> onFailure) {
  if (!initialized_) {
    Fail(std::move(onFailure), "Twitter has not been started");
    return;
  }
  auto succeed = [this, onSuccess](bool fresh) {
    sandbox_.Answer(kNetwork, [this, onSuccess, fresh]() -> SocialSandbox::Delivery {
      // A new session is stored only when the answer is due, so the player does not count as
      // logged in while it is on its way.
      if (fresh) sandbox_.Store(kNetwork, sandbox_.NewSession(kNetwork));
      const std::optional<SocialSession> session = sandbox_.session(kNetwork);
      // Logged out while the answer was on its way: nothing to hand back.
      if (!session) return {};
      // The session is copied into the delivery, which may run on the worker thread while the main
      // thread changes the stored one.
      return [onSuccess, session = *session] { onSuccess(session); };
    });
  };
  if (activeSession()) {
    succeed(false);
    return;
  }
  // The dialog's callback takes a copy of onFailure, as the original is still needed below when no
  // dialog comes up.
  const bool shown = sandbox_.AskLogin(
      kNetwork, "Highway Throttle asks to use your account name.", [this, succeed, onFailure](LoginChoice choice) {
        if (choice == LoginChoice::Accept) {
          succeed(true);
        } else {
          Fail(onFailure,
               choice == LoginChoice::Refuse ? "The player refused the login" : "Login cancelled by the player");
        }
      });
  if (!shown) {
    Fail(std::move(onFailure), "A login is already in progress");
    return;
  }
  ++dialogsShown_;
}

}  // namespace platform
