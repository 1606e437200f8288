#include "engine/text/font_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Composite glyphs nest a level or two in real fonts; deeper is damage.
constexpr int kMaxComponentDepth = 8;
// Outline points of one glyph with its components; far above any real glyph, low enough that
// drawing it cannot exhaust memory.
constexpr uint64_t kMaxGlyphPoints = 1u << 20;

struct Table {
  size_t offset = 0;
  size_t length = 0;
  bool present = false;
};

class Bytes {
 public:
  Bytes(std::span<const unsigned char> b, size_t from = 0, size_t length = SIZE_MAX)
      : b_(b.subspan(std::min(from, b.size()), std::min(length, b.size() - std::min(from, b.size())))) {}
  explicit Bytes(std::span<const unsigned char> b, const Table& t) : Bytes(b, t.offset, t.length) {}
  size_t size() const { return b_.size(); }
  bool Has(uint64_t at, uint64_t count) const { return at <= b_.size() && count <= b_.size() - at; }
  // Callers check Has first.
  uint16_t U16(size_t at) const { return static_cast<uint16_t>((b_[at] << 8) | b_[at + 1]); }
  int16_t S16(size_t at) const { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(size_t at) const { return (uint32_t{U16(at)} << 16) | U16(at + 2); }
  uint8_t U8(size_t at) const { return b_[at]; }
  Bytes Sub(size_t from, size_t length) const { return Bytes(b_, from, length); }

 private:
  std::span<const unsigned char> b_;
};

class GlyphChecker {
 public:
  // `maxCoordinate`: the farthest a glyph's box may reach from the origin, in font units.
  GlyphChecker(Bytes loca, Bytes glyf, bool longOffsets, int glyphs, int maxCoordinate)
      : loca_(loca),
        glyf_(glyf),
        long_(longOffsets),
        maxCoordinate_(maxCoordinate),
        points_(static_cast<size_t>(glyphs), kUnchecked),
        extents_(static_cast<size_t>(glyphs), 0.0) {}

  const char* CheckAll() {
    if (!loca_.Has(0, (uint64_t(points_.size()) + 1) * (long_ ? 4 : 2))) return "the glyph-offset table is cut off";
    for (size_t g = 0; g < points_.size(); ++g) {
      if (const char* why = Check(g, 0)) return why;
    }
    return nullptr;
  }

 private:
  static constexpr uint64_t kUnchecked = UINT64_MAX;
  static constexpr uint64_t kChecking = UINT64_MAX - 1;

  uint64_t Offset(size_t g) const { return long_ ? loca_.U32(g * 4) : uint64_t{loca_.U16(g * 2)} * 2; }

  const char* Check(size_t g, int depth) {
    if (points_[g] == kChecking) return "a composite glyph contains itself";
    if (points_[g] != kUnchecked) return nullptr;
    const uint64_t start = Offset(g);
    const uint64_t end = Offset(g + 1);
    if (start > end || end > glyf_.size()) return "a glyph lies outside the glyph table";
    points_[g] = kChecking;
    const char* why = nullptr;
    uint64_t points = 0;
    if (end > start) {
      const Bytes glyph = glyf_.Sub(start, end - start);
      if (!glyph.Has(0, 10)) {
        why = "a glyph header is cut off";
      } else if (!BoxFits(glyph)) {
        why = "a glyph's box reaches far outside the em";
      } else if (glyph.S16(0) >= 0) {
        why = Simple(glyph, points, extents_[g]);
      } else {
        why = Composite(glyph, depth, points, extents_[g]);
      }
    }
    points_[g] = points;
    return why;
  }

  // The rasteriser sizes a glyph's bitmap from the box in its header.
  bool BoxFits(const Bytes& glyph) const {
    for (size_t at = 2; at < 10; at += 2) {
      if (std::abs(int{glyph.S16(at)}) > maxCoordinate_) return false;
    }
    return true;
  }

  // `extent`: the largest distance of a point from the origin along either axis, as the rasteriser
  // decodes the points (each coordinate kept to 16 bits).
  static const char* Simple(const Bytes& glyph, uint64_t& points, double& extent) {
    const size_t contours = static_cast<size_t>(glyph.S16(0));
    if (contours == 0) return nullptr;
    size_t at = 10;
    if (!glyph.Has(at, contours * 2 + 2)) return "a glyph's contour list is cut off";
    int last = -1;
    for (size_t c = 0; c < contours; ++c) {
      const int endPoint = glyph.U16(at + c * 2);
      if (endPoint <= last) return "a glyph's contours are out of order";
      last = endPoint;
    }
    const size_t count = static_cast<size_t>(last) + 1;
    at += contours * 2;
    at += 2 + glyph.U16(at);  // hinting instructions
    std::vector<uint8_t> flags(count);
    for (size_t i = 0; i < count;) {
      if (!glyph.Has(at, 1)) return "a glyph's point flags are cut off";
      const uint8_t flag = glyph.U8(at++);
      size_t repeat = 1;
      if (flag & 8) {
        if (!glyph.Has(at, 1)) return "a glyph's point flags are cut off";
        repeat += glyph.U8(at++);
      }
      for (size_t r = 0; r < repeat && i < count; ++r) flags[i++] = flag;
    }
    uint64_t coordinates = 0;
    for (const uint8_t flag : flags) {
      coordinates += (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
      coordinates += (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
    }
    if (!glyph.Has(at, coordinates)) return "a glyph's coordinates are cut off";
    for (const auto& [shortBit, sameBit] : {std::pair{2, 16}, std::pair{4, 32}}) {
      int64_t position = 0;
      for (const uint8_t flag : flags) {
        if (flag & shortBit) {
          const int delta = glyph.U8(at++);
          position += (flag & sameBit) ? delta : -delta;
        } else if (!(flag & sameBit)) {
          position += glyph.S16(at);
          at += 2;
        }
        extent = std::max(extent, std::abs(static_cast<double>(static_cast<int16_t>(position))));
      }
    }
    // A last contour of one off-curve point makes the rasteriser look one point past the glyph.
    const bool lastAlone = contours == 1 ? count == 1 : glyph.U16(10 + (contours - 2) * 2) + 2u == count;
    if (lastAlone && !(flags.back() & 1)) return "a glyph ends in a lone off-curve point";
    points = count + 2 * contours;
    return nullptr;
  }

  // `extent` as for a simple glyph, after each part's placement: the rasteriser stores the placed
  // points in 16 bits, and a part placed beyond that range does not fit them.
  const char* Composite(const Bytes& glyph, int depth, uint64_t& points, double& extent) {
    if (depth >= kMaxComponentDepth) return "composite glyphs nest too deep";
    size_t at = 10;
    for (bool more = true; more;) {
      if (!glyph.Has(at, 4)) return "a composite glyph is cut off";
      const uint16_t flags = glyph.U16(at);
      const size_t part = glyph.U16(at + 2);
      at += 4;
      // Placing a part by matching point numbers is not drawn by the rasteriser (it stops on it).
      if (!(flags & 2)) return "a composite glyph places a part by point numbers";
      const size_t placement = at;
      at += (flags & 1) ? 4 : 2;
      at += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
      if (!glyph.Has(0, at)) return "a composite glyph is cut off";
      if (part >= points_.size()) return "a composite glyph names a glyph the font does not have";
      if (const char* why = Check(part, depth + 1)) return why;
      if (!PlacedWithin16Bits(glyph, flags, placement, extents_[part], extent)) {
        return "a composite glyph places a part out of range";
      }
      points += points_[part];
      if (points > kMaxGlyphPoints) return "a composite glyph has too many points";
      more = flags & 32;
    }
    return nullptr;
  }

  // The part's points, up to `partExtent` from the origin, moved and scaled as the rasteriser does
  // it; false when they may leave 16 bits. Widens `extent` to what the part reaches.
  static bool PlacedWithin16Bits(const Bytes& glyph, uint16_t flags, size_t at, double partExtent, double& extent) {
    double offset[2];
    if (flags & 1) {
      offset[0] = glyph.S16(at), offset[1] = glyph.S16(at + 2);
      at += 4;
    } else {
      offset[0] = static_cast<int8_t>(glyph.U8(at)), offset[1] = static_cast<int8_t>(glyph.U8(at + 1));
      at += 2;
    }
    const auto f2dot14 = [&](size_t i) { return glyph.S16(at + i * 2) / 16384.0; };
    double m[4] = {1, 0, 0, 1};
    if (flags & 8) {
      m[0] = m[3] = f2dot14(0);
    } else if (flags & 64) {
      m[0] = f2dot14(0), m[3] = f2dot14(1);
    } else if (flags & 128) {
      m[0] = f2dot14(0), m[1] = f2dot14(1), m[2] = f2dot14(2), m[3] = f2dot14(3);
    }
    const double scale[2] = {std::hypot(m[0], m[1]), std::hypot(m[2], m[3])};
    for (int axis = 0; axis < 2; ++axis) {
      const double reach =
          scale[axis] * ((std::abs(m[axis]) + std::abs(m[axis + 2])) * partExtent + std::abs(offset[axis]));
      if (reach > 32767.0) return false;
      extent = std::max(extent, reach);
    }
    return true;
  }

  Bytes loca_;
  Bytes glyf_;
  bool long_;
  int maxCoordinate_;
  std::vector<uint64_t> points_;  // per glyph, with its parts; or one of the two marks
  std::vector<double> extents_;   // per checked glyph
};

const char* CheckCharacterMap(const Bytes& cmap) {
  if (!cmap.Has(0, 4)) return "the character map is cut off";
  const size_t records = cmap.U16(2);
  if (!cmap.Has(4, records * 8)) return "the character map is cut off";
  // The rasteriser keeps the last Unicode map it finds.
  int64_t chosen = -1;
  for (size_t i = 0; i < records; ++i) {
    const size_t record = 4 + i * 8;
    const uint16_t platform = cmap.U16(record);
    const uint16_t encoding = cmap.U16(record + 2);
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) chosen = cmap.U32(record + 4);
  }
  if (chosen < 0) return "the character map has no Unicode table";
  if (!cmap.Has(static_cast<uint64_t>(chosen), 2)) return "the character map points past its end";
  const Bytes map = cmap.Sub(static_cast<size_t>(chosen), SIZE_MAX);
  switch (map.U16(0)) {
    case 0:
      return map.Has(0, 4) && map.Has(0, map.U16(2)) ? nullptr : "the character map is cut off";
    case 6:
      return map.Has(0, 10) && map.Has(10, uint64_t{map.U16(8)} * 2) ? nullptr : "the character map is cut off";
    case 12:
    case 13:
      return map.Has(0, 16) && map.Has(16, uint64_t{map.U32(12)} * 12) ? nullptr : "the character map is cut off";
    case 4: {
      if (!map.Has(0, 14)) return "the character map is cut off";
      const size_t segments = map.U16(6) / 2;
      if (segments == 0 || !map.Has(14, segments * 8 + 2)) return "the character map is cut off";
      // The rasteriser's binary search trusts these three; only the values they must have are safe.
      size_t range = 1, selector = 0;
      while (range * 2 <= segments) range *= 2, ++selector;
      if (map.U16(8) != range * 2 || map.U16(10) != selector || map.U16(12) != (segments - range) * 2) {
        return "the character map's search fields are damaged";
      }
      const size_t ends = 14, starts = ends + segments * 2 + 2, rangeOffsets = starts + segments * 4;
      for (size_t s = 0; s < segments; ++s) {
        const uint16_t first = map.U16(starts + s * 2);
        const uint16_t last = map.U16(ends + s * 2);
        const uint16_t offset = map.U16(rangeOffsets + s * 2);
        if (offset == 0 || last < first) continue;
        if (!map.Has(rangeOffsets + s * 2 + offset, (uint64_t{last} - first + 1) * 2)) {
          return "the character map points past its end";
        }
      }
      return nullptr;
    }
    default:
      return "the character map has a kind of table the game cannot read";
  }
}

const char* CheckKerning(const Bytes& kern) {
  if (!kern.Has(0, 12)) return "the kerning table is cut off";
  if (kern.U16(2) < 1 || kern.U16(8) != 1) return nullptr;  // not read by the rasteriser
  return kern.Has(18, uint64_t{kern.U16(10)} * 6) ? nullptr : "the kerning table is cut off";
}

// The highest index a coverage table can give (-1 when it covers nothing the rasteriser reads), or
// nothing when the table is cut off.
std::optional<int64_t> HighestCoverageIndex(const Bytes& coverage) {
  if (!coverage.Has(0, 4)) return std::nullopt;
  const size_t count = coverage.U16(2);
  switch (coverage.U16(0)) {
    case 1:
      if (!coverage.Has(4, count * 2)) return std::nullopt;
      return static_cast<int64_t>(count) - 1;
    case 2: {
      if (!coverage.Has(4, count * 6)) return std::nullopt;
      int64_t highest = -1;
      for (size_t r = 0; r < count; ++r) {
        const size_t record = 4 + r * 6;
        const int64_t span = int64_t{coverage.U16(record + 2)} - coverage.U16(record);
        if (span >= 0) highest = std::max(highest, int64_t{coverage.U16(record + 4)} + span);
      }
      return highest;
    }
    default:
      return -1;
  }
}

bool ClassesReadable(const Bytes& classes) {
  if (!classes.Has(0, 2)) return false;
  switch (classes.U16(0)) {
    case 1:
      return classes.Has(0, 6) && classes.Has(6, uint64_t{classes.U16(4)} * 2);
    case 2:
      return classes.Has(0, 4) && classes.Has(4, uint64_t{classes.U16(2)} * 6);
    default:
      return true;
  }
}

// Pair kerning as the rasteriser reads it: every lookup's header, and for pair lookups every
// subtable, coverage, pair set and class table it may reach for any pair of glyphs.
const char* CheckPairPositioning(const Bytes& pair) {
  if (!pair.Has(0, 8)) return "a kerning subtable is cut off";
  const std::optional<int64_t> covered = HighestCoverageIndex(pair.Sub(pair.U16(2), SIZE_MAX));
  if (!covered) return "a kerning coverage table is cut off";
  const int64_t highest = *covered;
  if (highest < 0) return nullptr;
  const bool advancesOnly = pair.U16(4) == 4 && pair.U16(6) == 0;
  if (!advancesOnly) return nullptr;
  switch (pair.U16(0)) {
    case 1: {
      const size_t sets = pair.U16(8);
      // The set's offset and size are read before its index is compared with the count.
      if (!pair.Has(10, (static_cast<uint64_t>(highest) + 1) * 2)) return "a kerning subtable is cut off";
      for (int64_t k = 0; k <= highest; ++k) {
        const size_t set = pair.U16(10 + static_cast<size_t>(k) * 2);
        if (!pair.Has(set, 2)) return "a kerning pair set lies past its table";
        if (static_cast<size_t>(k) < sets && !pair.Has(set + 2, uint64_t{pair.U16(set)} * 4)) {
          return "a kerning pair set is cut off";
        }
      }
      return nullptr;
    }
    case 2:
      if (!pair.Has(0, 16)) return "a kerning subtable is cut off";
      if (!ClassesReadable(pair.Sub(pair.U16(8), SIZE_MAX)) || !ClassesReadable(pair.Sub(pair.U16(10), SIZE_MAX))) {
        return "a kerning class table is cut off";
      }
      if (!pair.Has(16, uint64_t{pair.U16(12)} * pair.U16(14) * 2)) return "a kerning class grid is cut off";
      return nullptr;
    default:
      return nullptr;
  }
}

const char* CheckPositioning(const Bytes& gpos) {
  if (!gpos.Has(0, 10)) return "the kerning table is cut off";
  if (gpos.U16(0) != 1 || gpos.U16(2) != 0) return nullptr;  // not read by the rasteriser
  const Bytes lookups = gpos.Sub(gpos.U16(8), SIZE_MAX);
  if (!lookups.Has(0, 2) || !lookups.Has(2, uint64_t{lookups.U16(0)} * 2)) return "the kerning lookups are cut off";
  for (size_t i = 0; i < lookups.U16(0); ++i) {
    const size_t at = lookups.U16(2 + i * 2);
    const Bytes lookup = lookups.Sub(at, SIZE_MAX);
    if (!lookups.Has(at, 6) || !lookup.Has(6, uint64_t{lookup.U16(4)} * 2)) return "a kerning lookup is cut off";
    if (lookup.U16(0) != 2) continue;
    for (size_t t = 0; t < lookup.U16(4); ++t) {
      const size_t sub = lookup.U16(6 + t * 2);
      if (!lookup.Has(sub, 0)) return "a kerning subtable lies past its table";
      if (const char* why = CheckPairPositioning(lookup.Sub(sub, SIZE_MAX))) return why;
    }
  }
  return nullptr;
}

}  // namespace

const char* CheckFontData(std::span<const unsigned char> data) {
  const Bytes b(data);
  if (!b.Has(0, 12)) return "too short to be a font";
  const uint32_t tag = b.U32(0);
  // Only TrueType outlines: the rasteriser's reader for the other kind trusts sizes blindly.
  if (tag != 0x00010000u && tag != 0x74727565u /* true */) return "not a TrueType font";
  const size_t tables = b.U16(4);
  if (tables == 0 || !b.Has(12, tables * 16)) return "table directory cut off";
  Table head, hhea, hmtx, maxp, loca, glyf, cmap, kern, gpos;
  const std::pair<const char*, Table*> wanted[] = {{"head", &head}, {"hhea", &hhea}, {"hmtx", &hmtx},
                                                   {"maxp", &maxp}, {"loca", &loca}, {"glyf", &glyf},
                                                   {"cmap", &cmap}, {"kern", &kern}, {"GPOS", &gpos}};
  for (size_t i = 0; i < tables; ++i) {
    const size_t record = 12 + i * 16;
    const Table table{b.U32(record + 8), b.U32(record + 12), true};
    if (!b.Has(table.offset, table.length)) return "a table lies past the end of the file (cut off?)";
    for (const auto& [name, slot] : wanted) {
      if (std::memcmp(data.data() + record, name, 4) == 0 && !slot->present) *slot = table;
    }
  }
  if (!head.present || !hhea.present || !hmtx.present || !maxp.present || !loca.present || !glyf.present ||
      !cmap.present) {
    return "required tables are missing";
  }
  if (head.length < 54 || hhea.length < 36 || maxp.length < 6) return "a font header is cut off";
  const Bytes headBytes(data, head), hheaBytes(data, hhea), maxpBytes(data, maxp);
  const int glyphs = maxpBytes.U16(4);
  if (glyphs == 0) return "the font has no glyphs";
  // The rasteriser divides by the em size; the format allows 16 to 16384 units.
  const int unitsPerEm = headBytes.U16(18);
  if (unitsPerEm < 16 || unitsPerEm > 16384) return "the font's em size is out of range";
  const int16_t locaFormat = headBytes.S16(50);
  if (locaFormat != 0 && locaFormat != 1) return "the glyph-offset table has an unknown format";

  const size_t longMetrics = hheaBytes.U16(34);
  if (longMetrics == 0 || longMetrics > static_cast<size_t>(glyphs)) return "the glyph metrics are damaged";
  if (!Bytes(data, hmtx).Has(0, longMetrics * 4 + (static_cast<size_t>(glyphs) - longMetrics) * 2)) {
    return "the glyph metrics are cut off";
  }
  // Real glyphs stay within a few ems of the origin; 16 keeps a damaged box from asking for a bitmap
  // of gigabytes at the largest atlas size.
  GlyphChecker checker(Bytes(data, loca), Bytes(data, glyf), locaFormat == 1, glyphs, 16 * unitsPerEm);
  if (const char* why = checker.CheckAll()) return why;
  if (const char* why = CheckCharacterMap(Bytes(data, cmap))) return why;
  if (kern.present) {
    if (const char* why = CheckKerning(Bytes(data, kern))) return why;
  }
  return gpos.present ? CheckPositioning(Bytes(data, gpos)) : nullptr;
}

}  // namespace engine
