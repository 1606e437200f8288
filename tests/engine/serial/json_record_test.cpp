/*
 * Checks how records declared with HT_RECORD become JSON text and come back through ToJson,
 * FromJson and FromJsonOverwrite. Many tests read a literal document into a RoadConfig and compare
 * the whole record, so a field changed by accident fails too. The fixture listens to the log
 * during each test, because the reader reports in two ways: an Info line names a field it could
 * not take and the rest is still read, while an Error line means the whole document was refused.
 * The later tests cover exact number text, floats compared by their bits, invalid UTF-8 and a
 * record of seventy fields.
 */
#include "engine/serial/json_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>

#include "engine/core/log.h"

namespace {

using engine::FromJson;
using engine::FromJsonOverwrite;
using engine::ToJson;

// Enumerations travel as their numbers: Fog is written as 2, and the text "Rain" is refused.
enum class Weather { Clear, Rain, Fog };
// Starts at 1 and is stored in a byte, so a field that was zeroed by mistake differs from every
// named value.
enum class Surface : std::uint8_t { Asphalt = 1, Gravel = 2 };

// The default is 1 rather than 0, which tells a kept default from a zeroed field.
struct Inner {
  int x = 1;
  bool operator==(const Inner&) const = default;
  HT_RECORD(x)
};

struct Sample {
  std::string name = "a";
  int count = 3;
  float ratio = 0.7f;
  Inner inner;
  HT_RECORD(name, count, ratio, inner)
};

struct Lane {
  int index = 0;
  float speed = 20.0f;
  bool operator==(const Lane&) const = default;
  HT_RECORD(index, speed)
};

// Holds one field of each supported kind. The tests lean on these defaults: lanes falls back to 3,
// ratio to 0.7 and distance to 1.5 when a value is refused or null, so changing one means changing
// the expectations as well.
struct RoadConfig {
  bool night = false;
  int lanes = 3;
  std::int64_t bestScore = 0;
  std::uint8_t level = 1;
  double distance = 1.5;
  float ratio = 0.7f;
  std::string title = "Highway";
  Weather weather = Weather::Clear;
  Surface surface = Surface::Asphalt;
  // Not empty by default, so reading [] or [9] shows that a list is replaced and not appended to.
  std::vector<int> prices{100, 200};
  std::vector<std::string> tags;
  std::vector<bool> flags;
  std::vector<Lane> laneList;
  Inner inner;
  bool operator==(const RoadConfig&) const = default;
  // The order of the names here is the order of the keys in the written text.
  HT_RECORD(night, lanes, bestScore, level, distance, ratio, title, weather, surface, prices, tags, flags,
            laneList, inner)
};

// Failure output shows records as their JSON.
template <engine::JsonRecord T>
void PrintTo(const T& record, std::ostream* os) {
  *os << ToJson(record);
}

class JsonRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this, so TearDown has to remove it before the fixture goes away; otherwise
    // a later log line would write into a destroyed vector.
    sink_ = engine::Log::AddSink([this](const engine::LogLine& line) { lines_.push_back(line); });
  }
  void TearDown() override { engine::Log::RemoveSink(sink_); }

  // Returns copies, so a list taken earlier keeps its size while more lines arrive.
  std::vector<std::string> Lines(engine::LogLevel level) const {
    std::vector<std::string> texts;
    for (const auto& line : lines_) {
      if (line.level == level) texts.push_back(line.text);
    }
    return texts;
  }

  // A refused document fails the test without ending it; the caller goes on with a default record,
  // and the message shows the text that was refused.
  RoadConfig Read(const std::string& text) {
    const std::optional<RoadConfig> record = FromJson<RoadConfig>(text);
    EXPECT_TRUE(record.has_value()) << text;
    return record.value_or(RoadConfig{});
  }

 private:
  int sink_ = 0;
  std::vector<engine::LogLine> lines_;
};

TEST_F(JsonRecordTest, WritesCompactFieldsInDeclarationOrder) {
  // The float 0.7f is written as 0.7. Widened to a double first, it would show as
  // 0.699999988079071.
  EXPECT_EQ(ToJson(Sample{}), R"({"name":"a","count":3,"ratio":0.7,"inner":{"x":1}})");

  RoadConfig road;
  road.tags = {"a\"b", "line\nbreak"};
  road.flags = {true, false};
  road.laneList = {Lane{1, 12.5f}};
  road.weather = Weather::Fog;
  // In these raw strings \" and \n are two characters each, the JSON escapes for the quote and the
  // line break set above.
  EXPECT_EQ(ToJson(road),
            R"({"night":false,"lanes":3,"bestScore":0,"level":1,"distance":1.5,"ratio":0.7,"title":"Highway",)"
            R"("weather":2,"surface":1,"prices":[100,200],"tags":["a\"b","line\nbreak"],"flags":[true,false],)"
            R"("laneList":[{"index":1,"speed":12.5}],"inner":{"x":1}})");
}

TEST_F(JsonRecordTest, MissingAndUnknownKeysLeaveTheConstructedRecord) {
  RoadConfig expected;
  expected.lanes = 5;
  // Keys match letter for letter: "Lanes" is not "lanes".
  EXPECT_EQ(Read(R"({"lanes":5,"Lanes":9,"extra":{"deep":[1,{"x":2}]},"x":7})"), expected);
  EXPECT_EQ(Read("{}"), RoadConfig{});
  EXPECT_TRUE(Lines(engine::LogLevel::Info).empty());
}

TEST_F(JsonRecordTest, ReadsEveryFieldKind) {
  RoadConfig expected;
  expected.night = true;
  // Needs more than 32 bits, so a detour through int would change it.
  expected.bestScore = -9000000000;
  expected.level = 255;
  expected.distance = 0.25;
  expected.ratio = 0.5f;
  expected.title = "Night Run \u00e9";
  expected.weather = Weather::Rain;
  expected.surface = Surface::Gravel;
  expected.prices = {};
  expected.tags = {"x", "y"};
  expected.flags = {false, true};
  // The second lane has no speed in the document and keeps 20; the third is null there and comes
  // out as a default Lane.
  expected.laneList = {Lane{1, 12.5f}, Lane{2, 20.0f}, Lane{}};
  expected.inner.x = 7;
  EXPECT_EQ(Read(R"({"night":true,"bestScore":-9000000000,"level":255,"distance":0.25,"ratio":0.5,)"
                 R"("title":"Night Run \u00e9","weather":1,"surface":2,"prices":[],"tags":["x","y"],)"
                 R"("flags":[false,true],"laneList":[{"index":1,"speed":12.5},{"index":2},null],)"
                 R"("inner":{"x":7}})"),
            expected);
}

TEST_F(JsonRecordTest, NestedRecordAbsentOrNullKeepsItsDefaults) {
  for (const char* text : {R"({"lanes":5})", R"({"lanes":5,"inner":null})", R"({"lanes":5,"inner":{}})"}) {
    const RoadConfig road = Read(text);
    EXPECT_EQ(road.lanes, 5) << text;
    EXPECT_EQ(road.inner, Inner{}) << text;
  }
  EXPECT_TRUE(Lines(engine::LogLevel::Info).empty());
}

struct IntegerCase {
  const char* value;
  std::optional<int> read;  // nullopt: refused, the field keeps 3
};

TEST_F(JsonRecordTest, IntegerFieldAcceptsOnlyWholeValuesInRange) {
  // The limits are tested on both sides: 2147483647 is taken and 2147483648 refused. 4.0 counts as
  // whole although it is spelled as a fraction. 18446744073709551615 is the largest unsigned
  // 64-bit value and would turn into -1 if it were simply cast to int.
  const IntegerCase cases[] = {
      {"7", 7},
      {"-2147483648", std::numeric_limits<int>::min()},
      {"2147483647", std::numeric_limits<int>::max()},
      {"4.0", 4},
      {"-0.0", 0},
      {"2.5", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"1e10", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"true", std::nullopt},
      {"\"7\"", std::nullopt},
  };
  for (const auto& c : cases) {
    const RoadConfig road = Read(std::string(R"({"lanes":)") + c.value + "}");
    // No accepted case has the value 3, so a kept default cannot pass for a value that was read.
    EXPECT_EQ(road.lanes, c.read.value_or(3)) << c.value;
  }
  // uint8 and the uint8 enumeration refuse what does not fit in a byte.
  const RoadConfig road = Read(R"({"level":256,"surface":-1})");
  // Cut down to a byte, 256 would become 0 and -1 would become 255; both are refused instead.
  EXPECT_EQ(road.level, 1);
  EXPECT_EQ(road.surface, Surface::Asphalt);
  // 300 would wrap to 44, which the enumeration's byte could hold without notice.
  EXPECT_EQ(Read(R"({"surface":300})").surface, Surface::Asphalt);
}

struct WrongTypeCase {
  const char* member;  // added to a document that also sets lanes
  const char* loggedPath;
};

TEST_F(JsonRecordTest, WrongTypeKeepsTheFieldAndLogsItsName) {
  // 1e39 is a valid JSON number but lies above the largest float, about 3.4e38. One wrong element,
  // as in [1,"x",3], refuses the whole list, so prices stays at 100 and 200. A wrong field inside
  // a nested record is logged with a dotted path.
  const WrongTypeCase cases[] = {
      {R"("night":1)", "night"},
      {R"("title":5)", "title"},
      {R"("ratio":"0.5")", "ratio"},
      {R"("ratio":1e39)", "ratio"},
      {R"("distance":[1])", "distance"},
      {R"("weather":"Rain")", "weather"},
      {R"("prices":7)", "prices"},
      {R"("prices":[1,"x",3])", "prices"},
      {R"("tags":[1])", "tags"},
      {R"("inner":5)", "inner"},
      {R"("inner":{"x":"one"})", "inner.x"},
      {R"("laneList":[{"index":1},3])", "laneList"},
      {R"("laneList":{"index":1})", "laneList"},
  };
  for (const auto& c : cases) {
    const std::size_t before = Lines(engine::LogLevel::Info).size();
    RoadConfig expected;
    expected.lanes = 5;
    // lanes comes before the bad member and must still arrive as 5, while every other field stays
    // at its default.
    EXPECT_EQ(Read(std::string(R"({"lanes":5,)") + c.member + "}"), expected) << c.member;
    const std::vector<std::string> info = Lines(engine::LogLevel::Info);
    ASSERT_EQ(info.size(), before + 1) << c.member;
    // The quotes are part of the search, so 'inner' does not match a line about 'inner.x'.
    EXPECT_NE(info.back().find(std::string("'") + c.loggedPath + "'"), std::string::npos) << info.back();
  }
  EXPECT_TRUE(Lines(engine::LogLevel::Error).empty());
}

TEST_F(JsonRecordTest, BadFieldInsideAListElementKeepsTheElement) {
  const RoadConfig road = Read(R"({"laneList":[{"index":1},{"index":"two","speed":3.5}]})");
  // The element survives with its good field: index falls back to 0 while speed becomes 3.5. Only
  // an element that is no object at all costs the whole list.
  EXPECT_EQ(road.laneList, (std::vector<Lane>{Lane{1, 20.0f}, Lane{0, 3.5f}}));
  const std::vector<std::string> info = Lines(engine::LogLevel::Info);
  ASSERT_EQ(info.size(), 1u);
  EXPECT_NE(info[0].find("'laneList[1].index'"), std::string::npos) << info[0];
}

TEST_F(JsonRecordTest, MalformedOrNonObjectDocumentIsRejectedWithOneErrorLine) {
  // The bad part comes after 5000 characters, yet the logged line must stay within 250 bytes.
  const std::string longGarbage = "{\"title\":\"" + std::string(5000, 'x') + "\" oops";
  // A reader that called itself for each bracket could run out of stack here.
  const std::string deepUnclosed(100000, '[');
  // The text with the embedded zero byte needs its length of 12 given, or the string would end at
  // that byte. The last four texts are valid JSON but not objects.
  const std::string texts[] = {
      "",
      "   ",
      "{",
      R"({"lanes":})",
      R"({'lanes':1})",
      R"({"lanes":1,})",
      R"({"lanes":1} trailing)",
      R"({"lanes":1e999})",
      "{\"title\":\"\xff\"}",
      std::string("{\"lanes\":1\0}", 12),
      "// comment\n{}",
      longGarbage,
      deepUnclosed,
      "[1,2]",
      "42",
      R"("text")",
      "null",
  };
  for (const auto& text : texts) {
    const std::size_t before = Lines(engine::LogLevel::Error).size();
    EXPECT_FALSE(FromJson<RoadConfig>(text).has_value()) << text.substr(0, 40);
    RoadConfig road;
    road.lanes = 9;
    EXPECT_FALSE(FromJsonOverwrite(text, road));
    // Several texts set lanes to 1 before they go wrong, so a reader that stored values while
    // still parsing would leave 1 here.
    EXPECT_EQ(road.lanes, 9);
    const std::vector<std::string> errors = Lines(engine::LogLevel::Error);
    // Two more lines, one from FromJson and one from FromJsonOverwrite.
    ASSERT_EQ(errors.size(), before + 2) << text.substr(0, 40);
    EXPECT_LE(errors.back().size(), 250u) << errors.back();
  }
  // The parser's own words reach the log.
  EXPECT_NE(Lines(engine::LogLevel::Error).front().find("parse error"), std::string::npos);
}

TEST_F(JsonRecordTest, OverwriteChangesOnlyWhatTheDocumentSays) {
  RoadConfig road;
  road.lanes = 6;
  road.title = "Saved";
  road.inner.x = 4;
  road.prices = {1, 2, 3};
  road.laneList = {Lane{}, Lane{}};
  ASSERT_TRUE(FromJsonOverwrite(R"({"night":true,"inner":{},"prices":[9],"laneList":null})", road));
  RoadConfig expected = road;
  expected.night = true;
  expected.prices = {9};
  EXPECT_EQ(road, expected);
}

TEST_F(JsonRecordTest, RoundTripKeepsEveryValue) {
  RoadConfig road;
  road.night = true;
  road.lanes = std::numeric_limits<int>::min();
  // Passed through a double, this value would round up to 2^63 and no longer fit.
  road.bestScore = std::numeric_limits<std::int64_t>::max();
  road.level = 200;
  road.distance = 1.0 / 3.0;
  road.ratio = -0.0f;
  road.title = "quote \" back \\ tab \t ctrl \x01 \u00fc\u2603";
  road.weather = Weather::Fog;
  road.surface = Surface::Gravel;
  road.prices = {-1, 0, 1};
  road.tags = {"", "b"};
  road.flags = {true, true, false};
  // The smallest positive float and the largest one.
  road.laneList = {Lane{3, 1e-45f}, Lane{4, std::numeric_limits<float>::max()}};
  road.inner.x = -12;
  const std::optional<RoadConfig> back = FromJson<RoadConfig>(ToJson(road));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, road);
  // -0.0 equals 0.0, so the comparison above cannot see a lost sign.
  EXPECT_TRUE(std::signbit(back->ratio));
}

struct FloatList {
  std::vector<float> values;
  HT_RECORD(values)
};

TEST_F(JsonRecordTest, FloatsComeBackBitForBit) {
  FloatList list;
  // 7.038531e-26 is the float whose shortest text does not survive a trip through a double.
  list.values = {7.038531e-26f, -7.038531e-26f, 1e-45f, 1.17549435e-38f, 16777217.0f, 0.1f};
  // A fixed seed gives the same floats in every run, so a failure can be repeated.
  std::mt19937 bits(7);
  while (list.values.size() < 100000) {
    const std::uint32_t b = bits();
    float f;
    std::memcpy(&f, &b, sizeof f);
    // NaN and the infinities are left out because they are written as null, which does not bring
    // them back.
    if (std::isfinite(f)) list.values.push_back(f);
  }
  const std::optional<FloatList> back = FromJson<FloatList>(ToJson(list));
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->values.size(), list.values.size());
  for (std::size_t i = 0; i < list.values.size(); ++i) {
    // Compares bytes, since == would accept 0.0 for -0.0.
    ASSERT_EQ(std::memcmp(&back->values[i], &list.values[i], sizeof(float)), 0) << list.values[i];
  }
}

struct Number {
  float f = 0.0f;
  double d = 0.0;
  HT_RECORD(f, d)
};

struct NumberTextCase {
  float f;
  double d;
  const char* text;
};

TEST_F(JsonRecordTest, NumbersWriteTheShortestText) {
  const float inf = std::numeric_limits<float>::infinity();
  // f and d often hold the same decimal, which shows that each is shortened by its own precision.
  // Whole numbers keep a fraction, as in 3.0. JSON has no NaN or infinity, so both become null.
  const NumberTextCase cases[] = {
      {0.7f, 0.7, R"({"f":0.7,"d":0.7})"},
      {0.1f, 1.0 / 3.0, R"({"f":0.1,"d":0.3333333333333333})"},
      {4.91e-06f, 4.91e-06, R"({"f":4.91e-06,"d":4.91e-06})"},
      {1.1827936e-38f, 1e300, R"({"f":1.1827936e-38,"d":1e+300})"},
      {3.0f, -2.0, R"({"f":3.0,"d":-2.0})"},
      {16777216.0f, 1e20, R"({"f":16777216.0,"d":1e+20})"},
      {-0.0f, 0.0, R"({"f":-0.0,"d":0.0})"},
      {7.038531e-26f, 0.0, R"({"f":7.038530691851209e-26,"d":0.0})"},
      {std::nanf(""), -static_cast<double>(inf), R"({"f":null,"d":null})"},
      {inf, std::nan(""), R"({"f":null,"d":null})"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToJson(Number{c.f, c.d}), c.text);
  // null reads as "keep the default", without a complaint.
  const std::optional<RoadConfig> road = FromJson<RoadConfig>(R"({"ratio":null,"distance":null})");
  ASSERT_TRUE(road.has_value());
  // A NaN that was saved as null therefore loads as the field's default, here 0.7, and not as NaN.
  EXPECT_EQ(road->ratio, 0.7f);
  EXPECT_EQ(road->distance, 1.5);
  EXPECT_TRUE(Lines(engine::LogLevel::Info).empty());
}

TEST_F(JsonRecordTest, InvalidUtf8InAStringStillWritesADocument) {
  RoadConfig road;
  road.title = "bad \xff\xfe end";
  const std::optional<RoadConfig> back = FromJson<RoadConfig>(ToJson(road));
  ASSERT_TRUE(back.has_value());
  // Each of the two bad bytes becomes one replacement character and the text around them is kept.
  EXPECT_EQ(back->title, "bad \uFFFD\uFFFD end");
}

// Saved games hold long flat records.
struct WideRecord {
  // The two-digit names follow the position, which lets the test work out each expected key from a
  // counter.
  int f00{}, f01{}, f02{}, f03{}, f04{}, f05{}, f06{}, f07{}, f08{}, f09{};
  int f10{}, f11{}, f12{}, f13{}, f14{}, f15{}, f16{}, f17{}, f18{}, f19{};
  int f20{}, f21{}, f22{}, f23{}, f24{}, f25{}, f26{}, f27{}, f28{}, f29{};
  int f30{}, f31{}, f32{}, f33{}, f34{}, f35{}, f36{}, f37{}, f38{}, f39{};
  int f40{}, f41{}, f42{}, f43{}, f44{}, f45{}, f46{}, f47{}, f48{}, f49{};
  int f50{}, f51{}, f52{}, f53{}, f54{}, f55{}, f56{}, f57{}, f58{}, f59{};
  int f60{}, f61{}, f62{}, f63{}, f64{}, f65{}, f66{}, f67{}, f68{}, f69{};
  HT_RECORD(f00, f01, f02, f03, f04, f05, f06, f07, f08, f09, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
            f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39,
            f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58, f59,
            f60, f61, f62, f63, f64, f65, f66, f67, f68, f69)
};

TEST_F(JsonRecordTest, SeventyFieldRecordKeepsEveryField) {
  // The first, a middle and the last field, given out of order, because keys are matched by name
  // and not by place.
  const std::optional<WideRecord> wide = FromJson<WideRecord>(R"({"f69":69,"f00":100,"f35":35})");
  ASSERT_TRUE(wide.has_value());
  EXPECT_EQ(wide->f00, 100);
  EXPECT_EQ(wide->f35, 35);
  EXPECT_EQ(wide->f69, 69);

  // ordered_json keeps the keys as they stand in the text; the plain json type would sort them and
  // hide a wrong order.
  const nlohmann::ordered_json written = nlohmann::ordered_json::parse(ToJson(*wide));
  ASSERT_EQ(written.size(), 70u);
  int i = 0;
  for (const auto& [key, value] : written.items()) {
    // Position 7 gives "f07" and position 42 gives "f42".
    EXPECT_EQ(key, (i < 10 ? "f0" : "f") + std::to_string(i));
    ++i;
  }
  EXPECT_EQ(written["f69"], 69);
}

}  // namespace
