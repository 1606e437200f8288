// WAV images for AudioClip. Every size in the file is checked against the bytes really present
// before it is used, so a damaged or hostile file costs one error line and nothing more.

#include <array>
#include <bit>
#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
// Marks a format chunk whose real encoding sits in its sub-format GUID, which ReadFormat reads
// from offset 24.
constexpr std::uint16_t kExtensible = 0xFFFE;
// The tail every extensible sub-format GUID shares after its two-byte format tag.
constexpr std::array<std::uint8_t, 14> kGuidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian, with no bounds check: the caller must know that at + 1 lies inside b. Bytes 0x44
// 0xAC give 0xAC44, which is 44100.
std::uint16_t U16(Bytes b, size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
std::uint32_t U32(Bytes b, size_t at) {
  // Each byte is widened before its shift; a plain byte promotes to int, where a top byte of 0x80
  // or more shifted by 24 would not fit.
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
bool HasTag(Bytes b, size_t at, const char* tag) {
  for (size_t i = 0; i < 4; ++i) {
    if (b[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
  }
  return true;
}
// The chunk's tag as text for a log line, without letting stray bytes into the log.
std::string TagText(Bytes b, size_t at) {
  std::string out;
  for (size_t i = 0; i < 4; ++i) {
    const char c = static_cast<char>(b[at + i]);
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned they fail the second.
    out += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return out;
}

struct Format {
  std::uint16_t encoding = 0;  // kPcm or kFloat once validated
  int channels = 0;
  int frequency = 0;
  int blockAlign = 0;
};

// Empty when the format chunk describes something we can play; otherwise why not.
std::string ReadFormat(Bytes chunk, Format& out) {
  if (chunk.size() < 16) return "the format chunk is too short";
  std::uint16_t encoding = U16(chunk, 0);
  if (encoding == kExtensible) {
    // 16 fixed bytes, a 2-byte extension size and 22 bytes of extension make 40, so the GUID at 24
    // to 39 can be read.
    if (chunk.size() < 40 || U16(chunk, 16) < 22) return "the extensible format chunk is too short";
    encoding = U16(chunk, 24);
    for (size_t i = 0; i < kGuidTail.size(); ++i) {
      if (chunk[26 + i] != kGuidTail[i]) return "the extensible sub-format is unknown";
    }
  }
  const std::uint16_t channels = U16(chunk, 2);
  const std::uint32_t rate = U32(chunk, 4);
  const std::uint32_t byteRate = U32(chunk, 8);
  const std::uint16_t blockAlign = U16(chunk, 12);
  const std::uint16_t bits = U16(chunk, 14);
  if (encoding != kPcm && encoding != kFloat) return "format " + std::to_string(encoding) + " is not PCM or float";
  if (channels != 1 && channels != 2) return std::to_string(channels) + " channels (only mono and stereo play)";
  if (rate < static_cast<std::uint32_t>(AudioClip::kMinFrequency) ||
      rate > static_cast<std::uint32_t>(AudioClip::kMaxFrequency))
    return "sample rate " + std::to_string(rate) + " is out of range";
  const std::uint16_t wantBits = encoding == kPcm ? 16 : 32;
  if (bits != wantBits) return std::to_string(bits) + " bits per sample (need " + std::to_string(wantBits) + ")";
  // Bytes per frame: 16-bit stereo needs 2 * 16 / 8 = 4, and at 44100 Hz a byte rate of 176400.
  if (blockAlign != channels * bits / 8) return "block align " + std::to_string(blockAlign) + " does not match";
  if (byteRate != rate * blockAlign) return "byte rate " + std::to_string(byteRate) + " does not match";
  // Written only once the checks above have passed, so a refused chunk leaves out untouched.
  out = Format{encoding, channels, static_cast<int>(rate), blockAlign};
  return {};
}

// Samples stay in file order, so stereo remains interleaved. FromWav has already checked that data
// holds whole frames, so the division drops nothing.
std::vector<float> Decode(Bytes data, const Format& format) {
  const size_t bytesPerSample = format.encoding == kPcm ? 2 : 4;
  std::vector<float> samples(data.size() / bytesPerSample);
  for (size_t i = 0; i < samples.size(); ++i) {
    const size_t at = i * bytesPerSample;
    // The cast to int16 restores the sign: 0x8000 becomes -32768 and so -1.0, while 0x7FFF gives
    // just under 1.0.
    samples[i] = format.encoding == kPcm ? static_cast<float>(static_cast<std::int16_t>(U16(data, at))) / 32768.0f
                                         : std::bit_cast<float>(U32(data, at));
  }
  return samples;
}

}  // namespace

// Walks the chunks once, keeping the format and a view of the data, and decodes only after both
// have passed their checks. A failed check logs one line and returns null.
std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const std::uint8_t> bytes) {
  auto fail = [&name](const std::string& why) -> std::shared_ptr<AudioClip> {
    Log::Error("WAV '" + name + "' was not read: " + why);
    return nullptr;
  };
  if (bytes.size() < 12 || !HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "WAVE")) return fail("not a RIFF/WAVE file");
  // 64-bit sums so that no declared size, however large, can wrap around.
  const std::uint64_t riffEnd = 8 + static_cast<std::uint64_t>(U32(bytes, 4));
  // Bytes after the declared end are tolerated and never looked at.
  if (riffEnd > bytes.size())
    return fail("the RIFF size claims " + std::to_string(riffEnd) + " bytes but there are " +
                std::to_string(bytes.size()));
  if (riffEnd < 12) return fail("the RIFF size is too small");

  std::optional<Format> format;
  std::optional<Bytes> data;
  std::uint64_t at = 12;
  // The pad byte of an odd last chunk may be absent, leaving at one past riffEnd; the loop then
  // ends, so riffEnd - at never wraps below zero.
  while (at < riffEnd) {
    if (riffEnd - at < 8) return fail("a chunk header is cut off");
    const std::uint64_t size = U32(bytes, at + 4);
    if (size > riffEnd - at - 8)
      return fail("chunk '" + TagText(bytes, at) + "' claims " + std::to_string(size) + " bytes but " +
                  std::to_string(riffEnd - at - 8) + " remain");
    const Bytes chunk = bytes.subspan(at + 8, size);
    // Format and data may come in either order; chunks with other tags are skipped.
    if (HasTag(bytes, at, "fmt ")) {
      if (format) return fail("there are two format chunks");
      Format f;
      if (std::string why = ReadFormat(chunk, f); !why.empty()) return fail(why);
      format = f;
    } else if (HasTag(bytes, at, "data")) {
      if (data) return fail("there are two data chunks");
      data = chunk;
    }
    at += 8 + size + (size & 1);  // chunks are padded to an even length
  }
  if (!format) return fail("there is no format chunk");
  if (!data) return fail("there is no data chunk");
  if (data->empty()) return fail("there are no samples");
  // ReadFormat guarantees a nonzero blockAlign. With 4-byte frames, 10 bytes of data are refused.
  if (data->size() % static_cast<size_t>(format->blockAlign) != 0)
    return fail("the data chunk is not a whole number of frames");
  return Create(std::move(name), format->channels, format->frequency, Decode(*data, *format));
}

}  // namespace engine
