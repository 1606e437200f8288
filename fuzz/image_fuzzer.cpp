// The house ad's picture as the content server (or anyone on the way) may send it.

#include <span>

#include "engine/render/image_io.h"
#include "engine/render/texture.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::shared_ptr<engine::Texture> texture = engine::DecodeImage(std::span(data, size), "fuzz input");
  // A refused input is a normal outcome and ends the run here; the checks below need a texture.
  if (!texture) return 0;
  fuzz::Require(texture->width() >= 1 && texture->width() <= engine::Texture::kMaxSide, "a picture's width is sane");
  fuzz::Require(texture->height() >= 1 && texture->height() <= engine::Texture::kMaxSide, "a picture's height is sane");
  // The cast comes first so the whole product is computed in size_t; a 3 by 2 picture must hold 24
  // bytes.
  fuzz::Require(texture->pixels().size() == static_cast<size_t>(texture->width()) * texture->height() * 4,
                "a picture has four bytes a pixel");
  return 0;
}
