/*
 * Rotation, angle and interpolation helpers on top of glm, taking and returning degrees and using
 * radians only inside. Euler and ToEuler share one convention, turning about z first, then x, then
 * y, so a change to one needs its match in the other. Repeat carries PingPong and DeltaAngle, and
 * LerpAngle builds on the latter.
 */
#include "engine/core/math.h"

#include <cmath>

namespace engine {
namespace {

// Maps into 0 up to but not including 360: -90 gives 270, 725 gives 5.
float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // fmod of a tiny negative value can round up to exactly 360.
  return r >= 360.0f ? 0.0f : r;
}

}  // namespace

Quaternion Euler(float x, float y, float z) {
  return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

// The axis may have any length except zero, which cannot be normalized.
Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * Mathf::Deg2Rad, glm::normalize(axis));
}

Vector3 ToEuler(const Quaternion& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; with M = Ry Rx Rz: M(1,2) = -sin x, M(0,2)/M(2,2) give y, M(1,0)/M(1,1) give z.
  const float sx = Mathf::Clamp(-m[2][1], -1.0f, 1.0f);
  // Rounding can push the sine just past 1, where asin gives NaN, hence the clamp. The result lies
  // within -90 to 90, so the pitch returned is 0 to 90 or 270 to 360.
  float x = std::asin(sx);
  float y, z;
  // The limit is reached about a quarter of a degree from vertical.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: y and z turn about the same axis, so put it all in y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  if (glm::length(forward) < 1e-6f) return kIdentity;
  const Vector3 f = glm::normalize(forward);
  Vector3 r = glm::cross(up, f);
  // When `up` is parallel to forward their cross product vanishes; another axis, chosen not to be
  // parallel too, takes its place.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.9f ? Vec3::up : Vec3::right, f);
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  // Landing on the target within the last step prevents overshooting; a negative maxDelta moves
  // away from it.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// floor makes negative values wrap upwards: Repeat(-1, 3) is -1 + 3 = 2. The clamp catches
// rounding; length must be positive.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// Rises to length and falls back: for t = 5 and length 3, 3 - |5 - 3| = 1.
float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

// The short way round, above -180 and up to 180: from 350 to 10 is 20, from 10 to 350 is -20.
float Mathf::DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// The result is not wrapped: from 350 to 10 with t = 1 it is 370.
float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

bool Mathf::Approximately(float a, float b) {
  // The tolerance grows with the larger value, 0.001 at 1000, and does not drop below 0.000008, so
  // values near zero can still match.
  return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  const Vector3 d = target - current;
  const float len = glm::length(d);
  // The zero test guards the division when maxDelta is negative.
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  // Take the short way round.
  const Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
  // Blends the components and normalizes, which follows the same arc as Slerp but not at constant
  // speed.
  return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                   a.z + (bb.z - a.z) * t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence fabs; the result is 0 to 180. Capping at 1 keeps acos
  // from giving NaN.
  const float d = std::fmin(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

}  // namespace engine
