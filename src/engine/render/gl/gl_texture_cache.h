#pragma once
// GPU copies of textures, uploaded on first use, updated by the area that changed, and freed
// once the texture is gone. A 1 x 1 white texture stands in for "no texture".

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/render/texture.h"

namespace engine {

class GlTextureCache {
 public:
  GlTextureCache();
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // The GL name of the texture, brought up to date; the white texture for null.
  GLuint Get(const std::shared_ptr<Texture>& texture);
  void Sweep();

 private:
  struct Entry {
    std::weak_ptr<Texture> texture;
    GLuint id = 0;
    bool smooth = true;
  };

  GLuint white_ = 0;
  std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace engine
