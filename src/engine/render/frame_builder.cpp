/*
 * Turns the scene's cameras, lights and renderers into a RenderFrame of draw batches. For each
 * camera, BuildPass sets up view and fog, picks the pass's lights, culls renderers against the
 * frustum, then writes opaque batches, transparent batches and contact shadows in that order. All
 * passes append to the one frame.instances list, and batches refer to it by offset, so entries
 * must not be moved once written. The member lists are scratch space that is cleared and refilled
 * for each pass.
 */
#include "engine/render/frame_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

Vector3 Rgb(const Color& c, float intensity) { return Vector3(c) * std::max(intensity, 0.0f); }

// A blob a little larger than the footprint looks like soft light around the object.
constexpr float kShadowSpread = 1.5f;
// Lifted off the ground so it never fights with the road surface.
constexpr float kShadowLift = 0.03f;

}  // namespace

void FrameBuilder::Build(const std::vector<Camera*>& cameras, const std::vector<Light*>& lights,
                         const std::vector<MeshRenderer*>& renderers, const QualityLevel& quality,
                         const RenderSettings& settings, RenderFrame& frame, RenderStats& stats) {
  // Cleared once per frame, not per camera, because the offsets of earlier passes must stay valid
  // while later ones are built.
  frame.instances.clear();
  // Passes are reused, not rebuilt, so their lists keep their storage from frame to frame.
  frame.cameras.resize(cameras.size());
  frame.contactShadowStrength = Mathf::Clamp01(settings.contactShadowStrength);
  stats = {};
  for (size_t i = 0; i < cameras.size(); ++i) {
    CameraPass& pass = frame.cameras[i];
    // The lists are moved out before the reset and back after it. The reset itself is needed
    // because BuildPass sets fog distances and sun only when there are any, and last frame's
    // values would otherwise remain.
    auto passLights = std::move(pass.lights);
    auto opaque = std::move(pass.opaque);
    auto transparent = std::move(pass.transparent);
    pass = CameraPass{};
    pass.lights = std::move(passLights);
    pass.opaque = std::move(opaque);
    pass.transparent = std::move(transparent);
    pass.lights.clear();
    pass.opaque.clear();
    pass.transparent.clear();
    BuildPass(*cameras[i], pass, lights, renderers, quality, settings, frame, stats);
  }
}

void FrameBuilder::BuildPass(Camera& camera, CameraPass& pass, const std::vector<Light*>& lights,
                             const std::vector<MeshRenderer*>& renderers, const QualityLevel& quality,
                             const RenderSettings& settings, RenderFrame& frame, RenderStats& stats) {
  const float farPlane = camera.farClipPlane * quality.drawDistance;
  pass.view = camera.worldToCameraMatrix();
  pass.projection = camera.ProjectionWithFar(farPlane);
  pass.position = camera.transform()->position();
  pass.clear = camera.clearFlags;
  pass.background = camera.backgroundColor;
  pass.skyTop = camera.skyTopColor;
  pass.skyBottom = camera.skyBottomColor;
  pass.ambient = Vector3(settings.ambientLight);

  // Requiring a positive end distance also protects the division by it below.
  pass.fog = settings.fog && quality.fog && settings.fogEndDistance > 0.0f;
  if (pass.fog) {
    pass.fogColor = Vector3(settings.fogColor);
    pass.fogEnd = std::min(settings.fogEndDistance, farPlane);
    // When the far plane cuts the fog short, the start shrinks in the same proportion. Fog from
    // 100 to 400 with the far plane at 200 ends at 200 and starts at 100 * 200 / 400 = 50.
    pass.fogStart = std::min(settings.fogStartDistance, pass.fogEnd) * (pass.fogEnd / settings.fogEndDistance);
  }

  // Built from the shortened projection, so the quality's draw distance also culls renderers and
  // lights.
  const Frustum frustum(pass.projection * pass.view);
  const int lightsPerDraw = std::clamp(quality.pixelLightCount, 0, kMaxLightsPerDraw);
  // A quality without per-draw lights gets an empty pass list, but the sun is still chosen. This
  // must run before the renderer loop, since LightsFor picks from pass.lights.
  ChooseLights(lights, frustum, lightsPerDraw > 0 ? kMaxPassLights : 0, pass);

  visible_.clear();
  opaque_.clear();
  transparent_.clear();
  for (MeshRenderer* r : renderers) {
    const Mesh* mesh = r->mesh.get();
    if (!mesh || mesh->indices.empty()) continue;
    const Matrix4x4 model = r->transform()->localToWorldMatrix();
    const Bounds bounds = TransformBounds(mesh->bounds(), model);
    if (!frustum.Intersects(bounds)) {
      ++stats.culled;
      continue;
    }
    // Items store this index rather than a pointer, because visible_ may reallocate as it grows.
    const auto index = static_cast<uint32_t>(visible_.size());
    const DrawLights drawLights = LightsFor(bounds, pass, lightsPerDraw);
    visible_.push_back({r, model, bounds, drawLights});
    // Chosen lights are packed at the front, so the position of the first kNoLight is their
    // number.
    const int lit = static_cast<int>(std::find(drawLights.begin(), drawLights.end(), kNoLight) - drawLights.begin());
    const float distance = glm::length(bounds.center - pass.position);
    for (int part = 0; part < mesh->subMeshCount(); ++part) {
      const SubMesh sub = mesh->subMesh(part);
      if (sub.indexCount == 0) continue;
      // The address is kept in the item and used after this loop, so MaterialFor must return a
      // reference that outlives the call.
      const Material& material = r->MaterialFor(part);
      (material.transparent ? transparent_ : opaque_).push_back({mesh, part, &material, index, distance});
      stats.triangles += static_cast<int>(sub.indexCount / 3);
      stats.instanceLights += lit;
      ++stats.instances;
    }
  }

  // Sorting by address has no meaning as a drawing order; it only brings equal material, mesh and
  // submesh together so that the next loop can merge them into one batch.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.subMesh < b.subMesh;
  });
  nearest_.clear();
  for (const Item& item : opaque_) {
    DrawBatch* last = pass.opaque.empty() ? nullptr : &pass.opaque.back();
    if (!last || last->mesh.get() != item.mesh || last->subMesh != item.subMesh || last->material != item.material) {
      const Visible& v = visible_[item.renderer];
      pass.opaque.push_back(
          {v.renderer->mesh, item.subMesh, item.material, static_cast<uint32_t>(frame.instances.size()), 0});
      // Fetched again because push_back may have moved the batches.
      last = &pass.opaque.back();
      nearest_.push_back({item.distance, static_cast<uint32_t>(pass.opaque.size() - 1)});
    }
    // nearest_ runs parallel to pass.opaque here, so its back belongs to the current batch and
    // ends up with the distance of that batch's closest instance.
    nearest_.back().distance = std::min(nearest_.back().distance, item.distance);
    const Visible& v = visible_[item.renderer];
    frame.instances.push_back({v.model, v.renderer->color, v.lights});
    ++last->instanceCount;
  }
  // Nearest batch first, so the depth test turns away what lies behind before it is shaded: a
  // software rasteriser pays for every fragment it does not reject.
  std::stable_sort(nearest_.begin(), nearest_.end(),
                   [](const NearBatch& a, const NearBatch& b) { return a.distance < b.distance; });
  sorted_.clear();
  // Only the batches change order. Their instances stay in place, since each batch carries its own
  // offset and count.
  for (const NearBatch& n : nearest_) sorted_.push_back(std::move(pass.opaque[n.batch]));
  pass.opaque.swap(sorted_);

  // Blending needs the farthest surface drawn first. That order can interleave meshes and
  // materials, so each item becomes a batch of one instance.
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const Item& a, const Item& b) { return a.distance > b.distance; });
  for (const Item& item : transparent_) {
    const Visible& v = visible_[item.renderer];
    pass.transparent.push_back(
        {v.renderer->mesh, item.subMesh, item.material, static_cast<uint32_t>(frame.instances.size()), 1});
    frame.instances.push_back({v.model, v.renderer->color, v.lights});
  }

  // Shadows go in last and without a break, so an offset and a count describe them all.
  pass.firstShadow = static_cast<uint32_t>(frame.instances.size());
  if (quality.contactShadows) {
    for (const Visible& v : visible_) {
      if (v.renderer->castsContactShadow) AddShadow(v, frame);
    }
  }
  pass.shadowCount = static_cast<uint32_t>(frame.instances.size()) - pass.firstShadow;
  stats.batches += static_cast<int>(pass.opaque.size() + pass.transparent.size());
  stats.shadows += static_cast<int>(pass.shadowCount);
}

void FrameBuilder::ChooseLights(const std::vector<Light*>& lights, const Frustum& frustum, int maxLights,
                                CameraPass& pass) {
  const Light* sun = nullptr;
  nearLights_.clear();
  for (const Light* light : lights) {
    if (light->type == LightType::Directional) {
      // The strongest directional light becomes the sun; on a tie the earlier one stays.
      if (!sun || light->intensity > sun->intensity) sun = light;
      continue;
    }
    const Vector3 p = light->transform()->position();
    if (light->intensity <= 0.0f || light->range <= 0.0f || !frustum.Intersects(p, light->range)) continue;
    // Ranked by how near the light's reach comes to the camera, not its centre: a light 30 away
    // with range 25 scores 5 and beats one 10 away with range 2, which scores 8. The score is
    // negative when the camera is inside the range.
    nearLights_.push_back({glm::length(p - pass.position) - light->range, light});
  }
  if (sun) {
    pass.sunDirection = -sun->transform()->forward();
    pass.sunColor = Rgb(sun->color, sun->intensity);
  }
  const auto count = static_cast<std::ptrdiff_t>(std::min(nearLights_.size(), static_cast<size_t>(maxLights)));
  std::partial_sort(nearLights_.begin(), nearLights_.begin() + count, nearLights_.end(),
                    [](const NearLight& a, const NearLight& b) { return a.distance < b.distance; });
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    const Light& light = *nearLights_[static_cast<size_t>(i)].light;
    PointLightData data;
    data.position = light.transform()->position();
    data.range = light.range;
    data.color = Rgb(light.color, light.intensity);
    if (light.type == LightType::Spot) {
      // An angle of 60 degrees gives a half angle of 30, with the inner cone at 24. The inner
      // cosine is therefore the larger of the two.
      const float half = Mathf::Clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
      data.direction = light.transform()->forward();
      data.cosOuter = std::cos(half);
      data.cosInner = std::cos(half * 0.8f);
    }
    pass.lights.push_back(data);
  }
}

// Returns indices into pass.lights, nearest first. maxLights must not exceed kMaxLightsPerDraw,
// the size of the local array; BuildPass clamps it. Indices are stored in a byte, so the pass list
// has to stay short enough for that.
DrawLights FrameBuilder::LightsFor(const Bounds& bounds, const CameraPass& pass, int maxLights) {
  DrawLights chosen = kUnlit;
  float distance[kMaxLightsPerDraw];
  int count = 0;
  const Vector3 lo = bounds.min(), hi = bounds.max();
  for (size_t i = 0; i < pass.lights.size() && maxLights > 0; ++i) {
    const PointLightData& light = pass.lights[i];
    // Squared distance from the light to the box: a light whose range ends before the box adds
    // nothing to it, however bright.
    const Vector3 gap = glm::max(glm::max(lo - light.position, light.position - hi), Vector3(0.0f));
    const float d = glm::dot(gap, gap);
    if (d >= light.range * light.range) continue;
    // Insertion into the short list, nearest first; the farthest drops off a full list.
    int at = std::min(count, maxLights - 1);
    if (count == maxLights && d >= distance[at]) continue;
    // With a limit of 2 and distances 4 and 9 held, a light at 1 starts at slot 1, shifts the 4
    // over the 9 and lands in slot 0, leaving 1 and 4.
    while (at > 0 && distance[at - 1] > d) {
      distance[at] = distance[at - 1];
      chosen[static_cast<size_t>(at)] = chosen[static_cast<size_t>(at - 1)];
      --at;
    }
    distance[at] = d;
    chosen[static_cast<size_t>(at)] = static_cast<uint8_t>(i);
    count = std::min(count + 1, maxLights);
  }
  return chosen;
}

// Places a flat patch under the object, turned by its heading only, so pitch and roll do not tilt
// it. It uses the mesh's own bounds times scale, because the world box in v.bounds grows as the
// object turns. A 2 by 4 footprint gives a 3 by 6 patch.
void FrameBuilder::AddShadow(const Visible& v, RenderFrame& frame) {
  const Transform* t = v.renderer->transform();
  const Vector3 scale = glm::abs(t->lossyScale());
  const Vector3 local = v.renderer->mesh->bounds().size * scale;
  Vector3 forward = t->forward();
  forward.y = 0.0f;
  // An object facing straight up or down has no heading, so yaw falls back to 0; facing +x gives
  // 90 degrees.
  const float yaw = glm::length(forward) > 1e-4f ? std::atan2(forward.x, forward.z) : 0.0f;
  const Vector3 ground(v.bounds.center.x, v.bounds.min().y + kShadowLift, v.bounds.center.z);
  const Matrix4x4 model = glm::translate(Matrix4x4(1.0f), ground) *
                          glm::mat4_cast(AngleAxis(yaw * Mathf::Rad2Deg, Vec3::up)) *
                          glm::scale(Matrix4x4(1.0f), Vector3(local.x, 1.0f, local.z) * kShadowSpread);
  frame.instances.push_back({model, Color(1.0f)});
}

}  // namespace engine
