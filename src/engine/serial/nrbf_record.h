#pragma once
// One object of one class with plain members, in the published remoting binary format (MS-NRBF):
// the format of the game data file, which other writers of that format must be able to read and
// whose files we must read back.
//
// The writer produces exactly what the format's reference serialiser writes for such an object:
// the serialization header (root id 1, header id -1, version 1.0), one BinaryLibrary record
// (library id 2), one ClassWithMembersAndTypes record (object id 1) with the member values, and
// MessageEnd. Primitive members are written inline; a string member is a String-typed member whose
// value is a BinaryObjectString record with the next free object id.
//
// The reader takes a file from anywhere (any library name and ids, a root null object) but only
// ever accepts the one class shape the caller expects. Everything else is refused with a reason:
// other classes or records, missing, extra, repeated or retyped members, bad lengths, truncation,
// trailing bytes. Every length is checked against the bytes present and against the caps below
// before anything is allocated.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The member types we read and write; the order is that of NrbfValue's alternatives.
enum class NrbfType : std::uint8_t { Boolean, Int32, Single, Double, String };
using NrbfValue = std::variant<bool, std::int32_t, float, double, std::string>;

struct NrbfMember {
  std::string name;
  NrbfValue value;
};

struct NrbfClass {
  std::string className;
  std::vector<NrbfMember> members;  // in declaration order
};

// The library name records of the game's own classes are written under.
inline constexpr std::string_view kNrbfDefaultLibrary =
    "HighwayThrottle, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Caps on what the reader accepts; our own records are far below them.
inline constexpr std::size_t kNrbfMaxFileBytes = 64 * 1024;
inline constexpr std::size_t kNrbfMaxNameBytes = 1024;  // class, member and library names
inline constexpr std::size_t kNrbfMaxStringBytes = 16 * 1024;
inline constexpr std::size_t kNrbfMaxMembers = 256;
inline constexpr std::size_t kNrbfMaxLibraries = 16;

// The reader's caps also bound what reads back: keep names and strings within them.
std::string WriteNrbf(const NrbfClass& object, std::string_view libraryName = kNrbfDefaultLibrary);

struct NrbfMemberShape {
  std::string_view name;
  NrbfType type;
};

struct NrbfShape {
  std::string_view className;
  std::span<const NrbfMemberShape> members;
};

struct NrbfReadResult {
  enum class Kind { Object, Null, Refused };
  Kind kind = Kind::Refused;
  NrbfClass object;         // for Object: the members in the shape's order, whatever the file's order
  std::string libraryName;  // for Object: the library the file names
  std::string error;        // for Refused: why, for a log line (never quotes the file's bytes)
};

// A string member written as a null object reads as the empty string.
NrbfReadResult ReadNrbf(std::string_view bytes, const NrbfShape& expected);

}  // namespace engine
