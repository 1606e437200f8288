/*
 * Plays the network's side for the two social SDKs: it keeps one session per network, shows the
 * login and share dialogs, and holds answers back for the configured latency. An SDK queues a
 * settle through Answer; BeginFrame runs it once due, and Hand passes the delivery it returns to
 * the network's worker or runs it at once. A press on a dialog closes it before the SDK's callback
 * runs. Each change to a session is saved as it is made.
 */
#include "platform/social_sandbox.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/overlay/overlay.h"
#include "engine/store/atomic_file.h"
#include "engine/window/window_service.h"
#include "platform/due_answers.h"
#include "platform/facebook_sdk.h"
#include "platform/twitter_sdk.h"

namespace platform {
namespace {

constexpr size_t kMaxSessionsBytes = 16 * 1024;

// Answer and BeginFrame both read this clock, so due times and the current time compare directly.
// With no engine it stands at zero.
double Now() {
  engine::Engine* engine = engine::Engine::Current();
  return engine ? engine->time().realtime : 0.0;
}

const char* Title(SocialNetwork network) { return network == SocialNetwork::Facebook ? "FACEBOOK" : "TWITTER"; }

size_t Index(SocialNetwork network) { return static_cast<size_t>(network); }

struct StoredSessions {
  SocialSession facebook;
  SocialSession twitter;
  HT_RECORD(facebook, twitter)
};

std::filesystem::path SessionsPath() {
  return engine::Application::persistentDataPath() / SocialSandbox::kSessionsFile;
}

std::string RandomToken() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device entropy;
  std::string token;
  for (int i = 0; i < 32; ++i) token += kHex[entropy() % 16];
  return token;
}

// "accept" for the dialog's ACCEPT button, and so on; empty when the player presses.
std::string AutoPress(const std::string& setting, const char* asked) {
  // These words must match the button ids of the dialogs: a login setting of "refuse" presses the
  // button whose id is "refuse". With "ask" and no window nobody can press, so `asked` is pressed
  // instead.
  if (setting != "ask") return setting;
  return engine::WindowService::Find() ? std::string() : std::string(asked);
}

}  // namespace

SocialSandbox::SocialSandbox(SocialSandboxSettings settings)
    : settings_(std::move(settings)),
      facebook_(std::make_unique<FacebookSdk>(*this)),
      twitter_(std::make_unique<TwitterSdk>(*this)) {
  const std::filesystem::path file = SessionsPath();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  std::string text, error;
  StoredSessions stored;
  // The order matters: accept turns malformed text away before parse, which would throw on it, and
  // is_object then drops valid JSON of another shape, such as a list.
  if (!engine::ReadWholeFile(file, text, kMaxSessionsBytes, &error) || !nlohmann::json::accept(text) ||
      !nlohmann::json::parse(text).is_object()) {
    // Only sessions are lost: the player logs in again.
    engine::Log::Error("Social sandbox: " + file.string() + " is damaged; the stored sessions are dropped");
    return;
  }
  engine::FromJsonOverwrite(text, stored);
  // SaveSessions writes a network without a session as empty strings, so an empty token is read
  // back as logged out.
  if (!stored.facebook.token.empty()) sessions_[Index(SocialNetwork::Facebook)] = stored.facebook;
  if (!stored.twitter.token.empty()) sessions_[Index(SocialNetwork::Twitter)] = stored.twitter;
}

// Defined here because the header only declares FacebookSdk and TwitterSdk, and their unique_ptr
// members need the complete types to delete them.
SocialSandbox::~SocialSandbox() = default;

SocialSandbox& SocialSandbox::Get() {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) {
    engine::Log::Error("Social sandbox: a social SDK was used with no engine running; it never answers");
    static SocialSandbox idle{SocialSandboxSettings{}};
    return idle;
  }
  if (SocialSandbox* sandbox = engine->GetService<SocialSandbox>()) return *sandbox;
  auto made = std::make_unique<SocialSandbox>(
      SocialSandboxSettings::Load(engine::Application::persistentDataPath(), engine::Application::assetsPath()));
  // Taken before the move: ownership passes to the engine, but the object stays where it is and
  // the reference remains good.
  SocialSandbox& added = *made;
  engine->AddService(std::move(made));
  return added;
}

SocialSandbox& SocialSandbox::Install(const SocialSandboxSettings& settings) {
  SocialSandbox& sandbox = Get();
  // Only the settings change. Sessions, open dialogs and queued answers stay, and a queued answer
  // keeps the due time worked out from the old latency, though Hand reads the thread setting when
  // it delivers.
  sandbox.settings_ = settings;
  return sandbox;
}

SocialNetworkBehaviour& SocialSandbox::behaviour(SocialNetwork network) {
  return network == SocialNetwork::Facebook ? settings_.facebook : settings_.twitter;
}

const std::optional<SocialSession>& SocialSandbox::session(SocialNetwork network) const {
  return sessions_[Index(network)];
}

void SocialSandbox::Store(SocialNetwork network, std::optional<SocialSession> session) {
  sessions_[Index(network)] = std::move(session);
  SaveSessions();
}

// Only builds the session; it counts as logged in once the caller passes it to Store.
SocialSession SocialSandbox::NewSession(SocialNetwork network) {
  SocialSession session;
  session.userName = behaviour(network).userName;
  session.userId = network == SocialNetwork::Facebook ? "100001" : "200001";
  session.token = RandomToken();
  return session;
}

void SocialSandbox::SaveSessions() {
  StoredSessions stored;
  if (sessions_[0]) stored.facebook = *sessions_[0];
  if (sessions_[1]) stored.twitter = *sessions_[1];
  const std::filesystem::path file = SessionsPath();
  std::string error;
  if (!engine::WriteFileAtomically(file, engine::ToJson(stored), &error)) {
    engine::Log::Error("Social sandbox: the sessions could not be saved (" + error + "); they last for this run");
    return;
  }
  std::error_code ec;
  // Narrowed on every save, because a file written anew need not carry the mode set on the one
  // before it.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ec);
}

void SocialSandbox::Answer(SocialNetwork network, Settle settle) {
  // With a latency of 0.4, an answer queued at 12.0 is due at 12.4. Even at zero latency the
  // settle waits for BeginFrame, so it never runs inside this call.
  pending_.push_back({Now() + behaviour(network).latencySeconds, network, std::move(settle)});
}

bool SocialSandbox::DialogOpen(SocialNetwork network) const {
  for (const Dialog& d : dialogs_) {
    if (d.network == network) return true;
  }
  return false;
}

void SocialSandbox::CloseDialog(int id) {
  // Once the entry is gone DialogOpen is false for the network, so the callback that follows a
  // press may open another dialog.
  std::erase_if(dialogs_, [id](const Dialog& d) { return d.id == id; });
  engine::Overlay::Get().ClosePanel(id);
}

bool SocialSandbox::AskLogin(SocialNetwork network, const std::string& lines,
                             std::function<void(LoginChoice)> onChoice) {
  if (DialogOpen(network)) return false;
  engine::PanelSpec panel;
  panel.title = Title(network);
  panel.lines = {lines};
  panel.buttons = {{"ACCEPT", "accept"}, {"REFUSE", "refuse"}, {"CANCEL", "cancel"}};
  // Shared with the button handler, which is built before ShowPanel returns the id; the handler
  // reads the value at the time of the press.
  auto id = std::make_shared<int>(0);
  *id = engine::Overlay::Get().ShowPanel(panel, [this, id, onChoice](const std::string& button) {
    CloseDialog(*id);
    onChoice(button == "accept" ? LoginChoice::Accept : button == "refuse" ? LoginChoice::Refuse : LoginChoice::Cancel);
  });
  // Zero means no panel came up. Nothing is recorded then, so the network is not left looking as
  // if its dialog were open.
  if (*id == 0) return false;
  dialogs_.push_back({*id, network, AutoPress(behaviour(network).login, "accept")});
  return true;
}

bool SocialSandbox::AskShare(SocialNetwork network, const std::string& link, std::function<void(bool)> onPosted) {
  if (DialogOpen(network)) return false;
  engine::PanelSpec panel;
  panel.title = std::string("SHARE ON ") + Title(network);
  panel.lines = {link};
  panel.buttons = {{"POST", "posted"}, {"CANCEL", "cancel"}};
  auto id = std::make_shared<int>(0);
  *id = engine::Overlay::Get().ShowPanel(panel, [this, id, onPosted](const std::string& button) {
    CloseDialog(*id);
    onPosted(button == "posted");
  });
  if (*id == 0) return false;
  dialogs_.push_back({*id, network, AutoPress(behaviour(network).share, "posted")});
  return true;
}

void SocialSandbox::Hand(SocialNetwork network, Delivery delivery) {
  // A settle returns an empty delivery when there is nothing left to report.
  if (!delivery) return;
  if (behaviour(network).thread == "main") {
    delivery();
    return;
  }
  std::unique_ptr<AdEventThread>& worker = workers_[Index(network)];
  // Made at the first delivery that needs it, so a network that has always answered on "main" has
  // no thread.
  if (!worker) worker = std::make_unique<AdEventThread>();
  worker->Post(std::move(delivery));
}

void SocialSandbox::BeginFrame() {
  // The scripted viewer answers dialogs a frame after they opened; a copy, as a press closes one.
  const std::vector<Dialog> open = dialogs_;
  for (const Dialog& d : open) {
    if (!d.autoPress.empty()) engine::Overlay::Get().Press(d.id, d.autoPress);
  }
  const double now = Now();
  // Taken out first: a settle may load or show again, adding to the list.
  for (Pending& p : TakeDue(pending_, now)) Hand(p.network, p.settle());
}

void SocialSandbox::WaitForWorkers() {
  for (auto& worker : workers_) {
    // Covers only what was already handed over; answers still waiting in pending_ need a
    // BeginFrame first.
    if (worker) worker->WaitIdle();
  }
}

std::thread::id SocialSandbox::workerOf(SocialNetwork network) const {
  const auto& worker = workers_[Index(network)];
  // A default id, which stands for no thread, until the network's worker exists.
  return worker ? worker->id() : std::thread::id();
}

}  // namespace platform
