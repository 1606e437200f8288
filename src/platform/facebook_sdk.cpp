/*
 * Answers initialisation, login, graph and share calls from the sandbox's settings and stored
 * session. Methods with a callback first add to requests_, then pass a function to
 * SocialSandbox::Answer; that function does the work when the answer is due and returns the
 * callback as a Delivery. Login and sharing put a dialog in between, whose choice leads to the
 * same kind of answer. Init has to be answered before ActivateApp, login or sharing will succeed,
 * while graph requests depend only on the session.
 */
#include "platform/facebook_sdk.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/log.h"

namespace platform {
namespace {

constexpr SocialNetwork kNetwork = SocialNetwork::Facebook;
const char* const kNameQuery = "me?fields=name";
const char* const kPictureQuery = "/me/picture";

FacebookLoginResult LoginFailed(std::string error) {
  FacebookLoginResult result;
  result.error = std::move(error);
  return result;
}

FacebookGraphResult GraphError(std::string error) {
  FacebookGraphResult result;
  result.error = std::move(error);
  return result;
}

FacebookGraphResult GraphText(std::string raw) {
  FacebookGraphResult result;
  result.rawResult = std::move(raw);
  return result;
}

// Covers three endings: an error text for a failure, an empty error with cancelled set for a
// dismissed dialog, and an empty error with a post identifier for a posted link.
FacebookShareResult ShareEnded(std::string error, bool cancelled = false, std::string postId = "") {
  FacebookShareResult result;
  result.error = std::move(error);
  result.cancelled = cancelled;
  result.postId = std::move(postId);
  return result;
}

}  // namespace

void FacebookSdk::Init(std::function<void()> onInitComplete) {
  requests_.push_back("init");
  if (initializing_) return;
  // Set at the call, while initialized_ waits for the answer, so an Init repeated in between or
  // afterwards is recorded but queues no second answer.
  initializing_ = true;
  sandbox_.Answer(kNetwork, [this, onInitComplete = std::move(onInitComplete)]() -> SocialSandbox::Delivery {
    initialized_ = true;
    return onInitComplete;
  });
}

void FacebookSdk::ActivateApp() {
  requests_.push_back("activateApp");
  if (!initialized_) {
    engine::Log::Error("Facebook sandbox: the application was activated before the SDK was initialised; ignored");
    return;
  }
  ++activations_;
}

bool FacebookSdk::IsLoggedIn() const { return sandbox_.session(kNetwork).has_value(); }

void FacebookSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                           std::function<void(const FacebookLoginResult&)> callback) {
  std::string asked;
  // Joins with commas and no trailing one: {"email", "user_friends"} gives "email,user_friends".
  for (const std::string& p : permissions) asked += (asked.empty() ? "" : ",") + p;
  requests_.push_back("login:" + asked);
  auto answer = [this, callback](FacebookLoginResult result, bool accepted) {
    sandbox_.Answer(kNetwork, [this, callback, result, accepted]() -> SocialSandbox::Delivery {
      // The session is stored before the callback is returned for delivery, so IsLoggedIn is
      // already true when the callback runs. A refused, cancelled or failed login leaves the
      // stored session as it was.
      if (accepted) sandbox_.Store(kNetwork, sandbox_.NewSession(kNetwork));
      return [callback, result] { callback(result); };
    });
  };
  if (!initialized_) {
    answer(LoginFailed("The SDK is not initialised"), false);
    return;
  }
  const bool shown = sandbox_.AskLogin(
      kNetwork, "Highway Throttle asks for your public profile, email address and friend list (" + asked + ").",
      [answer](LoginChoice choice) {
        if (choice == LoginChoice::Accept) {
          answer({}, true);
        } else if (choice == LoginChoice::Refuse) {
          answer(LoginFailed("The player refused the permissions"), false);
        } else {
          // Cancelling is no error: the error text stays empty and only the flag tells it from
          // success.
          FacebookLoginResult cancelled;
          cancelled.cancelled = true;
          answer(cancelled, false);
        }
      });
  // AskLogin's false means its choice handler will not answer, so the caller is answered here and
  // still gets one result.
  if (!shown) answer(LoginFailed("A login is already in progress"), false);
}

void FacebookSdk::LogOut() {
  requests_.push_back("logout");
  // Takes effect at once, without waiting for the latency, and has no callback.
  sandbox_.Store(kNetwork, std::nullopt);
}

FacebookGraphResult FacebookSdk::GraphAnswer(const std::string& query) {
  const SocialNetworkBehaviour& network = sandbox_.behaviour(kNetwork);
  // The order decides which answer wins: a configured error comes before the session check, and a
  // configured text replaces the one built from the session.
  if (!network.graphError.empty()) return GraphError(network.graphError);
  const auto& session = sandbox_.session(kNetwork);
  if (!session) return GraphError("No player is logged in");
  // The name query must match exactly, so "me?fields=name,id" ends as an unknown path.
  if (query == kNameQuery) {
    if (!network.nameAnswer.empty()) return GraphText(network.nameAnswer);
    return GraphText(nlohmann::json{{"name", session->userName}, {"id", session->userId}}.dump());
  }
  // Matches by prefix, so "/me/picture?width=64" is answered too; its parameters are not read, and
  // the built answer gives 128 by 128 regardless. Without a picture URL it is marked as a
  // silhouette.
  if (query.starts_with(kPictureQuery)) {
    if (!network.pictureAnswer.empty()) return GraphText(network.pictureAnswer);
    nlohmann::json data{
        {"height", 128}, {"width", 128}, {"is_silhouette", network.pictureUrl.empty()}, {"url", network.pictureUrl}};
    return GraphText(nlohmann::json{{"data", data}}.dump());
  }
  return GraphError("Unknown path components: " + query);
}

void FacebookSdk::API(const std::string& query, std::function<void(const FacebookGraphResult&)> callback) {
  requests_.push_back("graph:" + query);
  sandbox_.Answer(kNetwork, [this, query, callback]() -> SocialSandbox::Delivery {
    // Answered from the profile as it is when the answer is due, as the server would.
    FacebookGraphResult result = GraphAnswer(query);
    return [callback, result] { callback(result); };
  });
}

void FacebookSdk::ShareLink(const std::string& contentURL, const std::string&, const std::string&, const std::string&,
                            std::function<void(const FacebookShareResult&)> callback) {
  requests_.push_back("share:" + contentURL);
  auto answer = [this, callback](FacebookShareResult result) {
    sandbox_.Answer(
        kNetwork, [callback, result]() -> SocialSandbox::Delivery { return [callback, result] { callback(result); }; });
  };
  if (!initialized_) {
    answer(ShareEnded("The SDK is not initialised"));
    return;
  }
  // A configured failure is answered before the dialog is asked for, so the player sees none.
  if (sandbox_.behaviour(kNetwork).share == "fail") {
    answer(ShareEnded("The link could not be shared"));
    return;
  }
  const bool shown = sandbox_.AskShare(kNetwork, contentURL, [answer](bool posted) {
    answer(posted ? ShareEnded("", false, "100001_1") : ShareEnded("", true));
  });
  if (!shown) answer(ShareEnded("A share is already in progress"));
}

}  // namespace platform
