// The binary record format of the game data file: what the writer produces, byte for byte, and
// what the reader takes from any writer and refuses from everywhere else.

#include "engine/serial/nrbf_record.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::NrbfClass;
using engine::NrbfMemberShape;
using engine::NrbfReadResult;
using engine::NrbfShape;
using engine::NrbfType;
using engine::ReadNrbf;
using engine::WriteNrbf;
using Kind = NrbfReadResult::Kind;

// Takes the bytes as a list, so zero bytes are kept; a string built from a plain literal would end
// at the first one.
std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

// Lowest byte first, whatever the byte order of the machine: 5 becomes 05 00 00 00 and -1 becomes
// FF FF FF FF.
std::string I32(std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  return Bytes({static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8), static_cast<unsigned char>(u >> 16),
                static_cast<unsigned char>(u >> 24)});
}

// A length-prefixed string shorter than 128 bytes: one length byte, then the text.
std::string Text(std::string_view text) { return std::string(1, static_cast<char>(text.size())) + std::string(text); }

constexpr NrbfMemberShape kGameDataMembers[] = {{"isRated", NrbfType::Boolean}};
// A shape is what the reader is told to expect: the class name, and each member's name and type.
// It holds no values.
constexpr NrbfShape kGameData{"GameData", kGameDataMembers};

// The object that fits kGameData. Its names must match the shape's letter for letter, or the
// reader refuses the file written from it.
NrbfClass GameData(bool isRated) { return {"GameData", {{"isRated", isRated}}}; }

// One member of every type, two of them strings.
constexpr NrbfMemberShape kLapMembers[] = {{"laps", NrbfType::Int32},    {"best", NrbfType::Single},
                                           {"total", NrbfType::Double},  {"rider", NrbfType::String},
                                           {"clean", NrbfType::Boolean}, {"team", NrbfType::String}};
constexpr NrbfShape kLap{"Lap", kLapMembers};

// The C++ type of each literal picks the stored type: 1.5f is a float and 2.5 a double, as kLap
// demands. The empty team shows that an empty string is still written as a record of its own.
NrbfClass Lap() {
  return {"Lap",
          {{"laps", 7},
           {"best", 1.5f},
           {"total", 2.5},
           {"rider", std::string("Ana")},
           {"clean", true},
           {"team", std::string("")}}};
}

// The name the writer puts into the file when the caller gives none.
const std::string kLibraryName(engine::kNrbfDefaultLibrary);

// What the reference serialiser writes for a GameData object, record by record.
std::string ReferenceGameDataFile(bool isRated) {
  // These bytes do not go through I32 or Text, so a mistake in those helpers cannot hide in this
  // expectation. The length 0x46 is 70, the size of the library text that follows it.
  return Bytes({
             0x00,                    // SerializationHeaderRecord
             0x01, 0x00, 0x00, 0x00,  //   RootId 1
             0xFF, 0xFF, 0xFF, 0xFF,  //   HeaderId -1
             0x01, 0x00, 0x00, 0x00,  //   MajorVersion 1
             0x00, 0x00, 0x00, 0x00,  //   MinorVersion 0
             0x0C,                    // BinaryLibrary
             0x02, 0x00, 0x00, 0x00,  //   LibraryId 2
             0x46,                    //   LibraryName: 70 bytes
         }) +
         "HighwayThrottle, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null" +
         Bytes({
             0x05,  // ClassWithMembersAndTypes
             0x01,
             0x00,
             0x00,
             0x00,  //   ObjectId 1
             0x08,
             'G',
             'a',
             'm',
             'e',
             'D',
             'a',
             't',
             'a',  //   Name "GameData"
             0x01,
             0x00,
             0x00,
             0x00,  //   MemberCount 1
             0x07,
             'i',
             's',
             'R',
             'a',
             't',
             'e',
             'd',   //   MemberNames "isRated"
             0x00,  //   BinaryTypeEnum Primitive
             0x01,  //   PrimitiveTypeEnum Boolean
             0x02,
             0x00,
             0x00,
             0x00,                                         //   LibraryId 2
             static_cast<unsigned char>(isRated ? 1 : 0),  //   isRated
             0x0B,                                         // MessageEnd
         });
}

TEST(NrbfWriter, WritesWhatTheReferenceSerialiserWritesForGameData) {
  for (const bool isRated : {false, true}) {
    SCOPED_TRACE(isRated);
    // Both files are 127 bytes long and differ in one of them, the flag just before the end
    // record.
    EXPECT_EQ(WriteNrbf(GameData(isRated)), ReferenceGameDataFile(isRated));
  }
}

TEST(NrbfWriter, WritesPrimitivesInlineAndStringsAsStringRecords) {
  // The type section has two runs: first one byte for each of the six members, then one more byte
  // for each of the four primitives; strings add nothing to the second run. Object ids go on
  // counting after the object (1) and the library (2), so the two strings get 3 and 4. 1.5f is
  // 0x3FC00000, stored lowest byte first as 00 00 C0 3F.
  const std::string expected =
      Bytes({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}) +
      Bytes({0x0C, 0x02, 0x00, 0x00, 0x00, 0x0B}) + "Scripts 1.0" +  // BinaryLibrary 2, 11-byte name
      Bytes({0x05, 0x01, 0x00, 0x00, 0x00}) + Text("Lap") +          // ClassWithMembersAndTypes, ObjectId 1
      Bytes({0x06, 0x00, 0x00, 0x00}) +                              //   MemberCount 6
      Text("laps") + Text("best") + Text("total") + Text("rider") + Text("clean") + Text("team") +
      Bytes({0x00, 0x00, 0x00, 0x01, 0x00, 0x01}) +  //   BinaryTypeEnums: Primitive ×3, String, Primitive, String
      Bytes({0x08, 0x0B, 0x06, 0x01}) +              //   PrimitiveTypeEnums: Int32, Single, Double, Boolean
      Bytes({0x02, 0x00, 0x00, 0x00}) +              //   LibraryId 2
      Bytes({0x07, 0x00, 0x00, 0x00}) +              // laps 7
      Bytes({0x00, 0x00, 0xC0, 0x3F}) +              // best 1.5f
      Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40}) +  // total 2.5
      Bytes({0x06, 0x03, 0x00, 0x00, 0x00}) + Text("Ana") +      // rider: BinaryObjectString, ObjectId 3
      Bytes({0x01}) +                                            // clean true
      Bytes({0x06, 0x04, 0x00, 0x00, 0x00, 0x00}) +              // team: BinaryObjectString, ObjectId 4, ""
      Bytes({0x0B});                                             // MessageEnd
  // The second argument replaces the default library name.
  EXPECT_EQ(WriteNrbf(Lap(), "Scripts 1.0"), expected);
}

TEST(NrbfReader, ReadsBackEveryValueItWrites) {
  // Length bytes carry seven bits each, lowest first, and the high bit says that another follows:
  // 200 is 0xC8 0x01, or 72 + 1 × 128.
  const std::string longText(200, 'x');  // needs two length bytes
  // Values that a careless copy would change: the lowest int, a negative zero, a NaN, and text
  // with an accent, quotes and a line break.
  const NrbfClass extremes{"Lap",
                           {{"laps", std::numeric_limits<std::int32_t>::min()},
                            {"best", -0.0f},
                            {"total", std::numeric_limits<double>::quiet_NaN()},
                            {"rider", longText},
                            {"clean", false},
                            {"team", std::string("R\xC3\xA9gion \"7\"\n")}}};
  for (const NrbfClass& written : {Lap(), extremes}) {
    const NrbfReadResult read = ReadNrbf(WriteNrbf(written), kLap);
    ASSERT_EQ(read.kind, Kind::Object) << read.error;
    EXPECT_EQ(read.libraryName, kLibraryName);
    EXPECT_EQ(read.object.className, "Lap");
    ASSERT_EQ(read.object.members.size(), written.members.size());
    for (size_t i = 0; i < written.members.size(); ++i) {
      SCOPED_TRACE(written.members[i].name);
      const auto& got = read.object.members[i];
      EXPECT_EQ(got.name, written.members[i].name);
      // Stops here if the stored types differ, because std::get below would throw on the wrong
      // one.
      ASSERT_EQ(got.value.index(), written.members[i].value.index());
      // Bits, so that -0 and NaN count as read back.
      if (const float* f = std::get_if<float>(&got.value)) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*f),
                  std::bit_cast<std::uint32_t>(std::get<float>(written.members[i].value)));
      } else if (const double* d = std::get_if<double>(&got.value)) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*d),
                  std::bit_cast<std::uint64_t>(std::get<double>(written.members[i].value)));
      } else {
        EXPECT_EQ(got.value, written.members[i].value);
      }
    }
  }
}

// The 17 bytes a file opens with: record type 0, root id 1, header id -1, then version 1.0. The
// root id has to be the object id of the class record.
const std::string kHeader = Bytes({0x00}) + I32(1) + I32(-1) + I32(1) + I32(0);

// A GameData file spelled record by record; each refused case spoils one part.
struct GameDataParts {
  std::string header = kHeader;
  // The id 2 given here is the one libraryRef points to; the two must be changed together.
  std::string libraries = Bytes({0x0C}) + I32(2) + Text("Other Scripts");
  // Record type 5 and object id 1, then the class name, the number of members and their names.
  std::string classHead = Bytes({0x05}) + I32(1) + Text("GameData") + I32(1) + Text("isRated");
  // One byte says that the member is a primitive, the next that it is a Boolean.
  std::string types = Bytes({0x00, 0x01});
  std::string libraryRef = I32(2);
  std::string values = Bytes({0x01});
  std::string end = Bytes({0x0B});
  // Joins the parts in the order the format asks for. A part that a case clears drops out of the
  // file without leaving a gap.
  std::string Join() const { return header + libraries + classHead + types + libraryRef + values + end; }
};

struct OtherWriterCase {
  const char* name;
  std::string file;
  const NrbfShape* shape;
  std::vector<engine::NrbfValue> values;  // in the shape's order
  std::string libraryName;
};

TEST(NrbfReader, ReadsFilesOfOtherWriters) {
  // The ids are free as long as they agree: root id 5 matches object id 5, and the class names
  // library 7. The expected library name belongs to 7, so the reader may not simply take the first
  // library it meets.
  GameDataParts otherIds;
  otherIds.header = Bytes({0x00}) + I32(5) + I32(0) + I32(1) + I32(0);
  otherIds.libraries = Bytes({0x0C}) + I32(3) + Text("Unused") + Bytes({0x0C}) + I32(7) + Text("Other Scripts");
  otherIds.classHead = Bytes({0x05}) + I32(5) + Text("GameData") + I32(1) + Text("isRated");
  otherIds.libraryRef = I32(7);

  GameDataParts longLength;  // a length spelled in more bytes than it needs
  // 0x88 0x80 0x00 gives 8 + 0 + 0, the length of "GameData", in three bytes where one would do.
  longLength.classHead = Bytes({0x05}) + I32(1) + Bytes({0x88, 0x80, 0x00}) + "GameData" + I32(1) + Text("isRated");

  // Members in another order, a string repeated by reference, a string inline, a null string.
  const std::string lapFile = kHeader + Bytes({0x0C}) + I32(2) + Text("Other Scripts") + Bytes({0x05}) + I32(1) +
                              Text("Lap") + I32(6) + Text("team") + Text("rider") + Text("clean") + Text("total") +
                              Text("best") + Text("laps") + Bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x00}) +
                              Bytes({0x12, 0x01, 0x06, 0x0B, 0x08}) + I32(2) + Bytes({0x06}) + I32(9) +
                              Text("Blue") +                           // team
                              Text("Ana") +                            // rider, inline
                              Bytes({0x00}) +                          // clean
                              Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}) +  // total 1.0
                              Bytes({0x00, 0x00, 0x20, 0x41}) +        // best 10.0f
                              I32(-3) + Bytes({0x0B});
  // The rider is a string record with id 3; the team is a reference to id 3 and must come out with
  // the same text.
  const std::string lapWithReference =
      kHeader + Bytes({0x0C}) + I32(2) + Text("L") + Bytes({0x05}) + I32(1) + Text("Lap") + I32(6) + Text("laps") +
      Text("best") + Text("total") + Text("rider") + Text("clean") + Text("team") +
      Bytes({0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x08, 0x0B, 0x06, 0x01}) + I32(2) + I32(1) + I32(0) + I32(0) + I32(0) +
      Bytes({0x06}) + I32(3) + Text("Same") + Bytes({0x00}) + Bytes({0x09}) + I32(3) + Bytes({0x0B});
  // The rider is a null record here, which is read as an empty string and not refused.
  const std::string lapWithNull = kHeader + Bytes({0x0C}) + I32(2) + Text("L") + Bytes({0x05}) + I32(1) + Text("Lap") +
                                  I32(6) + Text("laps") + Text("best") + Text("total") + Text("rider") + Text("clean") +
                                  Text("team") + Bytes({0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x08, 0x0B, 0x06, 0x01}) +
                                  I32(2) + I32(1) + I32(0) + I32(0) + I32(0) + Bytes({0x0A}) + Bytes({0x01}) +
                                  Bytes({0x06}) + I32(3) + Text("T") + Bytes({0x0B});

  // The values stand in the shape's order, whatever the file's order is. lapFile stores laps last,
  // yet its -3 comes first here.
  const OtherWriterCase cases[] = {
      {"another library name", GameDataParts{}.Join(), &kGameData, {true}, "Other Scripts"},
      {"other ids and two libraries", otherIds.Join(), &kGameData, {true}, "Other Scripts"},
      {"a long length prefix", longLength.Join(), &kGameData, {true}, "Other Scripts"},
      {"members in another order",
       lapFile,
       &kLap,
       {-3, 10.0f, 1.0, std::string("Ana"), false, std::string("Blue")},
       "Other Scripts"},
      {"a string by reference",
       lapWithReference,
       &kLap,
       {1, 0.0f, 0.0, std::string("Same"), false, std::string("Same")},
       "L"},
      {"a null string", lapWithNull, &kLap, {1, 0.0f, 0.0, std::string(), true, std::string("T")}, "L"},
  };
  for (const OtherWriterCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NrbfReadResult read = ReadNrbf(c.file, *c.shape);
    ASSERT_EQ(read.kind, Kind::Object) << read.error;
    EXPECT_EQ(read.libraryName, c.libraryName);
    ASSERT_EQ(read.object.members.size(), c.values.size());
    for (size_t i = 0; i < c.values.size(); ++i) {
      // Members come back in the order of the shape, so a caller can pick them by index.
      EXPECT_EQ(read.object.members[i].name, c.shape->members[i].name);
      EXPECT_EQ(read.object.members[i].value, c.values[i]) << c.shape->members[i].name;
    }
  }
}

// A file may say that its root is null, with or without a library record before it. That result is
// apart from both others: no object, but no error either.
TEST(NrbfReader, ARootNullObjectIsNoObject) {
  for (const std::string& file :
       {kHeader + Bytes({0x0A, 0x0B}), kHeader + Bytes({0x0C}) + I32(2) + Text("Scripts") + Bytes({0x0A, 0x0B})}) {
    const NrbfReadResult read = ReadNrbf(file, kGameData);
    EXPECT_EQ(read.kind, Kind::Null) << read.error;
    EXPECT_TRUE(read.error.empty());
    EXPECT_TRUE(read.object.members.empty());
  }
}

struct RefusedCase {
  const char* name;
  std::string file;
  std::string reason;  // a part of the reason given
};

std::vector<RefusedCase> RefusedCases() {
  std::vector<RefusedCase> cases;
  // Every case starts from fresh, good parts and spoils them in its own function, so no case
  // affects the next. The reason is matched as well, so a file refused on other grounds than the
  // intended one fails the test.
  auto add = [&](const char* name, auto spoil, std::string reason) {
    GameDataParts parts;
    spoil(parts);
    cases.push_back({name, parts.Join(), std::move(reason)});
  };
  // Only the first byte changes, from record type 0 to 0x0C; the ids and version behind it stay
  // good.
  add(
      "no header", [](GameDataParts& p) { p.header = Bytes({0x0C}) + p.header.substr(1); },
      "does not start with a serialization header");
  add(
      "another version", [](GameDataParts& p) { p.header = Bytes({0x00}) + I32(1) + I32(-1) + I32(2) + I32(0); },
      "version");
  // The header promises object 4 while the class record has id 1.
  add(
      "root id of another object",
      [](GameDataParts& p) { p.header = Bytes({0x00}) + I32(4) + I32(-1) + I32(1) + I32(0); }, "root id");
  add(
      "another class",
      [](GameDataParts& p) { p.classHead = Bytes({0x05}) + I32(1) + Text("GameDatum") + I32(1) + Text("isRated"); },
      "not of class 'GameData'");
  // The name is compared as a whole; ending in "GameData" is not enough.
  add(
      "a namespaced class",
      [](GameDataParts& p) { p.classHead = Bytes({0x05}) + I32(1) + Text("Ns.GameData") + I32(1) + Text("isRated"); },
      "not of class 'GameData'");
  // The file is consistent in itself: two names, two types and two values. It is refused only
  // because the shape has a single member.
  add(
      "an extra member",
      [](GameDataParts& p) {
        p.classHead = Bytes({0x05}) + I32(1) + Text("GameData") + I32(2) + Text("isRated") + Text("coins");
        p.types = Bytes({0x00, 0x00, 0x01, 0x08});
        p.values = Bytes({0x01}) + I32(5);
      },
      "2 members where 1 are expected");
  add(
      "no members",
      [](GameDataParts& p) {
        p.classHead = Bytes({0x05}) + I32(1) + Text("GameData") + I32(0);
        p.types.clear();
        p.values.clear();
      },
      "0 members where 1 are expected");
  // Differs from the expected name in the case of its first letter.
  add(
      "another member name",
      [](GameDataParts& p) { p.classHead = Bytes({0x05}) + I32(1) + Text("GameData") + I32(1) + Text("IsRated"); },
      "member that is not expected");
  // Type and value agree here as a four-byte integer, so the complaint is about the shape and not
  // about damaged data.
  add(
      "a member of another primitive type",
      [](GameDataParts& p) {
        p.types = Bytes({0x00, 0x08});
        p.values = I32(1);
      },
      "member 'isRated' has the wrong type");
  add(
      "a string member",
      [](GameDataParts& p) {
        p.types = Bytes({0x01});
        p.values = Bytes({0x06}) + I32(3) + Text("true");
      },
      "member 'isRated' has the wrong type");
  // The type byte for a class is followed by that class's name and library id. The member is
  // refused at its type, before any value is looked at.
  add(
      "a class member", [](GameDataParts& p) { p.types = Bytes({0x04}) + Text("Flag") + I32(2); },
      "neither a primitive nor a string");
  add(
      "an unknown primitive type",
      [](GameDataParts& p) {
        p.types = Bytes({0x00, 0x04});
      },
      "wrong type");
  add(
      "a library never defined", [](GameDataParts& p) { p.libraryRef = I32(3); }, "library the file does not define");
  // libraryRef still says 2, but nothing defines that id any more.
  add(
      "no library at all", [](GameDataParts& p) { p.libraries.clear(); }, "library the file does not define");
  // Definition and reference agree on 0, so the id itself is what gets refused.
  add(
      "a library id of zero",
      [](GameDataParts& p) {
        p.libraries = Bytes({0x0C}) + I32(0) + Text("L");
        p.libraryRef = I32(0);
      },
      "library id");
  add(
      "a Boolean that is neither 0 nor 1", [](GameDataParts& p) { p.values = Bytes({0x02}); }, "not a valid Boolean");
  add(
      "trailing garbage", [](GameDataParts& p) { p.end += "junk"; }, "4 bytes follow the end record");
  // A null record, type 10, stands between the object and the end record.
  add(
      "another record after the object",
      [](GameDataParts& p) {
        p.end = Bytes({0x0A, 0x0B});
      },
      "followed by a record of type 10");
  add(
      "a string record as the root",
      [](GameDataParts& p) {
        p.classHead = Bytes({0x06}) + I32(1) + Text("GameData");
        p.types.clear();
        p.libraryRef.clear();
        p.values.clear();
      },
      "record of type 6 where the object should be");
  // 0x81 0x08 is 1 + 8 × 128 = 1025, one byte over the cap, and the name really has that length.
  add(
      "a class name over the cap",
      [](GameDataParts& p) {
        p.classHead = Bytes({0x05}) + I32(1) + Bytes({0x81, 0x08}) + std::string(1025, 'G') + I32(1) + Text("isRated");
      },
      "the class name is longer than 1024 bytes");
  // The five bytes spell 2147483647 and no text follows them. The reason must be the cap, so the
  // length has to be judged before the text is read or space is made for it.
  add(
      "a length of two gigabytes",
      [](GameDataParts& p) {
        p.libraries = Bytes({0x0C}) + I32(2) + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07});
      },
      "a library name is longer than");
  // The fifth byte adds 16 × 2^28, which is 2^32. In 32 bits that would wrap to a harmless-looking
  // length of 0.
  add(
      "a length of more than 31 bits",
      [](GameDataParts& p) {
        p.libraries = Bytes({0x0C}) + I32(2) + Bytes({0x80, 0x80, 0x80, 0x80, 0x10}) + "x";
      },
      "length of a library name is malformed");
  // The count is checked before the names: with it taken at its word, the reader would ask for two
  // billion of them.
  add(
      "a huge member count",
      [](GameDataParts& p) { p.classHead = Bytes({0x05}) + I32(1) + Text("GameData") + I32(0x7FFFFFFF); },
      "member count is out of range");
  add(
      "a negative member count",
      [](GameDataParts& p) { p.classHead = Bytes({0x05}) + I32(1) + Text("GameData") + I32(-1); },
      "member count is out of range");
  cases.push_back({"an empty file", "", "truncated: it ends after 0 bytes, in the header"});
  cases.push_back({"text", "{\"isRated\":true}", "does not start with a serialization header"});
  // The zeros follow a complete good file. The reason names the size and not the extra bytes, so
  // the size is checked first.
  cases.push_back(
      {"a file over the size cap", GameDataParts{}.Join() + std::string(64 * 1024, '\0'), "larger than 65536 bytes"});
  // The file also ends after these records, yet the reason must be the number of libraries and not
  // a cut-short file.
  std::string seventeenLibraries;
  for (int id = 1; id <= 17; ++id) seventeenLibraries += Bytes({0x0C}) + I32(id) + Text("L");
  cases.push_back({"too many libraries", kHeader + seventeenLibraries, "too many libraries"});
  return cases;
}

TEST(NrbfReader, RefusesForeignAndDamagedFilesSayingWhy) {
  for (const RefusedCase& c : RefusedCases()) {
    SCOPED_TRACE(c.name);
    const NrbfReadResult read = ReadNrbf(c.file, kGameData);
    EXPECT_EQ(read.kind, Kind::Refused);
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
    // A refused file hands out no members, not even those read before the fault.
    EXPECT_TRUE(read.object.members.empty());
  }
}

TEST(NrbfReader, RefusesAFileCutShortAtAnyByte) {
  const struct {
    std::string file;
    const NrbfShape* shape;
  } goods[] = {{WriteNrbf(GameData(true)), &kGameData}, {WriteNrbf(Lap()), &kLap}};
  for (const auto& good : goods) {
    // The whole file has to be good first; otherwise the refusals below would say nothing about
    // the cuts.
    ASSERT_EQ(ReadNrbf(good.file, *good.shape).kind, Kind::Object);
    // Runs from the empty file up to one that lacks just its last byte, the end record.
    for (size_t length = 0; length < good.file.size(); ++length) {
      const NrbfReadResult read = ReadNrbf(good.file.substr(0, length), *good.shape);
      EXPECT_EQ(read.kind, Kind::Refused) << "cut at " << length;
      EXPECT_NE(read.error.find("truncated"), std::string::npos) << "cut at " << length << ": " << read.error;
    }
  }
}

// Every single-byte change of a good file is either refused with a reason or read as an object of
// exactly the expected shape; under the sanitizer build this also proves no read goes astray.
TEST(NrbfReader, SurvivesEverySingleByteChange) {
  const struct {
    std::string file;
    const NrbfShape* shape;
  } goods[] = {{WriteNrbf(GameData(false)), &kGameData}, {WriteNrbf(Lap()), &kLap}};
  for (const auto& good : goods) {
    int accepted = 0;
    int refused = 0;
    // Every position takes each of the 255 other values, so the 127-byte GameData file alone is
    // read 32385 times.
    for (size_t at = 0; at < good.file.size(); ++at) {
      for (int value = 0; value < 256; ++value) {
        if (static_cast<unsigned char>(good.file[at]) == value) continue;
        std::string mutated = good.file;
        mutated[at] = static_cast<char>(value);
        const NrbfReadResult read = ReadNrbf(mutated, *good.shape);
        if (read.kind == Kind::Refused) {
          ++refused;
          EXPECT_FALSE(read.error.empty());
          continue;
        }
        ++accepted;
        // No single change may turn the object into a null one.
        ASSERT_EQ(read.kind, Kind::Object) << "byte " << at << " = " << value;
        ASSERT_EQ(read.object.members.size(), good.shape->members.size());
        for (size_t i = 0; i < good.shape->members.size(); ++i) {
          EXPECT_EQ(read.object.members[i].name, good.shape->members[i].name);
          // Relies on the value type listing its alternatives in the order of NrbfType, so that
          // the stored index equals the enumerator's number. Reordering either of them breaks
          // this.
          EXPECT_EQ(read.object.members[i].value.index(), static_cast<size_t>(good.shape->members[i].type));
        }
      }
    }
    // The library name's bytes, the header id and the values may change freely; the structure may not.
    EXPECT_GT(accepted, 0);
    // Both counts must be above zero, or one of the two branches above was not tested at all.
    EXPECT_GT(refused, 0);
  }

  // The flag's own byte: 1 reads as true, anything else but 0 is refused.
  std::string file = WriteNrbf(GameData(false));
  // The last byte is the end record, and the flag stands right before it.
  const size_t flag = file.size() - 2;
  // Starts at 1 because 0 is the file as it was written.
  for (int value = 1; value < 256; ++value) {
    file[flag] = static_cast<char>(value);
    const NrbfReadResult read = ReadNrbf(file, kGameData);
    if (value == 1) {
      ASSERT_EQ(read.kind, Kind::Object);
      EXPECT_EQ(read.object.members[0].value, engine::NrbfValue(true));
    } else {
      EXPECT_EQ(read.kind, Kind::Refused) << value;
    }
  }
}

}  // namespace
