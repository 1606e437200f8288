/*
 * Writes one object as a byte string and reads such bytes back against the shape the caller
 * expects. Writing appends records to a std::string through the Put helpers, in one pass and with
 * no failure path. Reading goes through a Reader, which holds the position and the first error;
 * its methods return false on failure and the functions above them pass that straight up.
 * ReadStream takes the header and the library records, then hands over to ReadClass, which needs
 * those libraries to resolve the class's library id. Both the object path and the null path finish
 * in ReadEndRecord before the result is filled.
 */
#include "engine/serial/nrbf_record.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace engine {
namespace {

// Record types.
constexpr std::uint8_t kSerializationHeader = 0x00;
constexpr std::uint8_t kClassWithMembersAndTypes = 0x05;
constexpr std::uint8_t kBinaryObjectString = 0x06;
constexpr std::uint8_t kMemberReference = 0x09;
constexpr std::uint8_t kObjectNull = 0x0A;
constexpr std::uint8_t kMessageEnd = 0x0B;
constexpr std::uint8_t kBinaryLibrary = 0x0C;

// Binary types of members.
constexpr std::uint8_t kBinaryPrimitive = 0;
constexpr std::uint8_t kBinaryString = 1;

// Primitive types, the additional information of a Primitive member.
constexpr std::uint8_t kPrimitiveBoolean = 1;
constexpr std::uint8_t kPrimitiveDouble = 6;
constexpr std::uint8_t kPrimitiveInt32 = 8;
constexpr std::uint8_t kPrimitiveSingle = 11;
// Accepted when reading, where the text follows inline without a record or an id. WriteNrbf marks
// strings as kBinaryString instead.
constexpr std::uint8_t kPrimitiveString = 18;

// The ids the reference serialiser gives a lone object and its library; string values follow.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kNoHeaders = -1;

// The variant index is the enumerator's value, so NrbfType and the alternatives of NrbfValue must
// be reordered or extended together.
NrbfType TypeOf(const NrbfValue& value) { return static_cast<NrbfType>(value.index()); }

// WriteNrbf calls this only for members that are not strings. String leaves the switch so that the
// function still returns on every path.
std::uint8_t PrimitiveCode(NrbfType type) {
  switch (type) {
    case NrbfType::Boolean:
      return kPrimitiveBoolean;
    case NrbfType::Int32:
      return kPrimitiveInt32;
    case NrbfType::Single:
      return kPrimitiveSingle;
    case NrbfType::Double:
      return kPrimitiveDouble;
    case NrbfType::String:
      break;
  }
  return kPrimitiveString;
}

void PutByte(std::string& out, std::uint8_t value) { out += static_cast<char>(value); }

// Lowest byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) PutByte(out, static_cast<std::uint8_t>(value >> shift));
}

void PutU64(std::string& out, std::uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8) PutByte(out, static_cast<std::uint8_t>(value >> shift));
}

// The conversion to unsigned is modulo 2^32, so -1 is written as FF FF FF FF.
void PutI32(std::string& out, std::int32_t value) { PutU32(out, static_cast<std::uint32_t>(value)); }

// The byte count in 7-bit groups, lowest first; a set high bit says another group follows.
void PutText(std::string& out, std::string_view text) {
  auto length = static_cast<std::uint32_t>(text.size());
  while (length >= 0x80) {
    // The cast to a byte drops everything above bit 7, leaving the low seven bits plus the flag. A
    // length of 300 gives 0xAC, then 300 >> 7 = 2 goes out as the last byte, 0x02. An empty text
    // is a single zero byte.
    PutByte(out, static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  PutByte(out, static_cast<std::uint8_t>(length));
  out += text;
}

// Reads front to back; the first failure is kept as the reason, with the offset of the field that
// caused it.
class Reader {
 public:
  // Only a view is kept, so the bytes must outlive the Reader.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  const std::string& error() const { return error_; }

  // Returns false so that a caller can refuse with a single return statement. The offset is
  // field_, the start of the field last read, and not pos_, which has already moved past it.
  bool Fail(const std::string& why) {
    if (error_.empty()) error_ = why + " at byte " + std::to_string(field_);
    return false;
  }

  bool Byte(std::uint8_t& out, std::string_view what) {
    field_ = pos_;
    if (pos_ >= bytes_.size()) return Truncated(what);
    out = static_cast<std::uint8_t>(bytes_[pos_++]);
    return true;
  }

  bool U32(std::uint32_t& out, std::string_view what) {
    field_ = pos_;
    // pos_ never passes the end, because each advance is checked first, so this subtraction cannot
    // wrap.
    if (bytes_.size() - pos_ < 4) return Truncated(what);
    out = 0;
    // The char goes through uint8_t first: where char is signed, a byte such as 0x80 would
    // otherwise widen to a negative number and set all the higher bits.
    for (int i = 0; i < 4; ++i) out |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[pos_++])) << (8 * i);
    return true;
  }

  bool U64(std::uint64_t& out, std::string_view what) {
    field_ = pos_;
    if (bytes_.size() - pos_ < 8) return Truncated(what);
    out = 0;
    for (int i = 0; i < 8; ++i) out |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes_[pos_++])) << (8 * i);
    return true;
  }

  bool I32(std::int32_t& out, std::string_view what) {
    std::uint32_t raw = 0;
    if (!U32(raw, what)) return false;
    out = static_cast<std::int32_t>(raw);
    return true;
  }

  // A length-prefixed string of at most `cap` bytes.
  bool Text(std::string& out, std::size_t cap, std::string_view what) {
    // Byte moves field_ at each length byte; the start is kept so that errors about the text point
    // at its length prefix.
    const std::size_t start = pos_;
    std::uint32_t length = 0;
    for (int group = 0;; ++group) {
      std::uint8_t b = 0;
      if (!Byte(b, what)) return false;
      // A fifth group may only hold the top bits of a 31-bit length.
      if (group == 4 && (b & 0xF8) != 0) {
        field_ = start;
        return Fail(std::string("the length of ") + std::string(what) + " is malformed");
      }
      // The check above also refuses a fifth byte with its high bit set, so the loop ends by group
      // 4 and the shift stays at 28 or less. The bytes AC 02 give 44 + (2 << 7) = 300.
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * group);
      if ((b & 0x80) == 0) break;
    }
    field_ = start;
    // The cap is tested before the bytes left, so an oversized length is reported as such even in
    // a short file. A length equal to the cap passes.
    if (length > cap) {
      return Fail(std::string(what) + " is longer than " + std::to_string(cap) + " bytes");
    }
    if (bytes_.size() - pos_ < length) return Truncated(what);
    out.assign(bytes_.substr(pos_, length));
    pos_ += length;
    return true;
  }

  bool ExpectEnd() {
    if (pos_ == bytes_.size()) return true;
    // field_ still marks the end record here; moving it makes the message give the offset of the
    // first extra byte.
    field_ = pos_;
    return Fail(std::to_string(bytes_.size() - pos_) + " bytes follow the end record");
  }

 private:
  // Bypasses Fail because its message gives the file's size in place of an offset, but keeps the
  // same rule that the first error stays.
  bool Truncated(std::string_view what) {
    if (error_.empty()) {
      error_ =
          "the file is truncated: it ends after " + std::to_string(bytes_.size()) + " bytes, in " + std::string(what);
    }
    return false;
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  // Start of the field being read, used only for the offset in error messages.
  std::size_t field_ = 0;
  std::string error_;
};

struct Library {
  std::int32_t id;
  std::string name;
};

// A string record already read, kept so that later references can find its text. The index counts
// in the shape's order, like the members vector, and not in the file's order.
struct StringObject {
  std::int32_t id;
  std::size_t member;  // where its value was stored
};

bool ReadEndRecord(Reader& in) {
  std::uint8_t type = 0;
  if (!in.Byte(type, "the end record")) return false;
  if (type != kMessageEnd) {
    return in.Fail("the object is followed by a record of type " + std::to_string(type) + " instead of the end");
  }
  return in.ExpectEnd();
}

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

// A String-typed member's value: its own string record, a reference to an earlier one, or null.
bool ReadStringMember(Reader& in, std::int32_t objectId, std::string_view name, std::vector<StringObject>& strings,
                      std::size_t member, std::vector<NrbfMember>& members) {
  std::uint8_t type = 0;
  if (!in.Byte(type, "a string member")) return false;
  if (type == kObjectNull) {
    members[member].value = std::string();
    return true;
  }
  if (type == kMemberReference) {
    std::int32_t ref = 0;
    if (!in.I32(ref, "a string reference")) return false;
    // The list holds only string records read so far, so a reference to a later string is refused,
    // and null or inline strings cannot be referred to as they carry no id.
    const auto found = std::find_if(strings.begin(), strings.end(), [&](const StringObject& s) { return s.id == ref; });
    if (found == strings.end()) return in.Fail("member " + Quoted(name) + " refers to a string the file does not hold");
    // Each member is filled once, so the one referred to already has its final value. If the first
    // string has id 3, a later reference to 3 copies its text.
    members[member].value = members[found->member].value;
    return true;
  }
  if (type != kBinaryObjectString) {
    return in.Fail("member " + Quoted(name) + " holds a record of type " + std::to_string(type) +
                   " instead of a string");
  }
  std::int32_t id = 0;
  if (!in.I32(id, "a string's object id")) return false;
  const bool taken = std::any_of(strings.begin(), strings.end(), [&](const StringObject& s) { return s.id == id; });
  // Uniqueness among the strings keeps a reference from matching two of them. Negative ids are
  // accepted.
  if (id == 0 || id == objectId || taken) return in.Fail("member " + Quoted(name) + " reuses an object id");
  std::string text;
  if (!in.Text(text, kNrbfMaxStringBytes, "a string member")) return false;
  members[member].value = std::move(text);
  strings.push_back({id, member});
  return true;
}

bool ReadClass(Reader& in, std::int32_t rootId, const std::vector<Library>& libraries, const NrbfShape& expected,
               NrbfReadResult& result) {
  std::int32_t objectId = 0;
  if (!in.I32(objectId, "the object id")) return false;
  // The zero test matters when the header's root id is zero too, since the two would then match.
  if (objectId == 0 || objectId != rootId) return in.Fail("the object's id is not the root id of the header");
  std::string className;
  if (!in.Text(className, kNrbfMaxNameBytes, "the class name")) return false;
  if (className != expected.className) return in.Fail("the object is not of class " + Quoted(expected.className));
  std::int32_t count = 0;
  if (!in.I32(count, "the member count")) return false;
  if (count < 0 || static_cast<std::size_t>(count) > kNrbfMaxMembers)
    return in.Fail("the member count is out of range");
  // Past this check the vectors below are sized by the caller's shape and not by a number from the
  // file.
  if (static_cast<std::size_t>(count) != expected.members.size()) {
    return in.Fail("the object has " + std::to_string(count) + " members where " +
                   std::to_string(expected.members.size()) + " are expected");
  }

  // The file may list the members in any order; slot[i] is where its i-th member goes.
  const std::size_t n = expected.members.size();
  // With a shape of a, b, c and a file listing c, a, b, slot becomes 2, 0, 1.
  std::vector<std::size_t> slot(n);
  std::vector<bool> seen(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    std::string name;
    if (!in.Text(name, kNrbfMaxNameBytes, "a member name")) return false;
    const auto found = std::find_if(expected.members.begin(), expected.members.end(),
                                    [&](const NrbfMemberShape& m) { return m.name == name; });
    if (found == expected.members.end()) return in.Fail("the object has a member that is not expected");
    const auto j = static_cast<std::size_t>(found - expected.members.begin());
    // This also covers missing members: n names, all known and none repeated, must be exactly the
    // n expected ones.
    if (seen[j]) return in.Fail("member " + Quoted(found->name) + " appears twice");
    seen[j] = true;
    slot[i] = j;
  }

  // All the type bytes come first, and only then the extra byte of each primitive member, so they
  // take two passes.
  std::vector<std::uint8_t> binaryTypes(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!in.Byte(binaryTypes[i], "the member types")) return false;
  }
  // Some writers put a string inline as a primitive of type String instead of a string record.
  std::vector<bool> inlineString(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    const NrbfMemberShape& want = expected.members[slot[i]];
    // Stands for both string forms, the string record and the inline primitive; the other
    // primitive codes replace it.
    NrbfType type = NrbfType::String;
    if (binaryTypes[i] == kBinaryPrimitive) {
      std::uint8_t primitive = 0;
      if (!in.Byte(primitive, "the member types")) return false;
      switch (primitive) {
        case kPrimitiveBoolean:
          type = NrbfType::Boolean;
          break;
        case kPrimitiveInt32:
          type = NrbfType::Int32;
          break;
        case kPrimitiveSingle:
          type = NrbfType::Single;
          break;
        case kPrimitiveDouble:
          type = NrbfType::Double;
          break;
        case kPrimitiveString:
          inlineString[i] = true;
          break;
        default:
          return in.Fail("member " + Quoted(want.name) + " has the wrong type");
      }
    } else if (binaryTypes[i] != kBinaryString) {
      return in.Fail("member " + Quoted(want.name) + " is neither a primitive nor a string");
    }
    if (type != want.type) return in.Fail("member " + Quoted(want.name) + " has the wrong type");
  }

  std::int32_t libraryId = 0;
  if (!in.I32(libraryId, "the class's library id")) return false;
  const auto library =
      std::find_if(libraries.begin(), libraries.end(), [&](const Library& l) { return l.id == libraryId; });
  if (library == libraries.end()) return in.Fail("the class names a library the file does not define");

  // Kept in the shape's order and sized once, so the value reference taken in the loop stays
  // valid.
  std::vector<NrbfMember> members(n);
  for (std::size_t j = 0; j < n; ++j) members[j].name = std::string(expected.members[j].name);
  std::vector<StringObject> strings;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = slot[i];
    const std::string_view name = expected.members[j].name;
    NrbfValue& value = members[j].value;
    // The file's types were matched to the shape above, so the shape's type can choose how the
    // bytes are decoded.
    switch (expected.members[j].type) {
      case NrbfType::Boolean: {
        std::uint8_t b = 0;
        if (!in.Byte(b, "a member value")) return false;
        if (b > 1) return in.Fail("member " + Quoted(name) + " is not a valid Boolean");
        value = b == 1;
        break;
      }
      case NrbfType::Int32: {
        std::int32_t v = 0;
        if (!in.I32(v, "a member value")) return false;
        value = v;
        break;
      }
      case NrbfType::Single: {
        std::uint32_t bits = 0;
        if (!in.U32(bits, "a member value")) return false;
        // The bits are taken as they are, so NaN and infinities are accepted.
        value = std::bit_cast<float>(bits);
        break;
      }
      case NrbfType::Double: {
        std::uint64_t bits = 0;
        if (!in.U64(bits, "a member value")) return false;
        value = std::bit_cast<double>(bits);
        break;
      }
      case NrbfType::String: {
        // inlineString is indexed by file position i, whereas the members use the shape position
        // j.
        if (inlineString[i]) {
          std::string text;
          if (!in.Text(text, kNrbfMaxStringBytes, "a string member")) return false;
          value = std::move(text);
        } else if (!ReadStringMember(in, objectId, name, strings, j, members)) {
          return false;
        }
        break;
      }
    }
  }
  // The result is filled only after the end is confirmed, so an object with trailing bytes never
  // reaches it.
  if (!ReadEndRecord(in)) return false;

  result.kind = NrbfReadResult::Kind::Object;
  result.object.className = std::move(className);
  result.object.members = std::move(members);
  result.libraryName = library->name;
  return true;
}

bool ReadStream(Reader& in, const NrbfShape& expected, NrbfReadResult& result) {
  std::uint8_t type = 0;
  if (!in.Byte(type, "the header")) return false;
  if (type != kSerializationHeader) return in.Fail("the file does not start with a serialization header");
  std::int32_t rootId = 0;
  std::int32_t headerId = 0;
  std::int32_t major = 0;
  std::int32_t minor = 0;
  if (!in.I32(rootId, "the header") || !in.I32(headerId, "the header") || !in.I32(major, "the header") ||
      !in.I32(minor, "the header")) {
    return false;
  }
  // headerId was read only to move past it; its value is not checked.
  if (major != 1 || minor != 0) return in.Fail("the format version is not 1.0");

  std::vector<Library> libraries;
  // Library records may repeat, up to the cap; a class, a null object or a failure ends the loop.
  for (;;) {
    if (!in.Byte(type, "the object")) return false;
    if (type == kClassWithMembersAndTypes) return ReadClass(in, rootId, libraries, expected, result);
    if (type == kObjectNull) {
      if (!ReadEndRecord(in)) return false;
      result.kind = NrbfReadResult::Kind::Null;
      return true;
    }
    if (type != kBinaryLibrary) {
      return in.Fail("the file holds a record of type " + std::to_string(type) + " where the object should be");
    }
    if (libraries.size() == kNrbfMaxLibraries) return in.Fail("the file names too many libraries");
    Library library{};
    if (!in.I32(library.id, "a library id")) return false;
    const bool taken =
        std::any_of(libraries.begin(), libraries.end(), [&](const Library& l) { return l.id == library.id; });
    // Unique ids mean that the lookup in ReadClass can match only one library.
    if (library.id <= 0 || taken) return in.Fail("a library id is not positive or not unique");
    if (!in.Text(library.name, kNrbfMaxNameBytes, "a library name")) return false;
    libraries.push_back(std::move(library));
  }
}

}  // namespace

std::string WriteNrbf(const NrbfClass& object, std::string_view libraryName) {
  std::string out;
  PutByte(out, kSerializationHeader);
  PutI32(out, kRootId);
  PutI32(out, kNoHeaders);
  PutI32(out, 1);  // version 1.0
  PutI32(out, 0);

  // The library record has to precede the class, because ReadStream knows only the libraries it
  // has already passed.
  PutByte(out, kBinaryLibrary);
  PutI32(out, kLibraryId);
  PutText(out, libraryName);

  PutByte(out, kClassWithMembersAndTypes);
  PutI32(out, kRootId);
  PutText(out, object.className);
  PutI32(out, static_cast<std::int32_t>(object.members.size()));
  for (const NrbfMember& m : object.members) PutText(out, m.name);
  // Names, type bytes and primitive codes are three separate runs over the members, in the order
  // ReadClass takes them.
  for (const NrbfMember& m : object.members) {
    PutByte(out, TypeOf(m.value) == NrbfType::String ? kBinaryString : kBinaryPrimitive);
  }
  for (const NrbfMember& m : object.members) {
    if (TypeOf(m.value) != NrbfType::String) PutByte(out, PrimitiveCode(TypeOf(m.value)));
  }
  PutI32(out, kLibraryId);

  // String ids start at 3, after the object's 1 and the library's 2. Each string gets its own
  // record even when the text repeats, so two members holding "a" get ids 3 and 4, and an empty
  // string is a record of length zero.
  std::int32_t nextId = kLibraryId + 1;
  for (const NrbfMember& m : object.members) {
    switch (TypeOf(m.value)) {
      case NrbfType::Boolean:
        PutByte(out, std::get<bool>(m.value) ? 1 : 0);
        break;
      case NrbfType::Int32:
        PutI32(out, std::get<std::int32_t>(m.value));
        break;
      case NrbfType::Single:
        PutU32(out, std::bit_cast<std::uint32_t>(std::get<float>(m.value)));
        break;
      case NrbfType::Double:
        PutU64(out, std::bit_cast<std::uint64_t>(std::get<double>(m.value)));
        break;
      case NrbfType::String:
        PutByte(out, kBinaryObjectString);
        PutI32(out, nextId++);
        PutText(out, std::get<std::string>(m.value));
        break;
    }
  }
  PutByte(out, kMessageEnd);
  return out;
}

NrbfReadResult ReadNrbf(std::string_view bytes, const NrbfShape& expected) {
  NrbfReadResult result;
  // A fresh result is already Refused, so only the reason has to be set.
  if (bytes.size() > kNrbfMaxFileBytes) {
    result.error = "the file is larger than " + std::to_string(kNrbfMaxFileBytes) + " bytes";
    return result;
  }
  Reader in(bytes);
  if (!ReadStream(in, expected, result)) {
    // Starting over from a default result ensures that a refusal carries nothing but its reason.
    result = NrbfReadResult{};
    result.error = in.error();
  }
  return result;
}

}  // namespace engine
