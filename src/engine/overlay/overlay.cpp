/*
 * Keeps what is drawn above the game: a queue of toasts, a loading dim, and the open dialogs and
 * panels, each held as a Modal with its widgets and callback. A request to show something goes
 * through Root(), which makes the canvas when it is missing; the overlay:: builders create the
 * widgets, and Open stores the Modal and settles toast and focus. Clicks come back through
 * listeners that carry an id. BeginFrame drives the toast queue, the spinner and the countdowns
 * from the engine's real time.
 */
#include "engine/overlay/overlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/overlay/overlay_style.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_simulation.h"

namespace engine {
namespace {

double Now() {
  Engine* engine = Engine::Current();
  return engine ? engine->time().realtime : 0.0;
}

// A Ref can still be set while its object is already marked destroyed and waits for the end of the
// frame, so both are tested.
bool IsOpen(const Ref<GameObject>& object) { return object && !object->isDestroyed(); }

// Out of the routing and the drawing at once; freed at the end of the frame.
void Discard(Ref<GameObject>& object) {
  if (IsOpen(object)) {
    object->SetActive(false);
    Destroy(object.get());
  }
  object = nullptr;
}

std::string KindName(OverlayKind kind) { return kind == OverlayKind::Dialog ? "dialog" : "panel"; }

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : "\n") + line;
  return out;
}

}  // namespace

Overlay& Overlay::Get() {
  Engine* engine = Engine::Current();
  if (!engine) {
    static Overlay idle;
    return idle;
  }
  if (auto* service = engine->GetService<Overlay>()) return *service;
  auto service = std::make_unique<Overlay>();
  Overlay& added = *service;
  engine->AddService(std::move(service));
  return added;
}

Transform* Overlay::Root() {
  if (IsOpen(root_)) return root_->transform();
  if (!Engine::Current()) {
    Log::Error("Overlay: no engine is running, so nothing can be shown");
    return nullptr;
  }
  if (!modals_.empty() || !toasts_.empty()) {
    Log::Error("Overlay: its canvas was destroyed; the dialogs, panels and toasts it showed are dropped");
  }
  // The entries refer to widgets of the old canvas. Their callbacks are dropped without being
  // called, and nextId_ runs on, so an old id cannot match a new dialog.
  modals_.clear();
  toasts_.clear();
  GameObject* root = GameObject::Create("Overlay");
  root->AddComponent<ui::Canvas>()->sortOrder = kSortOrder;
  DontDestroyOnLoad(root);
  root_ = root;
  toast_ = overlay::BuildToast(root->transform());
  loading_ = overlay::BuildLoading(root->transform(), spinnerDots_);
  return root->transform();
}

Overlay::Translator& Overlay::translator() {
  // One translator for the whole process, kept outside any Overlay, so it can be set before an
  // engine runs and outlasts the overlay of a stopped one.
  static Translator translate;
  return translate;
}

void Overlay::SetTranslator(Translator translator) { Overlay::translator() = std::move(translator); }

std::string Overlay::Translate(const std::string& text) {
  std::string shown = translator() ? translator()(text) : std::string();
  return shown.empty() ? text : shown;
}

void Overlay::ShowToast(const std::string& text, float seconds) {
  if (text.empty()) {
    Log::Error("Overlay: an empty toast was not shown");
    return;
  }
  if (!std::isfinite(seconds) || seconds <= 0.0f) {
    Log::Error("Overlay: toast '" + text + "' asked for " + std::to_string(seconds) + " s; it shows for 2 s");
    seconds = 2.0f;
  }
  // Root() comes before the push because remaking the canvas clears the queue, which would take
  // the new toast with it.
  if (!Root()) return;
  toasts_.push_back({nextId_++, text, seconds});
  // A size of 1 means nothing was on screen, so this toast starts now; otherwise BeginFrame starts
  // it when those ahead have run out.
  if (toasts_.size() == 1) StartToast(Now());
}

// Puts the front toast on screen, or hides the widget when the queue is empty. The translation
// overwrites the queued text, so Shown and currentToast report what the player reads. Time counts
// from here: of two 2 s toasts queued at 10 s, the first ends at about 12 s and the second at
// about 14 s.
void Overlay::StartToast(double now) {
  if (!toast_.root) return;
  if (toasts_.empty()) {
    toast_.root->SetActive(false);
    return;
  }
  Toast& toast = toasts_.front();
  toast.text = Translate(toast.text);
  overlay::SetToastText(toast_, toast.text);
  toast_.root->SetActive(true);
  RaiseToast();
  toastEnd_ = now + toasts_.front().seconds;
}

void Overlay::RaiseToast() {
  if (toast_.root) toast_.root->transform()->SetAsLastSibling();
}

void Overlay::SetLoading(bool on) {
  // Compared before Root(), so turning off a dim that is not there makes no canvas, and turning it
  // on twice does not restart the spinner.
  if (on == isLoading() || !Root() || !loading_.root) return;
  loading_.root->SetActive(on);
  if (on) {
    loading_.root->transform()->SetAsLastSibling();
    loadingSince_ = Now();
    overlay::TurnSpinner(spinnerDots_, 90.0f);
    RaiseToast();
  }
  FocusTop();
}

int Overlay::ShowDialog(const DialogSpec& dialog, std::function<void(bool yes)> onAnswer) {
  Transform* root = Root();
  if (!root) return 0;
  Modal modal;
  modal.id = nextId_++;
  modal.kind = OverlayKind::Dialog;
  modal.title = dialog.title;
  modal.text = dialog.message;
  modal.onAnswer = std::move(onAnswer);
  modal.part = overlay::BuildDialog(root, "Overlay/Dialog " + std::to_string(modal.id), dialog);
  for (const overlay::PartButton& b : modal.part.buttons) {
    // The listener holds the id because a Modal moves in memory when modals_ grows or an earlier
    // entry is erased; an id that is gone is simply not found.
    b.button->onClick.AddListener([this, id = modal.id, yes = b.id == "yes"] { Answer(id, yes); });
  }
  return Open(std::move(modal));
}

int Overlay::ShowPanel(const PanelSpec& panel, std::function<void(const std::string& buttonId)> onButton) {
  Transform* root = Root();
  if (!root) return 0;
  PanelSpec checked = panel;
  // An infinite countdown would never end and would keep the waiting buttons hidden for good. With
  // 0 the builder makes no countdown and hides no button.
  if (!std::isfinite(checked.countdownSeconds) || checked.countdownSeconds < 0.0f) {
    Log::Error("Overlay: panel '" + panel.title + "' has a countdown of " + std::to_string(panel.countdownSeconds) +
               " s; it is shown without one");
    checked.countdownSeconds = 0.0f;
  }
  // One of the two is enough: BuildPanel uses the id as label, or the label as id, when the other
  // is empty.
  if (std::erase_if(checked.buttons, [](const PanelButton& b) { return b.label.empty() && b.id.empty(); }) > 0) {
    Log::Error("Overlay: panel '" + panel.title + "' had a button with neither label nor id; it is left out");
  }
  Modal modal;
  modal.id = nextId_++;
  modal.kind = OverlayKind::Panel;
  modal.title = panel.title;
  modal.text = Join(panel.lines);
  modal.onButton = std::move(onButton);
  modal.part = overlay::BuildPanel(root, "Overlay/Panel " + std::to_string(modal.id), checked);
  modal.countdownEnd = Now() + checked.countdownSeconds;
  for (const overlay::PartButton& b : modal.part.buttons) {
    b.button->onClick.AddListener([this, id = modal.id, buttonId = b.id] { PanelButtonPressed(id, buttonId); });
  }
  TickCountdown(modal, Now());
  return Open(std::move(modal));
}

int Overlay::Open(Modal modal) {
  const int id = modal.id;
  // Stored before FocusTop, which finds the buttons to focus by looking the widget up in modals_.
  modals_.push_back(std::move(modal));
  RaiseToast();
  FocusTop();
  return id;
}

void Overlay::CloseDialog(int id) { Close(id, OverlayKind::Dialog); }
void Overlay::ClosePanel(int id) { Close(id, OverlayKind::Panel); }

void Overlay::Close(int id, OverlayKind kind) {
  const auto it = std::find_if(modals_.begin(), modals_.end(), [id](const Modal& m) { return m.id == id; });
  if (it == modals_.end()) {
    Log::Debug("Overlay: no open " + KindName(kind) + " " + std::to_string(id) + " to close");
    return;
  }
  if (it->kind != kind) {
    Log::Error("Overlay: " + std::to_string(id) + " is a " + KindName(it->kind) + ", not a " + KindName(kind) +
               "; it stays open");
    return;
  }
  // The widgets do not go with the Modal, so they are discarded before the entry that refers to
  // them is erased. Being inactive at once, they are passed over by FocusTop below.
  Discard(it->part.root);
  modals_.erase(it);
  FocusTop();
}

Transform* Overlay::PanelRoot(int id) {
  const Modal* modal = Find(id);
  if (!modal || modal->kind != OverlayKind::Panel || !IsOpen(modal->part.root)) return nullptr;
  return modal->part.root->transform();
}

void Overlay::Answer(int id, bool yes) {
  Modal* modal = Find(id);
  if (!modal) return;
  // Closed first, so the answer may open the next dialog on a clean stack.
  auto onAnswer = std::move(modal->onAnswer);
  Close(id, OverlayKind::Dialog);
  if (onAnswer) onAnswer(yes);
}

void Overlay::PanelButtonPressed(int id, const std::string& buttonId) {
  Modal* modal = Find(id);
  if (!modal || !modal->onButton) return;
  // A copy: the callback may close the panel that holds it.
  const auto onButton = modal->onButton;
  onButton(buttonId);
}

void Overlay::BeginFrame() {
  if (!IsOpen(root_)) return;
  const double now = Now();
  if (!toasts_.empty() && now >= toastEnd_ - kClockSlack) {
    toasts_.pop_front();
    StartToast(now);
  }
  if (isLoading()) {
    // The remainder is taken in double before the cast to float, so a long wait does not cost the
    // angle its precision. Subtracting it from 90 starts the brightest dot at the top and turns it
    // clockwise.
    const double turned = std::fmod((now - loadingSince_) * overlay::kSpinnerDegreesPerSecond, 360.0);
    overlay::TurnSpinner(spinnerDots_, 90.0f - static_cast<float>(turned));
  }
  for (Modal& modal : modals_) TickCountdown(modal, now);
}

void Overlay::TickCountdown(Modal& modal, double now) {
  if (!modal.part.countdown || !modal.part.countdown->activeSelf()) return;
  const double left = modal.countdownEnd - now;
  if (left > kClockSlack) {
    modal.countdownLeft = static_cast<float>(left);
    // Rounds up, so a 3 s countdown reads 3, 2, 1. The slack is taken off first, or a remainder a
    // hair above 3 would show 4.
    if (modal.part.label) modal.part.label->text = std::to_string(static_cast<int>(std::ceil(left - kClockSlack)));
    return;
  }
  modal.countdownLeft = 0.0f;
  modal.part.countdown->SetActive(false);
  for (Ref<GameObject>& waiting : modal.part.afterCountdown) {
    if (waiting) waiting->SetActive(true);
  }
  if (!ui::EventSystem::Get().focused()) FocusTop();
}

// Walks the canvas from the top and lets the first active part other than the toast decide. Under
// a loading dim, or a panel whose buttons are all hidden, no button is found, and a focus inside
// the overlay is cleared rather than left on a covered button. A focus on a game widget stays as
// it is in that case.
void Overlay::FocusTop() {
  if (!IsOpen(root_)) return;
  ui::EventSystem& events = ui::EventSystem::Get();
  const ui::Selectable* focused = events.focused();
  const bool focusIsOurs = focused && focused->transform()->IsChildOf(root_->transform());
  ui::Button* first = nullptr;
  const auto& parts = root_->transform()->children();
  // The top-most dialog, panel or loading dim decides; the toast takes no focus.
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    const GameObject* part = (*it)->gameObject();
    if (!part->activeSelf() || part->isDestroyed() || part == toast_.root.get()) continue;
    if (const Modal* modal = FindByRoot(part)) {
      for (const overlay::PartButton& b : modal->part.buttons) {
        if (b.button && b.button->gameObject()->activeSelf()) {
          first = b.button.get();
          break;
        }
      }
    }
    break;
  }
  if (first) {
    events.SetFocus(first);
  } else if (focusIsOurs) {
    events.SetFocus(nullptr);
  }
}

bool Overlay::Press(int id, const std::string& button) {
  const Modal* modal = Find(id);
  if (!modal) {
    Log::Error("Overlay: no open dialog or panel " + std::to_string(id) + " to press '" + button + "' on");
    return false;
  }
  for (const overlay::PartButton& b : modal->part.buttons) {
    if (b.id == button || b.label == button) return ui::Click(b.button.get());
  }
  Log::Error("Overlay: " + KindName(modal->kind) + " " + std::to_string(id) + " has no button '" + button + "'");
  return false;
}

std::vector<OverlayItem> Overlay::Shown() const {
  std::vector<OverlayItem> out;
  if (!IsOpen(root_)) return out;
  // Sibling order is drawing order, so walking the children gives bottom to top.
  for (const Transform* child : root_->transform()->children()) {
    const GameObject* part = child->gameObject();
    if (!part->activeSelf() || part->isDestroyed()) continue;
    OverlayItem item;
    if (part == toast_.root.get() && !toasts_.empty()) {
      item.kind = OverlayKind::Toast;
      item.id = toasts_.front().id;
      item.text = toasts_.front().text;
    } else if (part == loading_.root.get()) {
      item.kind = OverlayKind::Loading;
    } else if (const Modal* modal = FindByRoot(part)) {
      item.kind = modal->kind;
      item.id = modal->id;
      item.title = modal->title;
      item.text = modal->text;
      item.countdownLeft = modal->countdownLeft;
      for (const overlay::PartButton& b : modal->part.buttons) {
        if (b.button && b.button->gameObject()->activeSelf()) item.buttons.push_back(b.label);
      }
    } else {
      continue;
    }
    out.push_back(std::move(item));
  }
  return out;
}

std::string Overlay::currentToast() const {
  return IsOpen(root_) && !toasts_.empty() ? toasts_.front().text : std::string();
}

// No flag is kept: the widget's own active state is the answer, so a dim that was destroyed reads
// as off.
bool Overlay::isLoading() const { return IsOpen(loading_.root) && loading_.root->activeSelf(); }

// The pointer holds only until modals_ is next changed, so Answer and PanelButtonPressed take the
// callback out of the Modal before running it.
Overlay::Modal* Overlay::Find(int id) {
  for (Modal& modal : modals_) {
    if (modal.id == id) return &modal;
  }
  return nullptr;
}

const Overlay::Modal* Overlay::FindByRoot(const GameObject* root) const {
  for (const Modal& modal : modals_) {
    if (modal.part.root.get() == root) return &modal;
  }
  return nullptr;
}

}  // namespace engine
