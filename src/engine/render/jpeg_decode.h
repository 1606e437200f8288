#pragma once
// JPEG pictures through libjpeg-turbo: the house ad's picture comes from a server, and this decoder
// checks what it reads (the header-only one it replaces wrote past its tables on hostile files).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct JpegDecode {
  enum class Outcome { Decoded, Unreadable, TooLarge, Undecodable };
  Outcome outcome = Outcome::Unreadable;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom, when decoded
  std::string error;          // the decoder's reason, for Unreadable and Undecodable
};

// True when the bytes begin as a JPEG does.
bool LooksLikeJpeg(std::span<const uint8_t> bytes);

// Pictures wider or taller than `maxSide` are refused after the header, before any pixel is made.
JpegDecode DecodeJpeg(std::span<const uint8_t> bytes, int maxSide);

}  // namespace engine
