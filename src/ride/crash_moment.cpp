/*
 * Watches RideStats for a rise in the crash count and answers with Burst, which spawns sparks and
 * winds up the jolt. LateUpdate then ages both by the frame's time: MoveSparks moves, shrinks and
 * destroys the sparks, and the jolt swings the camera around rest_, the local rotation taken in
 * Start.
 */
#include "ride/crash_moment.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "ride/ride_stats.h"

namespace ride {

using engine::Vector3;

void CrashMoment::Start() {
  seenCrashes_ = RideStats::Get().crashes;
  rest_ = transform()->localRotation();
}

void CrashMoment::LateUpdate() {
  if (RideStats::Get().crashes > seenCrashes_) Burst();
  seenCrashes_ = RideStats::Get().crashes;
  const float dt = engine::Time::deltaTime();
  // Runs before the return below, so the sparks do not depend on a jolt still running.
  MoveSparks(dt);
  if (jolt_ <= 0.0f) return;
  joltTime_ += dt;
  // From 2.5 with dt 0.02 this takes off 0.25 and 0.0002. The small fixed part brings the jolt to
  // exactly zero, which the proportional part alone would only approach.
  jolt_ = std::max(0.0f, jolt_ - jolt_ * std::min(1.0f, joltDecay * dt) - 0.01f * dt);
  // A quick wobble about both axes, smaller each swing.
  const float yaw = jolt_ * std::sin(joltTime_ * 47.0f);
  const float pitch = jolt_ * 0.6f * std::sin(joltTime_ * 61.0f + 1.3f);
  transform()->SetLocalRotation(rest_ * engine::Euler(pitch, yaw, 0.0f));
  if (jolt_ <= 0.0f) transform()->SetLocalRotation(rest_);
}

void CrashMoment::Burst() {
  // Set before the checks, so the camera jolts even without a player or a spark mesh; a crash
  // during a jolt restarts it at full strength.
  jolt_ = joltDegrees;
  joltTime_ = 0.0f;
  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  if (!player || !sparkMesh) return;
  const Vector3 at = player->transform()->position() + Vector3(0.0f, 0.4f, 0.6f);
  // The lowest quality level keeps a few, for a slow machine.
  const int count = engine::QualitySettings::GetQualityLevel() == 0 ? sparks / 4 : sparks;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Spark");
    go->transform()->SetPosition(at);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = sparkMesh;
    if (sparkMaterial) renderer->SetMaterial(sparkMaterial);
    // Forward and up, fanned out sideways: the bike was moving down the road when it went down.
    const Vector3 direction(random_.Range(-1.0f, 1.0f), random_.Range(0.3f, 1.2f), random_.Range(0.2f, 1.4f));
    sparks_.push_back({go, direction * (sparkSpeed * random_.Range(0.5f, 1.0f)), 0.0f});
  }
}

void CrashMoment::MoveSparks(float dt) {
  constexpr float kGravity = 9.81f;
  for (auto it = sparks_.begin(); it != sparks_.end();) {
    Spark& spark = *it;
    spark.age += dt;
    if (!spark.object || spark.age >= sparkSeconds) {
      if (spark.object) engine::Destroy(spark.object.get());
      // erase hands back the next spark, so the loop must not advance again.
      it = sparks_.erase(it);
      continue;
    }
    spark.velocity.y -= kGravity * dt;
    engine::Transform* t = spark.object->transform();
    Vector3 p = t->position() + spark.velocity * dt;
    // They skip along the road rather than sink into it.
    if (p.y < 0.05f) {
      p.y = 0.05f;
      // A spark falling at 4 rises again at 1.4.
      spark.velocity.y = std::fabs(spark.velocity.y) * 0.35f;
    }
    t->SetPosition(p);
    // Above zero here, since older sparks were removed: at age 0.6 of 0.8 it is 0.25.
    const float size = 1.0f - spark.age / sparkSeconds;
    t->SetLocalScale({size, size, size});
    ++it;
  }
}

}  // namespace ride
