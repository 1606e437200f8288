#pragma once
// Pictures in and out: PNG (stb) and JPEG (libjpeg-turbo) decoding into textures, PNG writing for
// screenshots.
//
// Decoding refuses what could exhaust memory before it allocates: files over kMaxImageFileBytes
// and pictures whose header claims a side over Texture::kMaxSide. A refused or broken picture gives
// no texture and one error line.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {

inline constexpr size_t kMaxImageFileBytes = 16u << 20;

// `what` names the picture in the error line (a file name, a download's address).
std::shared_ptr<Texture> DecodeImage(std::span<const uint8_t> bytes, std::string_view what);
std::shared_ptr<Texture> LoadImage(const std::filesystem::path& file);

// Writes RGBA8 pixels whose rows run bottom to top as a PNG, through a temporary file renamed over
// the target so a reader never sees half a picture. False (and one error line) on failure.
bool WritePng(const std::filesystem::path& file, int width, int height, std::span<const uint8_t> rgba);

}  // namespace engine
