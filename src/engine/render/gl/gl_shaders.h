/*
 * Holds the GLSL sources of the four programs: scene, contact shadow, sky and interface. In each
 * pair the vertex shader hands its values to the fragment shader through the v_ variables, whose
 * names and types must agree on both sides. The u_ names are looked up as strings by the backend,
 * and the attribute locations are fixed numbers that the vertex arrays repeat, so a change to
 * either has to be made in both places. Each string opens with its version line because GLSL
 * allows only blanks and comments before it.
 */
#pragma once
// The renderer's shaders, written once for OpenGL ES 3.0 and desktop GL 3.3 (see gl_program.h).

#include "engine/render/render_frame.h"

namespace engine::shaders {

// Sizes the light arrays that the backend fills for a pass. The fragment shader has its own copy
// of the number, so the two must change together.
inline constexpr int kMaxLights = kMaxPassLights;
// The scene shader spells both out.
static_assert(kMaxPassLights == 16 && kMaxLightsPerDraw == 4);

// Lit meshes, instanced: per-instance model matrix (locations 4-7), colour tint (8) and the
// indices of the pass's lights that reach the instance (9, nearest first, 255 ends them).
inline constexpr const char* kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec4 a_tint;
layout(location = 9) in uvec4 a_lights;
uniform mat4 u_viewProjection;
uniform float u_vertexColors;
uniform float u_tinted;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
flat out uvec4 v_lights;
void main() {
  v_lights = a_lights;
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  mat3 m = mat3(model);
  // The inverse transpose of rotation * scale, without inverting: divide by the squared scale.
  vec3 inverseScale2 = vec3(1.0 / dot(m[0], m[0]), 1.0 / dot(m[1], m[1]), 1.0 / dot(m[2], m[2]));
  v_normal = m * (a_normal * inverseScale2);
  v_world = world.xyz;
  v_color = mix(vec4(1.0), a_color, u_vertexColors) * mix(vec4(1.0), a_tint, u_tinted);
  v_uv = a_uv;
  gl_Position = u_viewProjection * world;
}
)";

// A light fades with (1 - d²/range²)², which reaches zero exactly at its range: with range 10 and
// distance 5 that is 0.75² = 0.5625. No cosine lies below -1, so an outer value under -1 can mark
// a point light. The highlight narrows as gloss rises: roughness 0.5 gives the exponent 4 + 96 *
// 0.25 = 28, scaled by 0.5. Emission is added after the lighting, so it glows in the dark, but
// before the fog, so distance still hides it. Alpha comes from colour and texture alone.
inline constexpr const char* kSceneFragment = R"(#version 300 es
precision highp float;
const int MAX_LIGHTS = 16;
const int LIGHTS_PER_DRAW = 4;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
flat in uvec4 v_lights;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform vec2 u_finish;  // metallic, roughness
uniform bool u_unlit;
uniform bool u_textured;
uniform sampler2D u_texture;
uniform vec3 u_ambient;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec4 u_lightPosition[MAX_LIGHTS];  // xyz, range
uniform vec4 u_lightColor[MAX_LIGHTS];     // rgb, cosine of the inner cone
uniform vec4 u_lightSpot[MAX_LIGHTS];      // direction, cosine of the outer cone (< -1: point light)
uniform vec3 u_cameraPosition;
uniform bool u_fog;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;  // start, 1 / (end - start)
out vec4 fragColor;
void main() {
  vec4 albedo = u_color * v_color;
  if (u_textured) albedo *= texture(u_texture, v_uv);
  vec3 rgb = albedo.rgb;
  if (!u_unlit) {
    vec3 n = normalize(v_normal);
    vec3 light = u_ambient + u_sunColor * max(dot(n, u_sunDirection), 0.0);
    for (int k = 0; k < LIGHTS_PER_DRAW; ++k) {
      if (v_lights[k] >= 255u) break;
      int i = int(v_lights[k]);
      vec3 toLight = u_lightPosition[i].xyz - v_world;
      float d = length(toLight);
      vec3 l = toLight / max(d, 1e-4);
      float r = clamp(1.0 - d * d / (u_lightPosition[i].w * u_lightPosition[i].w), 0.0, 1.0);
      float cone = u_lightSpot[i].w < -1.0 ? 1.0
                 : smoothstep(u_lightSpot[i].w, u_lightColor[i].w, dot(-l, u_lightSpot[i].xyz));
      light += u_lightColor[i].rgb * (max(dot(n, l), 0.0) * r * r * cone);
    }
    rgb *= light;
    // The sun's highlight on paint and chrome; fully rough surfaces (most of the world) skip it.
    float gloss = 1.0 - u_finish.y;
    if (gloss > 0.0) {
      vec3 h = normalize(u_sunDirection + normalize(u_cameraPosition - v_world));
      float highlight = pow(max(dot(n, h), 0.0), 4.0 + 96.0 * gloss * gloss) * gloss;
      rgb = rgb * (1.0 - 0.5 * u_finish.x) + u_sunColor * highlight * mix(vec3(0.25), albedo.rgb, u_finish.x);
    }
  }
  rgb += u_emission;
  if (u_fog) {
    float f = clamp((length(v_world - u_cameraPosition) - u_fogRange.x) * u_fogRange.y, 0.0, 1.0);
    rgb = mix(rgb, u_fogColor, f);
  }
  fragColor = vec4(rgb, albedo.a);
}
)";

// Contact shadows: a unit quad on the ground per instance, dark in the middle, soft at the rim.
inline constexpr const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
uniform mat4 u_viewProjection;
out vec2 v_local;
out vec3 v_world;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_corner.x, 0.0, a_corner.y, 1.0);
  v_local = a_corner * 2.0;
  v_world = world.xyz;
  gl_Position = u_viewProjection * world;
}
)";

// v_local runs from -1 to 1 across the quad. Up to 0.5 from the centre on both axes the blob has
// full strength; at (0.75, 0) d is 0.25 / 0.5 = 0.5, which gives half strength, and from d = 1 on
// it is clear, so the quad's corners never show. Fog lowers the alpha instead of mixing in its
// colour, because the ground underneath has already been fogged.
inline constexpr const char* kShadowFragment = R"(#version 300 es
precision highp float;
in vec2 v_local;
in vec3 v_world;
uniform float u_strength;
uniform vec3 u_cameraPosition;
uniform bool u_fog;
uniform vec2 u_fogRange;
out vec4 fragColor;
void main() {
  const float core = 0.5;
  float d = length(max(abs(v_local) - vec2(core), 0.0)) / (1.0 - core);
  float a = u_strength * (1.0 - smoothstep(0.0, 1.0, d));
  if (u_fog) a *= 1.0 - clamp((length(v_world - u_cameraPosition) - u_fogRange.x) * u_fogRange.y, 0.0, 1.0);
  fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// The sky: one triangle over the whole view at the far plane, drawn after the solid geometry so
// only the pixels nothing covers are shaded; coloured by how far each looks above the horizon.
inline constexpr const char* kSkyVertex = R"(#version 300 es
out vec2 v_ndc;
void main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_ndc = corner;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 v_ndc;
uniform mat4 u_clipToDirection;  // inverse of projection * rotation-only view
uniform vec3 u_top;
uniform vec3 u_bottom;
out vec4 fragColor;
void main() {
  vec4 p = u_clipToDirection * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(p.xyz / p.w);
  float t = sqrt(clamp(dir.y, 0.0, 1.0));
  fragColor = vec4(mix(u_bottom, u_top, t), 1.0);
}
)";

// 2D quads in pixels; rounded corners from the distance to a rounded box, one pixel of blending.
inline constexpr const char* kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;  // pixels from the rectangle's centre
layout(location = 4) in vec3 a_box;    // half width, half height, corner radius
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec3 v_box;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_local;
  v_box = a_box;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// d is the distance to the rounded outline in pixels, negative inside. For a box with half size 50
// x 20 and radius 8, the point (50, 0) gives q = (8, -12) and d = 0, so coverage is 0.5, while the
// corner (50, 20) gives d of about 3.3 and coverage 0. A radius of 0 skips this, and the quad's
// own edges bound the shape. Coverage scales only alpha, so the colour is not premultiplied.
inline constexpr const char* kOverlayFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec3 v_box;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() {
  float coverage = 1.0;
  if (v_box.z > 0.0) {
    vec2 q = abs(v_local) - v_box.xy + v_box.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_box.z;
    coverage = clamp(0.5 - d, 0.0, 1.0);
  }
  vec4 c = v_color * texture(u_texture, v_uv);
  fragColor = vec4(c.rgb, c.a * coverage);
}
)";

}  // namespace engine::shaders
