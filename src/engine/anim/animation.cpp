/*
 * Connects named clips on an object to the mixer that times and blends them. Calls made by name
 * resolve a state here and pass it on; the pose itself changes in LateUpdate, or not at all while
 * nothing is playing.
 */
#include "engine/anim/animation.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name) {
  mixer_.Add(name, std::move(clip));
}

AnimationState* Animation::Lookup(std::string_view name) {
  if (AnimationState* s = mixer_.Find(name)) return s;
  Log::Error("Animation: '" + gameObject()->name + "' has no clip named '" + std::string(name) + "'");
  return nullptr;
}

AnimationState& Animation::operator[](std::string_view name) {
  if (AnimationState* s = mixer_.Find(name)) return *s;
  // insert reports true only for a name not seen before, which keeps a lookup repeated every frame
  // from flooding the log.
  if (reportedUnknown_.insert(std::string(name)).second) Lookup(name);
  if (!standIn_) standIn_ = std::make_unique<AnimationState>("", std::make_shared<AnimationClip>());
  return *standIn_;
}

bool Animation::Play(std::string_view name) {
  AnimationState* s = Lookup(name);
  if (s) mixer_.Play(*s);
  return s != nullptr;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
  AnimationState* s = Lookup(name);
  if (s) mixer_.CrossFade(*s, fadeLength, *transform());
  return s != nullptr;
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = Lookup(name)) mixer_.Stop(*s);
}

// Stays true while a state fades out, and turns false once the mixer rests it. Unknown names are
// not logged here.
bool Animation::IsPlaying(std::string_view name) const {
  const AnimationState* s = mixer_.Find(name);
  return s && s->enabled;
}

void Animation::LateUpdate() { mixer_.Update(Time::deltaTime(), *transform()); }

}  // namespace engine
