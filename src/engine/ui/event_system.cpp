/*
 * Turns each frame's input into calls on widgets: mouse first, then touches, then keys. Presses,
 * hovering, clicks and keyboard reach all rest on Raycast, which walks the root canvases from
 * bottom to top and keeps the last hit area found. Between frames `pointers_` remembers what each
 * pointer holds and `focused_` what the keyboard drives. Widget handlers can hide widgets or add
 * pointers, so the steps store their state before calling them and look entries up again
 * afterwards.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

bool IsHitArea(const GameObject* object) {
  for (const auto& c : object->components()) {
    if (!c->enabled()) continue;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
    if (dynamic_cast<const Selectable*>(c.get())) return true;
  }
  return false;
}

// Visits the canvas tree in drawing order, remembering the last (top-most) hit area under `point`.
void Visit(const Transform* t, const Rect& parentRect, float scale, Vector2 point, bool isRoot, GameObject*& hit) {
  GameObject* object = t->gameObject();
  if (!object->activeSelf() || object->isDestroyed()) return;
  Rect rect = parentRect;
  // A root canvas keeps the window's rectangle whatever RectTransform it carries; an object
  // without one passes its parent's on.
  if (const RectTransform* rt = object->GetComponent<RectTransform>(); rt && !isRoot)
    rect = rt->Place(parentRect, scale);
  if (rect.Contains(point) && IsHitArea(object)) hit = object;
  // Children are visited even when the point lies outside this rectangle, so widgets may stick out
  // of their parent and still be hit.
  for (const Transform* child : t->children()) Visit(child, rect, scale, point, false, hit);
}

std::vector<Canvas*> RootCanvasesBottomFirst() {
  std::vector<Canvas*> roots;
  for (Canvas* c : FindObjectsOfType<Canvas>()) {
    // Nested canvases are left out because Visit reaches them through their root.
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  }
  // Stable, so canvases with equal sortOrder keep the order the search returned them in.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return roots;
}

Vector2 CenterOf(const Selectable* s) { return PlacementOf(s->gameObject()).rect.center(); }

}  // namespace

// Widgets the keyboard can reach, in reading order: those a pointer would reach at their centre,
// so nothing covered by a panel takes the focus.
std::vector<Selectable*> EventSystem::Navigable() const {
  std::vector<Selectable*> out;
  for (Selectable* s : FindObjectsOfType<Selectable>()) {
    // Each candidate can cost a full Raycast, so this runs on a key press and not every frame.
    if (s->navigable && s->IsInteractable() && Raycast(CenterOf(s)).target == s) out.push_back(s);
  }
  std::stable_sort(out.begin(), out.end(), [](const Selectable* a, const Selectable* b) {
    const Vector2 pa = CenterOf(a), pb = CenterOf(b);
    // y points up, so the larger y comes first; only exactly equal heights count as one row.
    return pa.y != pb.y ? pa.y > pb.y : pa.x < pb.x;
  });
  return out;
}

EventSystem::EventSystem() {
  // Asking the input service first also puts it ahead of this one in the frame, so the routing
  // below always sees the current frame's input.
  Input::SetPointerOverUiQuery([this, alive = std::weak_ptr<bool>(alive_)](int pointerId) {
    // The expiry test has to come first: once the service is destroyed, `this` must not be
    // touched.
    return !alive.expired() && IsPointerOverUi(pointerId);
  });
}

EventSystem& EventSystem::Get() {
  Engine* engine = Engine::Current();
  if (!engine) {
    static EventSystem idle;
    return idle;
  }
  if (auto* service = engine->GetService<EventSystem>()) return *service;
  auto service = std::make_unique<EventSystem>();
  EventSystem& added = *service;
  engine->AddService(std::move(service));
  return added;
}

EventSystem::Hit EventSystem::Raycast(Vector2 point) const {
  Hit hit;
  for (const Canvas* canvas : RootCanvasesBottomFirst()) {
    Visit(canvas->transform(), canvas->pixelRect(), canvas->scaleFactor(), point, true, hit.object);
  }
  if (!hit.object) return hit;
  for (const Transform* t = hit.object->transform(); t; t = t->parent()) {
    for (Selectable* s : t->gameObject()->GetComponents<Selectable>()) {
      // Interactability is not tested here: a widget that is not interactable is still the target,
      // so callers refuse it instead of passing the press to something above it.
      if (s->enabled()) {
        hit.target = s;
        return hit;
      }
    }
  }
  return hit;
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
  for (const Pointer& p : pointers_) {
    // A finger is tested at its last routed position, and one without an entry counts as off the
    // interface.
    if (p.id == pointerId && pointerId != kMousePointer) return Raycast(p.position).object != nullptr;
  }
  if (pointerId != kMousePointer) return false;
  const Vector3 mouse = Input::mousePosition();
  return Raycast({mouse.x, mouse.y}).object != nullptr;
}

Selectable* EventSystem::pressedBy(int pointerId) const {
  for (const Pointer& p : pointers_) {
    if (p.id != pointerId || !p.pressed) continue;
    // The widget may have let go by itself (hidden while held).
    const auto& by = p.pressed->pressedBy_;
    return std::find(by.begin(), by.end(), pointerId) != by.end() ? p.pressed.get() : nullptr;
  }
  return nullptr;
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
  for (Pointer& p : pointers_) {
    if (p.id == id) return p;
  }
  Pointer& added = pointers_.emplace_back();
  added.id = id;
  return added;
}

void EventSystem::Hover(Pointer& pointer) {
  if (pointer.id != kMousePointer) return;
  Selectable* now = Raycast(pointer.position).target;
  if (now && !now->IsInteractable()) now = nullptr;
  if (pointer.hovered.get() == now) return;
  if (pointer.hovered) pointer.hovered->hovered_ = false;
  pointer.hovered = now;
  if (now) now->hovered_ = true;
}

Selectable* EventSystem::PointerDown(int pointerId, Vector2 position) {
  Pointer& p = PointerFor(pointerId);
  // A press without a release first (a lost event): let go of the old one without a click.
  if (p.pressed) p.pressed->PointerUp(pointerId);
  p.pressed = nullptr;
  p.position = position;
  focused_ = nullptr;
  Hover(p);
  Selectable* target = Raycast(position).target;
  if (!target || !target->IsInteractable()) return nullptr;
  // Stored before the widget is told, since its handler may add a pointer and leave `p` dangling.
  p.pressed = target;
  target->PointerDown(pointerId, position);
  return target;
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
  Pointer& p = PointerFor(pointerId);
  if (p.position == position) return;
  p.position = position;
  Hover(p);
  if (p.pressed && p.pressed->IsInteractable()) p.pressed->OnDrag(position);
}

Selectable* EventSystem::PointerUp(int pointerId, Vector2 position, bool canceled) {
  Pointer& p = PointerFor(pointerId);
  p.position = position;
  Selectable* clicked = nullptr;
  if (Selectable* pressed = p.pressed.get()) {
    p.pressed = nullptr;
    // Read before PointerUp takes this pointer off the widget; a widget disabled while held has
    // already let go and gets no click.
    const bool wasHeld = pressed->isPressed();
    pressed->PointerUp(pointerId);
    if (wasHeld && !canceled && pressed->IsInteractable() && Raycast(position).target == pressed) {
      pressed->OnClick();
      clicked = pressed;
    }
  }
  // The mouse stays known for hovering; a finger is gone.
  if (pointerId != kMousePointer) {
    // Erased by id because handlers may have moved the entries.
    std::erase_if(pointers_, [pointerId](const Pointer& q) { return q.id == pointerId; });
  }
  return clicked;
}

void EventSystem::BeginFrame() {
  const InputService::UiReading reading(InputService::Get());
  // Dropped before the keys are read, so a widget disabled while focused gets none of them.
  if (focused_ && !focused_->IsInteractable()) focused_ = nullptr;
  ReadMouse();
  ReadTouches();
  ReadKeys();
}

void EventSystem::ReadMouse() {
  const Vector3 m = Input::mousePosition();
  const Vector2 position{m.x, m.y};
  const bool down = Input::GetMouseButtonDown(0);
  const bool up = Input::GetMouseButtonUp(0);
  Pointer& mouse = PointerFor(kMousePointer);
  // Sampled before this frame's edges change it. Down and up together with nothing held give press
  // then release, a click; with the button already held they give release then press, which stays
  // held.
  const bool held = static_cast<bool>(mouse.pressed);
  PointerMove(kMousePointer, position);
  // Both edges in one frame: a quick click, or (when already held) a release and a new press.
  if (held && up) PointerUp(kMousePointer, position);
  if (down) PointerDown(kMousePointer, position);
  if (down && up && !held) PointerUp(kMousePointer, position);
}

void EventSystem::ReadTouches() {
  std::vector<int> seen;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch touch = Input::GetTouch(i);
    seen.push_back(touch.fingerId);
    switch (touch.phase) {
      case TouchPhase::Began:
        PointerDown(touch.fingerId, touch.position);
        // Looked up again because the press handler may have moved the entries. The mark limits
        // the lost-finger check below to real touches, leaving the mouse and directly driven
        // pointers alone.
        PointerFor(touch.fingerId).fromTouch = true;
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        PointerMove(touch.fingerId, touch.position);
        break;
      case TouchPhase::Ended:
        PointerUp(touch.fingerId, touch.position);
        break;
      case TouchPhase::Canceled:
        PointerUp(touch.fingerId, touch.position, true);
        break;
    }
  }
  // A finger that vanished without an end is let go without a click.
  std::vector<int> lost;
  // Ids are collected first because PointerUp erases from `pointers_`.
  for (const Pointer& p : pointers_) {
    if (p.fromTouch && std::find(seen.begin(), seen.end(), p.id) == seen.end()) lost.push_back(p.id);
  }
  for (int id : lost) PointerUp(id, PointerFor(id).position, true);
}

void EventSystem::ReadKeys() {
  // Tab takes the frame: arrows and Return pressed with it are ignored.
  if (Input::GetKeyDown(KeyCode::Tab)) {
    Cycle(Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift));
    return;
  }
  if (!focused_) return;
  const std::pair<KeyCode, MoveDirection> arrows[] = {{KeyCode::LeftArrow, MoveDirection::Left},
                                                      {KeyCode::RightArrow, MoveDirection::Right},
                                                      {KeyCode::UpArrow, MoveDirection::Up},
                                                      {KeyCode::DownArrow, MoveDirection::Down}};
  for (const auto& [key, direction] : arrows) {
    // The widget gets the arrow first; only when it declines does the focus move.
    if (Input::GetKeyDown(key) && !focused_->OnMove(direction)) Navigate(direction);
    // The widget's handler may have cleared the focus.
    if (!focused_) return;
  }
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space)) focused_->OnSubmit();
}

void EventSystem::Cycle(bool backwards) {
  const std::vector<Selectable*> order = Navigable();
  if (order.empty()) return;
  const auto at = std::find(order.begin(), order.end(), focused_.get());
  // No focus yet, or the focused widget is now hidden or covered: start from an end.
  if (at == order.end()) {
    focused_ = backwards ? order.back() : order.front();
    return;
  }
  const long i = at - order.begin();
  const long n = static_cast<long>(order.size());
  // Adding n - 1 steps back without a negative remainder: from 0 of 4, (0 + 3) % 4 = 3.
  focused_ = order[static_cast<size_t>((i + (backwards ? n - 1 : 1)) % n)];
}

void EventSystem::Navigate(MoveDirection direction) {
  const Vector2 from = CenterOf(focused_.get());
  const Vector2 axis = direction == MoveDirection::Left    ? Vector2{-1, 0}
                       : direction == MoveDirection::Right ? Vector2{1, 0}
                       : direction == MoveDirection::Up    ? Vector2{0, 1}
                                                           : Vector2{0, -1};
  Selectable* best = nullptr;
  float bestScore = 0.0f;
  for (Selectable* s : Navigable()) {
    const Vector2 d = CenterOf(s) - from;
    const float along = glm::dot(d, axis);
    // Zero or less means beside or behind, so Left cannot pick a widget directly above.
    if (s == focused_.get() || along <= 0.0f) continue;
    // Prefer widgets straight ahead: sideways distance counts double.
    const float across = std::fabs(axis.x * d.y - axis.y * d.x);
    // A widget 100 px straight ahead scores 100 and beats one 60 px ahead but 30 px aside, which
    // scores 120.
    const float score = along + 2.0f * across;
    if (!best || score < bestScore) {
      best = s;
      bestScore = score;
    }
  }
  if (best) focused_ = best;
}

}  // namespace engine::ui
