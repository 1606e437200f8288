#pragma once
// The JPEG decoder trusts the picture's Huffman tables: it writes a table's code lengths into fixed
// arrays without checking that it holds at most 256 codes, and decodes a scan with a table no
// segment defined (memory it never cleared), so a hostile picture reads and writes past its
// arrays. This walks the markers the way the decoder does and finds both before it is given them.

#include <cstdint>
#include <span>

namespace engine {

// Null when every Huffman table the decoder could reach holds at most 256 codes and every scan's
// tables are defined before it (or the bytes are not a JPEG at all); otherwise why the picture is
// refused, for the log.
const char* CheckJpegTables(std::span<const uint8_t> bytes);

}  // namespace engine
