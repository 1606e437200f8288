/*
 * Reads PNG and JPEG pictures into textures and writes pixels out as PNG. LoadImage reads a file
 * and passes its bytes to DecodeImage, which checks sizes before it decodes, flips the rows and
 * creates the texture. Pixels in memory are RGBA with the bottom row first, the opposite of both
 * file formats, so rows are turned around on the way in and on the way out. Failures are logged
 * here and reported as null or false.
 */
#include "engine/render/image_io.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/jpeg_decode.h"
#include "engine/store/atomic_file.h"

// The only place the stb image code is compiled; JPEGs go to libjpeg-turbo.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {
namespace {

// Swaps rows from the outside in, in place. With an odd height the middle row stays where it is,
// and heights of 0 or 1 do nothing.
void FlipRows(std::vector<uint8_t>& rgba, int width, int height) {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = rgba.data() + static_cast<size_t>(top) * row;
    uint8_t* b = rgba.data() + static_cast<size_t>(bottom) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.begin(), tmp.end(), b);
  }
}

// The PNG decoder makes room for a data chunk as long as its header says before it reads a byte of
// it, so a few bytes that claim a chunk of 2 GiB cost 2 GiB. True when every chunk up to the end
// marker lies inside the file (or the bytes are not a PNG, which the decoder refuses itself).
bool PngChunksFit(std::span<const uint8_t> bytes) {
  constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < sizeof kSignature || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
    return true;
  }
  for (size_t at = sizeof kSignature; at + 8 <= bytes.size();) {
    // The length is big-endian. Held in 64 bits, even the largest 32-bit value plus 4 cannot wrap
    // around and slip past the check below. The loop condition keeps at + 8 within the file, so
    // the subtraction there cannot go below zero.
    const uint64_t length =
        (uint64_t{bytes[at]} << 24) | (uint64_t{bytes[at + 1]} << 16) | (uint64_t{bytes[at + 2]} << 8) | bytes[at + 3];
    // The chunk's data and its checksum.
    if (length + 4 > bytes.size() - at - 8) return false;
    if (std::equal(bytes.begin() + at + 4, bytes.begin() + at + 8, "IEND")) return true;
    // Twelve bytes surround the data: length, type and checksum at four each. The header chunk
    // with its 13 data bytes moves the position from 8 to 33.
    at += 12 + length;
  }
  return true;
}

// Callback for the PNG writer, which may deliver the file in several pieces; context is the vector
// that collects them.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::shared_ptr<Texture> DecodeImage(std::span<const uint8_t> bytes, std::string_view what) {
  const std::string name(what);
  if (bytes.size() > kMaxImageFileBytes) {
    Log::Error("The picture " + name + " was refused: " + std::to_string(bytes.size()) + " bytes is over the limit");
    return nullptr;
  }
  const auto overLimit = [&](int width, int height) {
    Log::Error("The picture " + name + " was refused: " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels is over the limit");
  };
  if (LooksLikeJpeg(bytes)) {
    // The side limit goes into the decoder, so an oversized JPEG comes back as TooLarge along with
    // its dimensions.
    JpegDecode jpeg = DecodeJpeg(bytes, Texture::kMaxSide);
    if (jpeg.outcome == JpegDecode::Outcome::Unreadable) {
      Log::Error("The picture " + name + " could not be read: " + jpeg.error);
    } else if (jpeg.outcome == JpegDecode::Outcome::TooLarge) {
      overLimit(jpeg.width, jpeg.height);
    } else if (jpeg.outcome == JpegDecode::Outcome::Undecodable) {
      Log::Error("The picture " + name + " could not be decoded: " + jpeg.error);
    } else {
      FlipRows(jpeg.rgba, jpeg.width, jpeg.height);
      return Texture::Create(jpeg.width, jpeg.height, jpeg.rgba);
    }
    return nullptr;
  }
  if (!PngChunksFit(bytes)) {
    Log::Error("The picture " + name + " was refused: a chunk runs past the end of the file");
    return nullptr;
  }
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // Reads only the size from the header, so the limit is checked before room for the pixels is
  // allocated.
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    Log::Error("The picture " + name + " could not be read: " + stbi_failure_reason());
    return nullptr;
  }
  if (width > Texture::kMaxSide || height > Texture::kMaxSide) {
    overLimit(width, height);
    return nullptr;
  }
  // The 4 asks for RGBA whatever the file holds, so the buffer has width * height * 4 bytes. The
  // variable channels still gets the file's own count.
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  if (!decoded) {
    Log::Error("The picture " + name + " could not be decoded: " + stbi_failure_reason());
    return nullptr;
  }
  std::vector<uint8_t> rgba(decoded, decoded + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(decoded);
  FlipRows(rgba, width, height);
  return Texture::Create(width, height, rgba);
}

std::shared_ptr<Texture> LoadImage(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // Refuses a large file before reading it. If the size cannot be found, reading goes ahead, and
  // ReadWholeFile gets the same limit.
  if (!ec && size > kMaxImageFileBytes) {
    Log::Error("The picture " + file.string() + " was refused: " + std::to_string(size) + " bytes is over the limit");
    return nullptr;
  }
  std::string bytes;
  std::string error;
  if (!ReadWholeFile(file, bytes, kMaxImageFileBytes, &error)) {
    Log::Error("The picture " + file.string() + " could not be opened: " + error);
    return nullptr;
  }
  return DecodeImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), file.string());
}

// Expects tightly packed RGBA with the bottom row first. The exact size check keeps the encoder
// from reading outside the span.
bool WritePng(const std::filesystem::path& file, int width, int height, std::span<const uint8_t> rgba) {
  if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("No PNG was written to " + file.string() + ": the picture has no pixels or the wrong size");
    return false;
  }
  std::vector<uint8_t> png;
  // Starting at the last row with a negative stride turns the bottom-up rows into PNG's top-down.
  const int stride = width * 4;
  // For a 2 x 3 picture the stride is 8, so the encoder starts at byte 16 and goes on to 8 and 0.
  const uint8_t* lastRow = rgba.data() + static_cast<size_t>(height - 1) * static_cast<size_t>(stride);
  if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, lastRow, -stride)) {
    Log::Error("No PNG was written to " + file.string() + ": encoding failed");
    return false;
  }
  // Written beside the target and renamed once complete, so a failed write leaves an existing
  // picture as it was.
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Pushes out buffered bytes so that a write error shows in the check below, which also catches
    // a file that did not open.
    out.flush();
    if (!out) {
      Log::Error("No PNG was written to " + file.string() + ": the file could not be written");
      std::error_code ignored;
      std::filesystem::remove(tmp, ignored);
      return false;
    }
  }
  std::error_code ec;
  // Runs after the block above has closed the stream, since some systems refuse to rename an open
  // file.
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    Log::Error("No PNG was written to " + file.string() + ": " + ec.message());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace engine
