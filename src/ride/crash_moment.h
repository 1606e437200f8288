#pragma once
// A crash has a moment: sparks burst from where the bike went down, fly, fall and die out, and the
// camera jolts and settles. It follows the ride's crash count, so it needs no hook in the crash
// itself and leaves the crash's own rules (the freeze, the offer) as they are. The jolt turns the
// camera a little, decaying; its place stays the follow camera's and the speed shake's.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class GameObject;
}

namespace ride {

class CrashMoment : public engine::Component {
 public:
  // One spark: a small glowing shape, shared by all of them.
  std::shared_ptr<engine::Mesh> sparkMesh;
  std::shared_ptr<engine::Material> sparkMaterial;
  int sparks = 28;
  float sparkSeconds = 0.8f;
  float sparkSpeed = 9.0f;
  // The jolt: degrees at its start, and how fast it dies away (per second).
  float joltDegrees = 2.5f;
  float joltDecay = 5.0f;

  int sparksAlive() const { return static_cast<int>(sparks_.size()); }
  float jolt() const { return jolt_; }

  void Start() override;
  void LateUpdate() override;

 private:
  struct Spark {
    engine::Ref<engine::GameObject> object;
    engine::Vector3 velocity;
    float age = 0.0f;
  };
  void Burst();
  void MoveSparks(float dt);

  int seenCrashes_ = 0;
  std::vector<Spark> sparks_;
  float jolt_ = 0.0f;
  float joltTime_ = 0.0f;
  engine::Quaternion rest_;
  // Its own stream, so the sparks never change what a seeded ride's traffic does.
  engine::RandomSource random_{7u};
};

}  // namespace ride
