/*
 * Runs the phone companion's methods by name on the desktop. Call and CallBoolean check the
 * arguments, join the running engine through Attach and pass control to a handler, which draws on
 * the overlay, records the request or changes the notification file. Attach also registers a
 * Ticker, whose frame turn drives the exit page load, due reminders and the back key, and whose
 * destruction clears the run's state. Handlers use notifications_ without testing it, so they must
 * be reached through Call, after Attach has filled it.
 */
#include "platform/desktop_companion.h"

#include <sys/utsname.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "engine/input/input.h"
#include "engine/input/input_service.h"
#include "engine/overlay/overlay.h"

namespace platform {
namespace {

constexpr float kNoticeSeconds = 4.0f;

// Only after CheckNativeCall vouched for the argument kinds.
const std::string& Text(const NativeArgs& args, size_t i) { return std::get<std::string>(args[i]); }
std::int32_t Int(const NativeArgs& args, size_t i) { return std::get<std::int32_t>(args[i]); }
std::int64_t Long(const NativeArgs& args, size_t i) { return std::get<std::int64_t>(args[i]); }

// Empty when uname fails; GetProperty then returns an empty string, not nullopt.
std::string UnameMachine() {
  utsname names{};
  return uname(&names) == 0 ? std::string(names.machine) : std::string();
}

}  // namespace

// Gives the sandbox its once-a-frame turn in one engine, and tells it when that engine goes.
class DesktopCompanion::Ticker : public engine::EngineService {
 public:
  explicit Ticker(DesktopCompanion* owner) : owner_(owner) {}
  // The engine owns the ticker and the companion keeps only a raw pointer, so either may go first.
  // Whichever does clears the other's pointer: this destructor through RunEnded, the companion's
  // through Orphan.
  ~Ticker() override {
    if (owner_) owner_->RunEnded();
  }
  void BeginFrame() override {
    if (owner_) owner_->Tick();
  }
  void Orphan() { owner_ = nullptr; }

 private:
  DesktopCompanion* owner_;
};

DesktopCompanion::DesktopCompanion() : DesktopCompanion(Options{}) {}

DesktopCompanion::DesktopCompanion(Options options) : options_(std::move(options)) {}

DesktopCompanion::~DesktopCompanion() {
  if (ticker_) ticker_->Orphan();
}

const std::vector<std::pair<std::string, DesktopCompanion::Handler>>& DesktopCompanion::Handlers() {
  // "isAppInstalled" answers through CallBoolean; called without its answer it has nothing to do.
  static const std::vector<std::pair<std::string, Handler>> table = {
      {"Initilize", &DesktopCompanion::Initilize},
      {"createNotificationChannel", &DesktopCompanion::CreateNotificationChannel},
      {"showMessage", &DesktopCompanion::ShowMessage},
      {"showLoading", &DesktopCompanion::ShowLoading},
      {"dismissLoading", &DesktopCompanion::DismissLoading},
      {"nativeShare", &DesktopCompanion::NativeShare},
      {"nativeIntentShare", &DesktopCompanion::NativeIntentShare},
      {"showWebView", &DesktopCompanion::ShowWebView},
      {"hideWebView", &DesktopCompanion::HideWebView},
      {"showAlertDialog", &DesktopCompanion::ShowAlertDialog},
      {"hideIcon", &DesktopCompanion::HideIcon},
      {"unHideIcon", &DesktopCompanion::UnHideIcon},
      {"SetNotification", &DesktopCompanion::SetNotification},
      {"CancelNotification", &DesktopCompanion::CancelNotification},
  };
  return table;
}

void DesktopCompanion::Call(const std::string& method, const NativeArgs& args) {
  if (const auto error = CheckNativeCall(method, args, false)) {
    engine::Log::Error(*error);
    return;
  }
  if (!Attach(method)) return;
  // Names are matched exactly, so callers must use the table's own spelling, "Initilize" included.
  for (const auto& [name, handler] : Handlers()) {
    if (name == method) {
      (this->*handler)(args);
      return;
    }
  }
}

bool DesktopCompanion::CallBoolean(const std::string& method, const NativeArgs& args) {
  if (const auto error = CheckNativeCall(method, args, true)) {
    engine::Log::Error(*error);
    return false;
  }
  // "isAppInstalled" is the companion's one method with an answer.
  return Attach(method) && IsInstalled(Text(args, 0));
}

std::optional<std::string> DesktopCompanion::GetProperty(const std::string& name) {
  if (name != "os.arch") return std::nullopt;
  return OsArchOf(options_.machine.empty() ? UnameMachine() : options_.machine);
}

std::string DesktopCompanion::OsArchOf(const std::string& machine) {
  if (machine == "arm64") return "aarch64";
  if (machine == "amd64") return "x86_64";
  return machine;
}

std::vector<LocalNotice> DesktopCompanion::scheduledNotices() const {
  return notifications_ ? notifications_->pending() : std::vector<LocalNotice>{};
}

std::vector<DeliveredNotice> DesktopCompanion::deliveredNotices() const {
  return notifications_ ? notifications_->delivered() : std::vector<DeliveredNotice>{};
}

// A set ticker_ means the current run is already joined, so the files are read only on the first
// call of a run.
bool DesktopCompanion::Attach(const std::string& method) {
  if (ticker_) return true;
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) {
    engine::Log::Error("Native sandbox: no game is running, so " + method + " was not run");
    return false;
  }
  // The input service goes first, so every tick sees the frame's keys.
  engine::InputService::Get();
  auto ticker = std::make_unique<Ticker>(this);
  // The raw pointer is taken before the move below, which leaves the local unique_ptr empty.
  ticker_ = ticker.get();
  engine->AddService(std::move(ticker));
  const std::filesystem::path& dataDir = engine::Application::persistentDataPath();
  settings_ = NativeSandboxSettings::Load(dataDir);
  // Must come before ListDeliveredWhileAway, which reads the file object at once.
  notifications_.emplace(dataDir);
  ListDeliveredWhileAway();
  return true;
}

// Clearing ticker_ lets the next call join a new engine and keeps the destructor from touching a
// ticker that is gone. The callback object, shares, channels and icon requests are left alone, so
// they carry over from run to run.
void DesktopCompanion::RunEnded() {
  ticker_ = nullptr;
  settings_ = {};
  notifications_.reset();
  exitPage_.reset();
  webViewCallback_.clear();
  webViewPanel_ = 0;
  webViewFallback_ = false;
  modals_.clear();
}

void DesktopCompanion::Tick() {
  // Poll stands before the panel tests so that a preloaded page keeps loading while no panel is
  // open. The swap happens only when the plain page is on screen; otherwise ShowExitPanel picks up
  // the arrived page when it is next called.
  if (exitPage_ && exitPage_->Poll() && webViewPanel_ && webViewFallback_ && exitPage_->page()) {
    // The real page arrived while the plain one stood in for it.
    engine::Overlay::Get().ClosePanel(webViewPanel_);
    webViewPanel_ = 0;
    ShowExitPanel();
  }
  if (notifications_) {
    for (const LocalNotice& notice : notifications_->TakeDue(NowMs())) Deliver(notice);
  }
  BackKey();
}

// An empty notify function counts as a desktop without notifications. The toast appears in both
// cases: title "Race" with message "Come back" gives "Race: Come back", and an empty title gives
// the message alone.
void DesktopCompanion::Deliver(const LocalNotice& notice) {
  const bool desktop = options_.notify && options_.notify(notice.title, notice.message);
  engine::Log::Info("Native sandbox: reminder " + std::to_string(notice.id) + " is due; " +
                    (desktop ? "shown as a desktop notification" : "recorded as delivered"));
  notifications_->RecordDelivered({notice.id, notice.dueMs, notice.message, desktop ? "desktop" : "recorded"});
  engine::Overlay::Get().ShowToast(notice.title.empty() ? notice.message : notice.title + ": " + notice.message,
                                   kNoticeSeconds);
}

void DesktopCompanion::ListDeliveredWhileAway() {
  // No one ran to show these; on the phone the system would have.
  for (const LocalNotice& notice : notifications_->TakeDue(NowMs())) {
    notifications_->RecordDelivered({notice.id, notice.dueMs, notice.message, "recorded"});
  }
  // Notices that fell due during the absence were recorded just above, so this takes them together
  // with those recorded earlier. Two of them read like: 3 "Come back" (recorded); 5 "Race"
  // (desktop).
  const std::vector<DeliveredNotice> delivered = notifications_->TakeDelivered();
  if (delivered.empty()) return;
  std::string list;
  for (const DeliveredNotice& notice : delivered) {
    list += (list.empty() ? "" : "; ") + std::to_string(notice.id) + " \"" + notice.message + "\" (" + notice.how + ")";
  }
  engine::Log::Info("Reminders delivered while the game was away: " + list);
}

void DesktopCompanion::BackKey() {
  using engine::Input;
  using engine::KeyCode;
  if (modals_.empty() || !Input::GetKeyDown(KeyCode::Escape) || Input::IsKeyUsed(KeyCode::Escape)) return;
  // The key is marked as used before the dialog's kind is looked at, so a dialog that can't be
  // cancelled still keeps Escape from the game. Only the newest modal is considered, so one press
  // closes at most one.
  Input::UseKey(KeyCode::Escape);
  const Modal top = modals_.back();
  if (!top.dialog || top.cancelable) CloseModal(top.id);
}

void DesktopCompanion::Answer(const std::string& method, const std::string& value, const std::string& object) const {
  if (object.empty()) {
    engine::Log::Error("Native sandbox: no callback object was named, so the " + method + " answer \"" + value +
                       "\" was dropped");
    return;
  }
  engine::Messages::Post(object, method, value);
}

bool DesktopCompanion::IsInstalled(const std::string& application) const {
  return application == engine::Application::identifier() ||
         std::find(settings_.installedApps.begin(), settings_.installedApps.end(), application) !=
             settings_.installedApps.end();
}

// An id that is no longer listed is ignored, so closing twice does nothing. Dialogs and panels are
// closed by different overlay calls, which is why each entry remembers its kind.
void DesktopCompanion::CloseModal(int id) {
  const auto it = std::find_if(modals_.begin(), modals_.end(), [id](const Modal& m) { return m.id == id; });
  if (it == modals_.end()) return;
  if (it->dialog) {
    engine::Overlay::Get().CloseDialog(id);
  } else {
    engine::Overlay::Get().ClosePanel(id);
  }
  modals_.erase(it);
}

// SetNotification and Tick both use this clock, so due times and the present share one scale:
// milliseconds since the system clock's epoch.
std::int64_t DesktopCompanion::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(options_.clock().time_since_epoch()).count();
}

void DesktopCompanion::Initilize(const NativeArgs& args) { callbackObject_ = Text(args, 0); }

// Arguments arrive as name, description, id. Creating an id again replaces the old entry and moves
// it to the end of the list.
void DesktopCompanion::CreateNotificationChannel(const NativeArgs& args) {
  Channel channel{Text(args, 0), Text(args, 1), Text(args, 2)};
  std::erase_if(channels_, [&](const Channel& c) { return c.id == channel.id; });
  channels_.push_back(std::move(channel));
}

void DesktopCompanion::ShowMessage(const NativeArgs& args) { engine::Overlay::Get().ShowToast(Text(args, 0)); }

void DesktopCompanion::ShowLoading(const NativeArgs&) { engine::Overlay::Get().SetLoading(true); }

void DesktopCompanion::DismissLoading(const NativeArgs&) { engine::Overlay::Get().SetLoading(false); }

// A share to an application that isn't installed is answered but not added to shares_.
void DesktopCompanion::NativeShare(const NativeArgs& args) {
  const std::string& target = Text(args, 0);
  if (!IsInstalled(target)) {
    Answer("OnShareAppNotFound", target, callbackObject_);
    return;
  }
  ShowShareSheet(target, Text(args, 1));
}

void DesktopCompanion::NativeIntentShare(const NativeArgs& args) { ShowShareSheet("", Text(args, 0)); }

void DesktopCompanion::ShowShareSheet(const std::string& target, const std::string& link) {
  shares_.push_back({target, link});
  // One sheet at a time, as on the phone: a new share replaces the one still open.
  std::vector<int> open;
  // The ids are gathered first because CloseModal erases from modals_, which would invalidate this
  // loop's iterators. Open dialogs stay.
  for (const Modal& m : modals_) {
    if (!m.dialog) open.push_back(m.id);
  }
  for (const int id : open) CloseModal(id);

  engine::PanelSpec sheet;
  sheet.title = "Share";
  sheet.lines = {target.empty() ? "To any application" : "To " + target, link};
  sheet.buttons = {{"Close", "close"}};
  // The callback needs the panel's id, which is known only once ShowPanel returns. Both sides
  // share this int, so the value stored afterwards is the one the button press reads.
  auto id = std::make_shared<int>(0);
  *id = engine::Overlay::Get().ShowPanel(sheet, [this, alive = std::weak_ptr<bool>(alive_), id](const std::string&) {
    if (!alive.expired()) CloseModal(*id);
  });
  // Zero means no panel was opened, so there is nothing for the back key to close.
  if (*id) modals_.push_back({*id, false, true});
}

// Two arguments preload a page without showing it; any other accepted form shows the exit panel.
void DesktopCompanion::ShowWebView(const NativeArgs& args) {
  if (args.size() == 2) {
    const std::string& address = Text(args, 0);
    // The address comes from the configuration; a web view has no business reading the device's
    // own files.
    if (!address.starts_with("http://") && !address.starts_with("https://")) {
      engine::Log::Error("Native sandbox: the exit page address is not a web address; the plain exit page stands in");
      // Drops a page preloaded earlier too, so the next show can't present it in place of the
      // refused address.
      exitPage_.reset();
      return;
    }
    engine::RequestOptions options;
    options.timeoutSeconds = settings_.exitPageTimeoutSeconds;
    options.maxBodyBytes = static_cast<size_t>(settings_.exitPageMaxBytes);
    exitPage_.emplace(address, options);
    webViewCallback_ = Text(args, 1);
    return;
  }
  // One exit panel at a time: showing again while it is open changes nothing.
  if (webViewPanel_) return;
  if (!exitPage_) engine::Log::Info("Native sandbox: no exit page was preloaded; the plain exit page is shown");
  ShowExitPanel();
}

// The answering object is fixed when the panel opens: the one named at preload, else the one from
// "Initilize". A button press only posts its action; webViewPanel_ stays set until HideWebView,
// the swap in Tick or the end of the run. The panel isn't in modals_, so BackKey doesn't close it.
void DesktopCompanion::ShowExitPanel() {
  const bool real = exitPage_ && exitPage_->page();
  const ExitPage page = real ? *exitPage_->page() : ExitPage::Fallback();
  engine::PanelSpec panel;
  panel.title = page.title;
  panel.lines = page.lines;
  for (const ExitPage::Button& b : page.buttons) panel.buttons.push_back({b.label, b.action});
  const std::string object = webViewCallback_.empty() ? callbackObject_ : webViewCallback_;
  webViewPanel_ = engine::Overlay::Get().ShowPanel(
      panel, [this, alive = std::weak_ptr<bool>(alive_), object](const std::string& action) {
        if (!alive.expired()) Answer("WebViewCallback", action, object);
      });
  webViewFallback_ = !real;
}

// The loaded page is kept, so it can be shown again without another preload.
void DesktopCompanion::HideWebView(const NativeArgs&) {
  if (!webViewPanel_) return;
  engine::Overlay::Get().ClosePanel(webViewPanel_);
  webViewPanel_ = 0;
  webViewFallback_ = false;
}

// The answer goes to the callback object named when the dialog opened, even if "Initilize" names
// another before the player answers. A dialog closed through BackKey sends no answer.
void DesktopCompanion::ShowAlertDialog(const NativeArgs& args) {
  engine::DialogSpec dialog{Text(args, 0), Text(args, 1), Text(args, 2), Text(args, 3)};
  auto id = std::make_shared<int>(0);
  *id = engine::Overlay::Get().ShowDialog(
      dialog, [this, alive = std::weak_ptr<bool>(alive_), id, object = callbackObject_](bool yes) {
        if (alive.expired()) return;
        // The overlay closed it already.
        std::erase_if(modals_, [&](const Modal& m) { return m.id == *id; });
        Answer("AlertCallback", yes ? "yes" : "no", object);
      });
  if (*id) modals_.push_back({*id, true, std::get<bool>(args[4])});
}

// Both delays are only noted; iconHidden_ changes at once.
void DesktopCompanion::HideIcon(const NativeArgs& args) {
  iconRequests_.push_back({true, Int(args, 0), Int(args, 1)});
  iconHidden_ = true;
  engine::Log::Info("Native sandbox: the launcher icon would be hidden after " + std::to_string(Int(args, 0)) +
                    " and shown again after " + std::to_string(Int(args, 1)));
}

void DesktopCompanion::UnHideIcon(const NativeArgs&) {
  iconRequests_.push_back({false, 0, 0});
  iconHidden_ = false;
}

void DesktopCompanion::SetNotification(const NativeArgs& args) {
  const std::int64_t now = NowMs();
  // A negative delay becomes zero, so the notice is due at once.
  const std::int64_t delay = std::max<std::int64_t>(Long(args, 1), 0);
  // The room left is compared before adding, because signed overflow is undefined. With now at
  // 1000, a delay of 5000 gives 6000, while a delay of the maximum minus 500 exceeds the maximum
  // minus 1000 and is held at the maximum.
  const std::int64_t due =
      delay > std::numeric_limits<std::int64_t>::max() - now ? std::numeric_limits<std::int64_t>::max() : now + delay;
  notifications_->Set(
      {Int(args, 0), due, Text(args, 2), Text(args, 3), Text(args, 4), Text(args, 5), Text(args, 6), Text(args, 7)});
}

void DesktopCompanion::CancelNotification(const NativeArgs& args) { notifications_->Cancel(Int(args, 0)); }

}  // namespace platform
