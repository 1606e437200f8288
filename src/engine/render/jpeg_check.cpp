#include "engine/render/jpeg_check.h"

#include <cstddef>

namespace engine {

namespace {

constexpr uint8_t kMarker = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kHuffmanTables = 0xC4;
constexpr uint8_t kBaselineFrame = 0xC0;
constexpr uint8_t kExtendedFrame = 0xC1;
constexpr uint8_t kProgressiveFrame = 0xC2;
constexpr int kMaxCodes = 256;

bool IsRestart(uint8_t m) { return m >= 0xD0 && m <= 0xD7; }

// Reads like the decoder's byte source: zero past the end.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool atEnd() const { return at_ >= bytes_.size(); }
  size_t at() const { return at_; }
  void Seek(size_t at) { at_ = at; }
  uint8_t Byte() { return atEnd() ? 0 : bytes_[at_++]; }
  int Word() {
    const int high = Byte();
    return (high << 8) | Byte();
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

// The next marker: junk before it is skipped, and so are fill bytes. In entropy-coded data a zero
// after 0xFF is a stuffed byte and a restart marker is part of the scan, so neither ends it.
bool NextMarker(Reader& in, bool inScan, uint8_t& marker) {
  while (!in.atEnd()) {
    if (in.Byte() != kMarker) continue;
    uint8_t m = in.Byte();
    while (m == kMarker && !in.atEnd()) m = in.Byte();
    if (inScan && (m == 0 || IsRestart(m))) continue;
    marker = m;
    return true;
  }
  return false;
}

// What the walk has seen that later segments depend on.
struct Tables {
  bool defined[2][4] = {};  // [DC 0 / AC 1][table id]
  bool progressive = false;
};

// Null when the segment's tables are sound. Mirrors the decoder: tables follow each other while
// the segment's length lasts, each a class byte, 16 counts and that many symbols. `stop` when the
// decoder refuses the segment itself (a bad class byte, tables overrunning the length).
const char* HuffmanSegment(Reader& in, Tables& tables, bool& stop) {
  int left = in.Word() - 2;
  while (left > 0) {
    const uint8_t kind = in.Byte();
    if ((kind >> 4) > 1 || (kind & 15) > 3) {
      stop = true;
      return nullptr;
    }
    int codes = 0;
    for (int i = 0; i < 16; ++i) codes += in.Byte();
    if (codes > kMaxCodes) return "a Huffman table holds more than 256 codes";
    for (int i = 0; i < codes; ++i) in.Byte();
    tables.defined[kind >> 4][kind & 15] = true;
    left -= 17 + codes;
  }
  stop = left != 0;
  return nullptr;
}

// The decoder keeps its tables in memory it never clears, so a scan that uses a table no segment
// defined decodes with whatever was there. A progressive scan uses the DC tables only for its
// first DC pass and the AC tables only for AC passes.
const char* ScanHeader(Reader& in, const Tables& tables, bool& stop) {
  const size_t start = in.at();
  const int length = in.Word();
  const int components = in.Byte();
  if (length < 2 || components < 1 || components > 4) {
    stop = true;
    return nullptr;
  }
  uint8_t selectors[4] = {};
  for (int c = 0; c < components; ++c) {
    in.Byte();
    selectors[c] = in.Byte();
  }
  const int spectralStart = in.Byte();
  in.Byte();
  const int approximationHigh = in.Byte() >> 4;
  const bool usesDc = !tables.progressive || (spectralStart == 0 && approximationHigh == 0);
  const bool usesAc = !tables.progressive || spectralStart > 0;
  for (int c = 0; c < components; ++c) {
    const int dc = selectors[c] >> 4, ac = selectors[c] & 15;
    if (dc > 3 || ac > 3) {
      stop = true;
      return nullptr;
    }
    if ((usesDc && !tables.defined[0][dc]) || (usesAc && !tables.defined[1][ac])) {
      return "a scan uses a Huffman table the picture never defines";
    }
  }
  in.Seek(start + static_cast<size_t>(length));
  return nullptr;
}

}  // namespace

const char* CheckJpegTables(std::span<const uint8_t> bytes) {
  // The decoder takes fill bytes before the start marker too.
  Reader in(bytes);
  if (in.Byte() != kMarker) return nullptr;
  uint8_t first = in.Byte();
  while (first == kMarker && !in.atEnd()) first = in.Byte();
  if (first != kStartOfImage) return nullptr;
  Tables tables;
  bool inScan = false;
  uint8_t marker = 0;
  while (NextMarker(in, inScan, marker)) {
    inScan = false;
    if (marker == kEndOfImage) return nullptr;
    bool stop = false;
    if (marker == kHuffmanTables || marker == kStartOfScan) {
      const char* why = marker == kHuffmanTables ? HuffmanSegment(in, tables, stop) : ScanHeader(in, tables, stop);
      if (why || stop) return why;
      inScan = marker == kStartOfScan;
      continue;
    }
    // Markers without a length (a stray restart, a second start of image) stop the decoder.
    if (IsRestart(marker) || marker == kStartOfImage || marker == 0x01 || marker == 0) return nullptr;
    if (marker == kBaselineFrame || marker == kExtendedFrame || marker == kProgressiveFrame) {
      tables.progressive = marker == kProgressiveFrame;
    }
    const size_t start = in.at();
    const int length = in.Word();
    if (length < 2) return nullptr;
    in.Seek(start + static_cast<size_t>(length));
  }
  return nullptr;
}

}  // namespace engine
