/*
 * Builds each frame's input state from the queued events of one source. BeginFrame clears the
 * per-frame parts, replays the events through the Handle overloads, updates the touches and
 * finally derives the smoothed axes and tilt from the keys. Held keys, stick, sensor and pointer
 * position carry over until an event changes them.
 */
#include "engine/input/input_service.h"

#include <algorithm>
#include <variant>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/scripted_input.h"

namespace engine {
namespace {

float StepKeyAxis(float value, float target, float dt) {
  // At 0.6 with target -1 and dt 0.02, the value drops to 0 here and then steps to -0.06.
  if (value * target < 0.0f) value = 0.0f;  // reversing snaps, so a change of lane is not sluggish
  const float rate = target != 0.0f ? InputService::kAxisSensitivity : InputService::kAxisGravity;
  return Mathf::MoveTowards(value, target, rate * dt);
}

Vector2 ApplyDeadZone(Vector2 stick) {
  const float length = glm::length(stick);
  // Also keeps a zero-length stick from reaching the division below.
  if (length <= InputService::kStickDeadZone) return Vector2(0.0f);
  // A stick at (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5. The cap matters for diagonals longer than
  // 1.
  const float scaled = std::min(1.0f, (length - InputService::kStickDeadZone) / (1.0f - InputService::kStickDeadZone));
  return stick / length * scaled;
}

}  // namespace

InputService::InputService(std::unique_ptr<InputSource> source) : source_(std::move(source)) {
  if (!source_) source_ = std::make_unique<ScriptedInput>();
}

InputService& InputService::Get() {
  Engine* engine = Engine::Current();
  if (!engine) {
    // Shared by all calls made without an engine; a query or source set on it is not carried over
    // to the engine's service.
    static InputService idle(std::make_unique<ScriptedInput>());
    return idle;
  }
  if (auto* service = engine->GetService<InputService>()) return *service;
  auto service = std::make_unique<InputService>(std::make_unique<ScriptedInput>());
  // Taken before the move, which leaves the local pointer null.
  InputService& added = *service;
  engine->AddService(std::move(service));
  return added;
}

void InputService::SetSource(std::unique_ptr<InputSource> source) {
  if (!source) {
    Log::Error("Input: no source given; the current one stays");
    return;
  }
  source_ = std::move(source);
  // The new source will not send releases for keys held on the old one, so they would stay held
  // without this reset.
  frame_ = InputFrame{};
  touchTracker_.Clear();
}

void InputService::BeginFrame() {
  frame_.down.reset();
  frame_.up.reset();
  frame_.used.reset();
  frame_.mouseDelta = Vector2(0.0f);
  frame_.scrollNotches = 0.0f;
  touchEvents_.clear();
  events_.clear();
  source_->TakeEvents(events_);
  // The variant's type selects the Handle overload; oldest first, so a press precedes its release.
  for (const auto& event : events_) std::visit([this](const auto& e) { Handle(e); }, event);
  touchTracker_.BeginFrame(touchEvents_);
  frame_.touches = touchTracker_.touches();

  using K = KeyCode;
  const float dt = Time::unscaledDeltaTime();
  // Must follow the event loop, because KeyTarget reads the held and down bits it sets.
  frame_.horizontalKeysRaw = KeyTarget({K::D, K::RightArrow}, {K::A, K::LeftArrow});
  frame_.verticalKeysRaw = KeyTarget({K::W, K::UpArrow}, {K::S, K::DownArrow});
  frame_.horizontalKeys = StepKeyAxis(frame_.horizontalKeys, frame_.horizontalKeysRaw, dt);
  frame_.verticalKeys = StepKeyAxis(frame_.verticalKeys, frame_.verticalKeysRaw, dt);
  // Unlike the axes, tilt does not snap on reversal: going from -0.5 g to 0.5 g takes half a
  // second.
  frame_.tilt = Mathf::MoveTowards(frame_.tilt, KeyTarget({K::E}, {K::Q}) * kTiltKeyG, kTiltRate * dt);
}

void InputService::MarkKeyUsed(KeyCode key) {
  const int i = static_cast<int>(key);
  if (i > 0 && i < kKeyCodeCount) frame_.used[i] = true;
}

void InputService::ReportOnce(const std::string& line) {
  // The whole text is the key, so the same misuse with another number or name is logged
  // separately.
  if (reported_.insert(line).second) Log::Error(line);
}

void InputService::Handle(const KeyEvent& e) {
  const int i = static_cast<int>(e.key);
  if (i <= 0 || i >= kKeyCodeCount) return;
  // Only a change of state makes an edge. A repeated press or a release of a key that is not held
  // does nothing.
  if (e.down && !frame_.held[i]) {
    frame_.held[i] = true;
    frame_.down[i] = true;
  } else if (!e.down && frame_.held[i]) {
    frame_.held[i] = false;
    frame_.up[i] = true;
  }
}

void InputService::Handle(const PointerEvent& e) {
  frame_.mousePosition = e.position;
  frame_.mouseDelta += e.delta;
}

void InputService::Handle(const ScrollEvent& e) { frame_.scrollNotches += e.notches; }

void InputService::Handle(const TouchEvent& e) { touchEvents_.push_back(e); }

void InputService::Handle(const StickEvent& e) { frame_.stick = ApplyDeadZone(e.value); }

void InputService::Handle(const SensorEvent& e) { frame_.sensor = e.acceleration; }

float InputService::KeyTarget(std::initializer_list<KeyCode> plus, std::initializer_list<KeyCode> minus) const {
  // A key tapped within the frame counts for the frame, like GetKey.
  auto any = [this](std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) {
      const int i = static_cast<int>(k);
      if (frame_.held[i] || frame_.down[i]) return 1.0f;
    }
    return 0.0f;
  };
  return any(plus) - any(minus);
}

}  // namespace engine
