/*
 * Keeps one GL texture per live Texture, keyed by its address. Get creates or updates the copy on
 * demand, and Sweep frees those whose texture has expired. The cache holds only weak references,
 * so it does not keep a texture alive. Every call needs the GL context.
 */
#include "engine/render/gl/gl_texture_cache.h"

namespace engine {
namespace {

void SetFilter(bool smooth) {
  // No mipmaps are uploaded, and GL's default minifying filter would need them.
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

GLuint MakeTexture(int width, int height, const void* pixels, bool smooth) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  SetFilter(smooth);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return id;
}

}  // namespace

GlTextureCache::GlTextureCache() {
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white, false);
}

GlTextureCache::~GlTextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
  glDeleteTextures(1, &white_);
}

void GlTextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.texture.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& texture) {
  if (!texture) return white_;
  Entry& entry = entries_[texture.get()];
  // A new texture can get the address of a destroyed one before Sweep has run. The weak reference
  // tells them apart, and the old copy is dropped.
  if (entry.id && entry.texture.lock() != texture) {
    glDeleteTextures(1, &entry.id);
    entry = {};
  }
  // Taken before the first upload too, since that sends the whole picture and leaves no change
  // pending.
  const std::optional<TexelRect> changed = texture->TakeChangedArea();
  if (!entry.id) {
    entry.texture = texture;
    entry.smooth = texture->smooth;
    entry.id = MakeTexture(texture->width(), texture->height(), texture->pixels().data(), texture->smooth);
    return entry.id;
  }
  glBindTexture(GL_TEXTURE_2D, entry.id);
  if (entry.smooth != texture->smooth) {
    entry.smooth = texture->smooth;
    SetFilter(entry.smooth);
  }
  if (changed) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The source is the full picture, so GL must know its row width and where the area starts: at
    // width 256, area (10, 4) starts at texel 4 * 256 + 10 = 1034.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, texture->width());
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, changed->x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, changed->y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, changed->x, changed->y, changed->width, changed->height, GL_RGBA,
                    GL_UNSIGNED_BYTE, texture->pixels().data());
    // These settings are global and would skew the next upload.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  }
  return entry.id;
}

}  // namespace engine
