// The tuning table: the shipped file and the built-in copy agree, and a table that cannot be
// ridden gives one error line and the built-in bikes.

#include "content/bike_tuning.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_world.h"

namespace content_test {
namespace {

using content::BikeTuning;

// Loads bike tables from disk and compares them with the built-in one as text. The function below
// writes one JSON line per bike in table order, so a single string comparison covers count, order
// and the fields ToJson writes, and a mismatch is readable. The shipped table comes first, then
// each BrokenTable is laid out as bikes.json in the test world's data directory and must give the
// built-in bikes, and last a good table with a few fields is read.
std::string Rows(const std::vector<BikeTuning>& table) {
  std::string text;
  for (const BikeTuning& bike : table) text += engine::ToJson(bike) + "\n";
  return text;
}

TEST(BikeTable, TheShippedTableIsTheBuiltInOne) {
  testing_support::TestWorld world;
  const auto shipped = content::LoadBikeTunings(std::filesystem::path(HT_ASSETS_DIR) / "bikes.json");
  EXPECT_EQ(shipped.size(), 10u);
  EXPECT_EQ(Rows(shipped), Rows(content::DefaultBikeTunings()));
  // A load that fell back would match the built-in rows too, so the log has to show that no error
  // led here.
  EXPECT_FALSE(world.HasLog("Bike table", engine::LogLevel::Error));
}

struct BrokenTable {
  const char* name;
  const char* text;            // null: no file at all, or one of the two below
  size_t padding = 0;          // a valid table padded with spaces to this size
  const char* link = nullptr;  // "fifo": a FIFO; otherwise the file is a link to this path
};

class BrokenBikeTable : public ::testing::TestWithParam<BrokenTable> {};

TEST_P(BrokenBikeTable, FallsBackToTheBuiltInBikesWithOneErrorLine) {
  testing_support::TestWorld world;
  const std::filesystem::path file = world.dataDir() / "bikes.json";
  // The cases set at most one of text, padding and link. With none of them no file is made, which
  // is the Missing case.
  if (GetParam().text) std::ofstream(file) << GetParam().text;
  // JSON allows trailing spaces, so the size is what is wrong here: 2u << 20 adds 2097152 of them.
  if (GetParam().padding)
    std::ofstream(file) << "{\"bikes\": [{\"name\": \"Big\"}]}" << std::string(GetParam().padding, ' ');
  // Compared as a std::string, because == on two char pointers would compare addresses.
  if (GetParam().link && std::string(GetParam().link) == "fifo") {
    // A plain open for reading waits on a FIFO until someone writes to it, so a loader that did so
    // would hang here.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  } else if (GetParam().link) {
    // The link to /dev/zero has no end of file, so reading until the end would never finish.
    std::filesystem::create_symlink(GetParam().link, file);
  }

  const auto table = content::LoadBikeTunings(file);
  // One bad row rejects the whole table: SecondBikeBroken starts with a usable bike, yet that bike
  // is not kept.
  EXPECT_EQ(Rows(table), Rows(content::DefaultBikeTunings()));
  int errors = 0;
  // The comparison adds 0 or 1, and error lines from any source count. Silence fails, and so does
  // one line per complaint.
  for (const auto& line : world.logs()) errors += line.level == engine::LogLevel::Error;
  EXPECT_EQ(errors, 1);
}

// The numeric cases sit at the edges of float: 1e-40 is below the smallest normal value, about
// 1.18e-38, and 3.4e38 still fits but overflows once it is doubled.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBikeTable,
    ::testing::Values(
        BrokenTable{"Missing", nullptr}, BrokenTable{"Malformed", "{\"bikes\": [ {\"name\": "},
        BrokenTable{"NotAnObject", "[1, 2]"}, BrokenTable{"NoBikes", "{\"bikes\": []}"},
        BrokenTable{"WeightlessBike", "{\"bikes\": [{\"name\": \"Ghost\", \"mass\": 0}]}"},
        BrokenTable{"NoGears", "{\"bikes\": [{\"name\": \"Stuck\", \"totalGears\": 0}]}"},
        BrokenTable{"BackwardsSteering", "{\"bikes\": [{\"name\": \"Wrong\", \"steerScale\": -0.02}]}"},
        BrokenTable{"ButtonsSteerNothing", "{\"bikes\": [{\"name\": \"Dead\", \"steerButtonInput\": 0}]}"},
        // Each of these rode into "-nan km" or worse.
        BrokenTable{"DenormalMass", "{\"bikes\": [{\"name\": \"Feather\", \"mass\": 1e-40}]}"},
        BrokenTable{"OverflowingSpeed", "{\"bikes\": [{\"name\": \"Rocket\", \"moveSpeed\": 3.4e38}]}"},
        BrokenTable{"NegativeDrag", "{\"bikes\": [{\"name\": \"Slick\", \"drag\": -4}]}"},
        BrokenTable{"HugeWheels", "{\"bikes\": [{\"name\": \"Monster\", \"wheelRadius\": 1e30}]}"},
        BrokenTable{"EndlessGearbox", "{\"bikes\": [{\"name\": \"Cvt\", \"totalGears\": 2000000000}]}"},
        BrokenTable{"OverflowingGearSpeed", "{\"bikes\": [{\"name\": \"Top\", \"nextGearSpeed\": 3e38}]}"},
        BrokenTable{"PitchUpsideDown", "{\"bikes\": [{\"name\": \"Whine\", \"PitchMin\": 2, \"PitchMax\": 1}]}"},
        BrokenTable{"SilentEngine", "{\"bikes\": [{\"name\": \"Mute\", \"PitchMin\": 0}]}"},
        BrokenTable{"UnknownFairing", "{\"bikes\": [{\"name\": \"Odd\", \"fairing\": 7}]}"},
        BrokenTable{"SecondBikeBroken", "{\"bikes\": [{\"name\": \"Fine\"}, {\"name\": \"Heavy\", \"mass\": 3e38}]}"},
        BrokenTable{"FarTooLarge", nullptr, 2u << 20}, BrokenTable{"Fifo", nullptr, 0, "fifo"},
        BrokenTable{"EndlessDevice", nullptr, 0, "/dev/zero"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BikeTable, AGoodTableIsReadAsWritten) {
  testing_support::TestWorld world;
  const std::filesystem::path file = world.dataDir() / "bikes.json";
  std::ofstream(file) << R"({"bikes": [{"name": "Test", "moveSpeed": 1000.0, "mass": 10.0, "primaryColor": "#00ff00"}]})";
  const auto table = content::LoadBikeTunings(file);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].name, "Test");
  // Exact comparison is fine, as 1000 and 10 have exact float values.
  EXPECT_EQ(table[0].moveSpeed, 1000.0f);
  EXPECT_EQ(table[0].mass, 10.0f);
  // Unnamed fields keep the record's defaults.
  EXPECT_EQ(table[0].drag, BikeTuning{}.drag);
}

}  // namespace
}  // namespace content_test
