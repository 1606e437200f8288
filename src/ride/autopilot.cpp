#include "ride/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/overlay/overlay.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "ride/bike_controller.h"
#include "ride/game_manager.h"
#include "ride/input_system.h"

namespace ride {

using engine::GameObject;

namespace {

// The rider's eyes refresh a few times a second, like a player's glances; steering follows every frame.
constexpr int kLookEvery = 3;
constexpr float kBikeHalfWidth = 0.4f;
constexpr float kBikeHalfLength = 1.1f;
// Room kept to either side of a vehicle's flank when passing it; the cautious rider keeps more
// and does not go looking for near passes.
constexpr float kSideRoom = 0.45f;
constexpr float kCautiousSideRoom = 1.2f;
// Lines the rider considers, this far apart across the road, and how far it keeps from the edges.
constexpr float kLineStep = 0.5f;
constexpr float kEdgeRoom = 1.2f;
// How far ahead in time the rider cares about.
constexpr float kHorizon = 8.0f;
// Sideways speed the rider asks of the steering, and the distance in which it eases off.
constexpr float kSideSpeed = 7.0f;
constexpr float kSideGain = 3.0f;
// Brake when the line ahead closes within this many seconds and there is no way round.
constexpr float kBrakeAt = 1.1f;
constexpr float kBrakeUntil = 1.8f;
constexpr float kBrakeNow = 0.35f;
// The cautious rider brakes sooner and stays off the throttle for longer.
constexpr float kCautiousBrakeAt = 1.8f;
constexpr float kCautiousBrakeUntil = 2.8f;
// Near passes pay from this speed on (the near-pass volumes' default), and within this gap beside a vehicle.
constexpr float kNearPassSpeed = 43.0f;
constexpr float kNearPassGap = 0.95f;
// Wheelies: on a road clear for this long, held this long, at most this often.
constexpr float kWheelieClear = 5.0f;
constexpr float kWheelieHold = 2.5f;
constexpr float kWheelieEvery = 12.0f;
// After a crash: a moment to read the offer, the wait for a video, a look at the finish menu.
constexpr float kOfferRead = 1.0f;
constexpr float kVideoWait = 2.0f;
constexpr float kFinishRead = 1.5f;

float Now() { return static_cast<float>(engine::Time::time()); }

bool Shown(const engine::Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); }

// A full-screen panel over the game: the video WATCH asked for.
bool VideoOnScreen() {
  for (const engine::OverlayItem& item : engine::Overlay::Get().Shown()) {
    if (item.kind == engine::OverlayKind::Panel) return true;
  }
  return false;
}

// The box around a traffic vehicle's solid colliders (its near-pass volume and side sensors are
// triggers), or a car's size when it has none.
void MeasureVehicle(GameObject* object, const engine::Vector3& at, float& halfWidth, float& halfLength) {
  bool any = false;
  for (engine::Collider* c : object->GetComponentsInChildren<engine::Collider>()) {
    if (c->isTrigger()) continue;
    const engine::Bounds b = c->bounds();
    const float w = std::max(std::fabs(b.max().x - at.x), std::fabs(at.x - b.min().x));
    const float l = std::max(std::fabs(b.max().z - at.z), std::fabs(at.z - b.min().z));
    halfWidth = any ? std::max(halfWidth, w) : w;
    halfLength = any ? std::max(halfLength, l) : l;
    any = true;
  }
}

}  // namespace

void Autopilot::Start() {
  if (!input) input = engine::FindObjectOfType<InputSystem>();
  if (!manager) manager = engine::FindObjectOfType<GameManager>();
}

void Autopilot::Update() {
  // The input system finds the bike at the end of the ride's first frame.
  if (!input || !input->bikeRider) return;
  const BikeController& bike = *input->bikeRider;

  if (Shown(manager ? manager->SaveMeObj : nullptr) || Shown(manager ? manager->finishMenu : nullptr)) {
    AfterCrash();
    return;
  }
  offerSince_ = finishSince_ = -1.0f;
  watched_ = false;
  if (!bike.enabled()) {
    // Frozen for a revive that is on its way: hands off.
    LetGo();
    return;
  }

  if (frame_++ % kLookEvery == 0) {
    Look(bike);
    Plan(bike);
  }
  Ride(bike);
}

void Autopilot::Look(const BikeController& bike) {
  const engine::Vector3 at = bike.transform()->position();
  const float now = Now();
  const float dt = lastLook_ < 0.0f ? 0.0f : now - lastLook_;
  cruise_ = std::max(cruise_, bike.currentSpeed);
  lastLook_ = now;

  std::vector<Vehicle> seen;
  roadLeft_ = -1e9f;
  roadRight_ = 1e9f;
  for (GameObject* object : GameObject::FindGameObjectsWithTag("Traffic Car")) {
    // A vehicle's child colliders carry its tag too; the body is the vehicle.
    auto* body = object->GetComponent<engine::Rigidbody>();
    if (!body || !object->activeInHierarchy()) continue;
    const engine::Vector3 p = object->transform()->position();
    if (p.z < at.z - 30.0f || p.z > at.z + 400.0f) continue;
    Vehicle v;
    v.object = object;
    v.x = p.x;
    v.z = p.z;
    v.speed = body->velocity().z;
    MeasureVehicle(object, p, v.halfWidth, v.halfLength);
    for (const Vehicle& before : traffic_) {
      if (before.object.get() == object && dt > 0.0f) v.sideSpeed = (v.x - before.x) / dt;
    }
    seen.push_back(v);
  }
  traffic_ = std::move(seen);

  for (GameObject* edge : GameObject::FindGameObjectsWithTag("Road")) {
    auto* collider = edge->GetComponent<engine::Collider>();
    if (!collider || collider->isTrigger()) continue;
    const engine::Bounds b = collider->bounds();
    if (at.z < b.min().z || at.z > b.max().z) continue;
    // A surface under the bike is not an edge.
    if (b.min().x <= at.x && at.x <= b.max().x) continue;
    if (b.center.x < at.x)
      roadLeft_ = std::max(roadLeft_, b.max().x);
    else
      roadRight_ = std::min(roadRight_, b.min().x);
  }
  // Without edges in sight the rider keeps to a four-lane road's width.
  if (roadLeft_ < -1e8f) roadLeft_ = -7.0f;
  if (roadRight_ > 1e8f) roadRight_ = 7.0f;
}

float Autopilot::TimeToMeet(const BikeController& bike, float x, float speed) const {
  const engine::Vector3 at = bike.transform()->position();
  float soonest = kHorizon;
  for (const Vehicle& v : traffic_) {
    const float gap = (v.z - v.halfLength) - (at.z + kBikeHalfLength);
    const float rearGap = (at.z - kBikeHalfLength) - (v.z + v.halfLength);
    if (rearGap > 0.0f) continue;  // behind the bike
    // Its nose short of the bike's middle (one come up from behind, touching the tail): riding on
    // never meets it, and braking would have it shove the bike along while the bike holds it back.
    if (v.z + v.halfLength < at.z) continue;
    const float closing = speed - v.speed;
    // Alongside and faster: braking would only let it run into the bike. One that is ahead, nose
    // to tail (a vehicle the bike touched and now pushes along), is in the way all the same.
    if (gap <= 0.0f && closing < 0.0f && v.z - v.halfLength < at.z) continue;
    float t = 0.0f;
    if (gap > 0.0f) {
      if (closing <= 0.1f) continue;  // pulling away
      t = gap / closing;
      if (t >= soonest) continue;
    }
    // Where the vehicle will be across the road by then, and where it is now: both block the line.
    const float later = v.x + v.sideSpeed * std::min(t, 2.0f);
    const float reach = v.halfWidth + kBikeHalfWidth + SideRoom();
    if (std::fabs(x - v.x) < reach || std::fabs(x - later) < reach) soonest = std::min(soonest, t);
  }
  return soonest;
}

bool Autopilot::SideIsClear(const BikeController& bike, float fromX, float toX) const {
  const engine::Vector3 at = bike.transform()->position();
  const float lo = std::min(fromX, toX), hi = std::max(fromX, toX);
  const float crossing = (hi - lo) / kSideSpeed;
  for (const Vehicle& v : traffic_) {
    const float reach = v.halfWidth + kBikeHalfWidth + SideRoom() * 0.5f;
    if (v.x + reach <= lo || v.x - reach >= hi) continue;
    // Only what the bike draws level with while it crosses stands in the way.
    const float ahead = std::max(bike.currentSpeed - v.speed, 0.0f) * crossing + 2.0f;
    const float front = v.z - v.halfLength - (at.z + kBikeHalfLength);
    const float back = (at.z - kBikeHalfLength) - (v.z + v.halfLength);
    // Nose to its tail and no faster (a vehicle the bike touched, pushed along): the bike slides
    // out past the tail.
    if (front > -1.0f && bike.currentSpeed - v.speed < 1.0f) continue;
    if (front < ahead && back < 1.0f) return false;
  }
  return true;
}

float Autopilot::SideRoom() const { return cautious ? kCautiousSideRoom : kSideRoom; }

float Autopilot::NearPassBonus(const BikeController& bike, float x) const {
  if (cautious || bike.currentSpeed < kNearPassSpeed) return 0.0f;
  const engine::Vector3 at = bike.transform()->position();
  float bonus = 0.0f;
  for (const Vehicle& v : traffic_) {
    const float gap = v.z - v.halfLength - at.z;
    if (gap < 0.0f || gap > (bike.currentSpeed - v.speed) * 4.0f) continue;
    const float beside = std::fabs(x - v.x) - v.halfWidth - kBikeHalfWidth;
    if (beside > kSideRoom && beside < kNearPassGap) bonus += 12.0f;
  }
  return bonus;
}

void Autopilot::Plan(const BikeController& bike) {
  const float x = bike.transform()->position().x;
  const float left = roadLeft_ + kEdgeRoom, right = roadRight_ - kEdgeRoom;
  float bestScore = -1e9f, bestX = std::clamp(targetX_, left, right), bestTime = 0.0f;
  // Lines are judged at the speed the rider means to ride, so a vehicle it has slowed down behind
  // still stands in the way and a clear line past it wins.
  const float cruise = std::max(bike.currentSpeed, cruise_);
  for (float line = left; line <= right + 1e-3f; line += kLineStep) {
    if (!SideIsClear(bike, x, line)) continue;
    const float time = TimeToMeet(bike, line, cruise);
    // Lines near the middle keep ways open on both sides; the shoulders are where cars stand parked.
    const float score = time * 10.0f - std::fabs(line - x) * 0.6f - std::fabs(line - targetX_) * 0.3f -
                        std::fabs(line - (roadLeft_ + roadRight_) * 0.5f) * 0.8f + NearPassBonus(bike, line);
    if (score > bestScore) {
      bestScore = score;
      bestX = line;
      bestTime = time;
    }
  }
  targetX_ = bestX;

  // The brake costs seconds of throttle afterwards: only when no line round is open in time, or
  // when the way out is not reached before the vehicle ahead is (at the speed ridden now).
  bestTime = bestScore < -1e8f ? TimeToMeet(bike, x, bike.currentSpeed)  // walled in: hold the line
                               : TimeToMeet(bike, bestX, bike.currentSpeed);
  const float here = TimeToMeet(bike, x, bike.currentSpeed);
  const float brakeAt = cautious ? kCautiousBrakeAt : kBrakeAt;
  const float brakeUntil = cautious ? kCautiousBrakeUntil : kBrakeUntil;
  const bool boxedIn = here < brakeAt && (bestTime < brakeAt || here < kBrakeNow);
  if (boxedIn)
    braking_ = true;
  else if (here > brakeUntil || bestTime > brakeUntil)
    braking_ = false;
}

void Autopilot::Ride(const BikeController& bike) {
  const float now = Now();
  SetBrake(braking_);
  SetThrottle(!braking_);
  if (horn_ != braking_) input->Horn(horn_ = braking_);

  // Sideways: ask for a speed that shrinks near the chosen line, hold a button while short of it.
  const float x = bike.transform()->position().x;
  const float side = bike.rigid ? bike.rigid->velocity().x : 0.0f;
  const float wanted = std::clamp((targetX_ - x) * kSideGain, -kSideSpeed, kSideSpeed);
  const float short_ = wanted - side;
  // Within a few tenths of the line the asked-for speed is too small to press for: nudge on while
  // barely moving, or the bike settles beside the line, where the vehicle it passes may still be.
  const float off = targetX_ - x;
  if (std::fabs(off) < 0.15f && std::fabs(side) < 1.0f)
    Steer(0);
  else if (short_ > 0.7f || (off > 0.0f && side < 0.3f))
    Steer(1);
  else if (short_ < -0.7f || (off < 0.0f && side > -0.3f))
    Steer(-1);
  else
    Steer(0);

  // Now and then a wheelie on an empty stretch; down again before anything comes close.
  const bool clear = !cautious && TimeToMeet(bike, x, bike.currentSpeed) >= kWheelieClear && !braking_;
  if (bike.isWheelie && (now >= wheelieUntil_ || !clear)) {
    input->StartWheelie();
  } else if (!bike.isWheelie && clear && now >= nextWheelie_ && bike.currentSpeed > kNearPassSpeed) {
    input->StartWheelie();
    wheelieUntil_ = now + kWheelieHold;
    nextWheelie_ = now + kWheelieEvery;
  }
}

void Autopilot::Steer(int direction) {
  if (direction != steering_ && steering_ != 0) input->SteerUp();
  steering_ = direction;
  // A held button calls Steer every frame.
  if (direction != 0) input->Steer(static_cast<float>(direction) * steerButtonInput);
}

void Autopilot::SetThrottle(bool on) {
  // In automatic throttle the bike follows the brake by itself; the GAS button is there all the same.
  if (throttle_ != on) input->Throttle(throttle_ = on);
}

void Autopilot::SetBrake(bool on) {
  if (on != input->isBraking) input->Brake(on);
}

void Autopilot::LetGo() {
  Steer(0);
  SetThrottle(false);
  SetBrake(false);
  braking_ = false;
  if (horn_) input->Horn(horn_ = false);
}

void Autopilot::AfterCrash() {
  LetGo();
  const float now = Now();
  if (Shown(manager->SaveMeObj)) {
    if (offerSince_ < 0.0f) offerSince_ = now;
    if (!watched_ && now - offerSince_ >= kOfferRead) {
      watched_ = true;
      manager->SaveMeFun();
    } else if (watched_ && VideoOnScreen()) {
      // The video is being watched: the wait for the revive starts when it ends.
      offerSince_ = now - kOfferRead;
    } else if (watched_ && now - offerSince_ >= kOfferRead + kVideoWait) {
      // No video came (offline, or none loaded): decline and ride again.
      manager->SaveMeClose();
    }
    return;
  }
  if (finishSince_ < 0.0f) finishSince_ = now;
  if (now - finishSince_ >= kFinishRead) {
    finishSince_ = now + 1e6f;  // once
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
  }
}

}  // namespace ride
