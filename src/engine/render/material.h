#pragma once
// How a surface looks. Materials are shared between renderers; renderers that share a mesh and a
// material are drawn together in one instanced draw call, each with its own colour tint.

#include <memory>

#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace engine {

struct Material {
  Color color{1.0f};
  // Added after lighting, so lamps and tail lights glow in the dark.
  Color emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
  // Surface finish (0..1): how much of the sun a part mirrors, and how sharply.
  float metallic = 0.0f;
  float roughness = 1.0f;
  std::shared_ptr<Texture> mainTexture;
  // Multiply by the mesh's vertex colours (how the procedural meshes are painted).
  bool vertexColors = true;
  // Multiply by the renderer's colour tint. Off for the parts that keep their colour whatever the
  // paint (glass, tyres, lamps), as a separate part of the mesh.
  bool tinted = true;
  // Ignore the lights: the colour is shown as it is (fog still applies).
  bool unlit = false;
  // Alpha-blended, drawn after the solid geometry from far to near (3D text, glass).
  bool transparent = false;
};

}  // namespace engine
