#pragma once
// The JPEG decoder writes a Huffman table's code lengths into fixed arrays without checking that
// the table holds at most 256 codes, so a hostile picture writes past them. This walks the
// picture's markers the way the decoder does and finds such a table before the decoder is given it.

#include <cstdint>
#include <span>

namespace engine {

// Null when no Huffman table the decoder could reach holds more than 256 codes (or the bytes are not
// a JPEG at all); otherwise why the picture is refused, for the log.
const char* CheckJpegTables(std::span<const uint8_t> bytes);

}  // namespace engine
