#include "content/bike_tuning.h"

#include <iterator>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/store/atomic_file.h"

namespace content {

namespace {

// Ten bikes take a few kilobytes; anything near this is not a bike table.
constexpr size_t kMaxTableBytes = 1u << 20;

// A bike the physics, the gearbox and the steering can run, with values a real motorbike could
// have: a zero mass or gear count would divide by zero, a denormal mass or an infinite speed turns
// the ride's distance into not-a-number, a steer button that asks nothing (or the wrong way) bounds
// the tilt backwards. Names the first value out of range; null when the bike is fine.
const char* OutOfRange(const BikeTuning& b) {
  const auto within = [](double value, double low, double high) { return value >= low && value <= high; };
  struct Check {
    const char* field;
    bool ok;
  };
  const Check checks[] = {
      {"price", b.price >= 0},
      {"wheelRadius", within(b.wheelRadius, 0.05, 2.0)},
      {"wheelBase", within(b.wheelBase, 0.5, 5.0)},
      {"tankLength", within(b.tankLength, 0.0, 5.0)},
      {"seatHeight", within(b.seatHeight, 0.0, 5.0)},
      {"handlebarHeight", within(b.handlebarHeight, 0.0, 5.0)},
      {"fairing", within(b.fairing, 0, 2)},
      {"moveSpeed", within(b.moveSpeed, 0.0, 1.0e7)},
      {"mass", within(b.mass, 1.0, 1.0e5)},
      {"drag", within(b.drag, 0.0, 1.0e3)},
      {"leanValue", within(b.leanValue, 0.0, 10.0)},
      {"leanSpeed", within(b.leanSpeed, 0.0, 1.0e3)},
      {"steerButtonInput", b.steerButtonInput > 0.0f && b.steerButtonInput <= 1.0f},
      {"totalGears", within(b.totalGears, 1, 20)},
      {"nextGearSpeed", b.nextGearSpeed > 0.0f && b.nextGearSpeed <= 1.0e4f},
      {"PitchMin", b.PitchMin > 0.0f && b.PitchMin <= 4.0f},
      {"PitchMax", within(b.PitchMax, b.PitchMin, 4.0)},
      {"steerScale", within(b.steerScale, 0.0, 1.0)},
  };
  // Comparisons with not-a-number are false, so it fails every check above.
  for (const Check& check : checks) {
    if (!check.ok) return check.field;
  }
  return nullptr;
}

// The keyboard and tilt steering scales of the built-in bikes, in garage order: each near the
// bike's steerButtonInput / (2 x 14 / 60), measured so that a lane takes the buttons' time.
std::vector<BikeTuning> WithSteerScalesAndModels(std::vector<BikeTuning> bikes) {
  constexpr float kSteerScales[] = {0.0264f, 0.0251f, 0.024f, 0.0244f, 0.0214f,
                                    0.0219f, 0.0214f, 0.021f, 0.0206f, 0.0201f};
  constexpr const char* kModels[] = {"scout", "scrambler", "roadster", "tourer",    "motard",
                                     "cafe_racer", "cruiser", "sport", "superbike", "hyperbike"};
  static_assert(std::size(kSteerScales) == std::size(kModels));
  for (size_t i = 0; i < bikes.size() && i < std::size(kSteerScales); ++i) {
    bikes[i].steerScale = kSteerScales[i];
    bikes[i].model = std::string("models/") + kModels[i] + ".glb";
  }
  return bikes;
}

// The engine voices of the built-in bikes, in garage order.
std::vector<BikeTuning> WithVoices(std::vector<BikeTuning> bikes) {
  constexpr const char* kVoices[] = {"commuter",   "scrambler", "roadster", "tourer",    "supermoto",
                                     "cafe_racer", "cruiser",   "sport",    "superbike", "hyperbike"};
  for (size_t i = 0; i < bikes.size() && i < std::size(kVoices); ++i) bikes[i].voice = kVoices[i];
  return bikes;
}

}  // namespace

const std::vector<BikeTuning>& DefaultBikeTunings() {
  // Keep in step with assets/bikes.json: this is what rides when that file is lost.
  static const std::vector<BikeTuning> table = {
      {"Scout", 0, "#c0392b", "#22262b", "#2c3e50", 0.31f, 1.38f, 0.5f, 0.82f, 1.08f, 0, 75000.0f, false, 275.0f, 4.0f, 0.43f, 4.3f, 0.0123f, 5, 138.0f, 0.7f, 1.7f},
      {"Scrambler", 8000, "#6b7d3a", "#3b2f22", "#5a4632", 0.32f, 1.4f, 0.55f, 0.83f, 1.06f, 0, 80000.0f, false, 261.9f, 4.0f, 0.43f, 4.3f, 0.0117f, 5, 154.0f, 0.7f, 1.7f},
      {"Roadster", 12000, "#2e86c1", "#1b2631", "#34495e", 0.32f, 1.42f, 0.58f, 0.84f, 1.05f, 0, 85000.0f, false, 264.6f, 3.8f, 0.45f, 4.3f, 0.0112f, 5, 170.0f, 0.7f, 1.7f},
      {"Tourer", 19000, "#e8e6df", "#6e1e2e", "#4a3b2a", 0.34f, 1.52f, 0.7f, 0.86f, 1.1f, 1, 95000.0f, false, 243.9f, 4.2f, 0.4f, 4.3f, 0.0114f, 6, 187.0f, 0.7f, 1.7f},
      {"Motard", 30000, "#f39c12", "#f4f6f7", "#1a1a1a", 0.32f, 1.4f, 0.56f, 0.92f, 1.12f, 0, 90000.0f, false, 247.7f, 3.6f, 0.48f, 4.3f, 0.01f, 6, 204.0f, 0.7f, 1.7f},
      {"Cafe Racer", 46000, "#1e5e3b", "#3e2c1c", "#5d4037", 0.32f, 1.41f, 0.6f, 0.84f, 0.96f, 1, 100000.0f, false, 254.6f, 3.6f, 0.46f, 4.3f, 0.0102f, 6, 220.0f, 0.7f, 1.7f},
      {"Cruiser", 72000, "#17181b", "#7b1e1e", "#111111", 0.31f, 1.4f, 0.58f, 0.74f, 1.1f, 0, 105000.0f, false, 263.3f, 3.4f, 0.5f, 4.3f, 0.01f, 6, 237.0f, 0.7f, 1.9f},
      {"Sport", 111000, "#d62d20", "#f4f6f7", "#17202a", 0.31f, 1.39f, 0.57f, 0.89f, 0.96f, 2, 110000.0f, false, 257.9f, 3.4f, 0.5f, 4.3f, 0.0098f, 6, 253.0f, 0.7f, 1.9f},
      {"Superbike", 172000, "#f1c40f", "#1c2833", "#212f3c", 0.32f, 1.44f, 0.6f, 0.89f, 0.95f, 2, 115000.0f, false, 268.9f, 3.2f, 0.52f, 4.3f, 0.0096f, 6, 270.0f, 0.7f, 1.9f},
      {"Hyperbike", 267000, "#16a085", "#0b1f1a", "#101820", 0.32f, 1.45f, 0.62f, 0.9f, 0.94f, 2, 120000.0f, false, 264.4f, 3.2f, 0.52f, 4.3f, 0.0094f, 6, 286.0f, 0.7f, 1.9f},
  };
  static const std::vector<BikeTuning> steered = WithVoices(WithSteerScalesAndModels(table));
  return steered;
}

std::vector<BikeTuning> LoadBikeTunings(const std::filesystem::path& file) {
  std::string text;
  std::string error;
  if (!engine::ReadWholeFile(file, text, kMaxTableBytes, &error)) {
    engine::Log::Error("Bike table " + file.string() + " cannot be read (" + error + "); riding the built-in bikes");
    return DefaultBikeTunings();
  }
  // Checked here rather than left to the record reader, so a broken file gives one line, not two.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    engine::Log::Error("Bike table " + file.string() + " is not a JSON object; riding the built-in bikes");
    return DefaultBikeTunings();
  }
  const std::optional<BikeTable> table = engine::FromJson<BikeTable>(text);
  if (!table || table->bikes.empty()) {
    engine::Log::Error("Bike table " + file.string() + " holds no bikes; riding the built-in bikes");
    return DefaultBikeTunings();
  }
  for (const BikeTuning& bike : table->bikes) {
    if (const char* field = OutOfRange(bike)) {
      engine::Log::Error("Bike table " + file.string() + ": bike \"" + bike.name + "\" cannot ride (" + field +
                         " out of range); riding the built-in bikes");
      return DefaultBikeTunings();
    }
  }
  return table->bikes;
}

const std::vector<BikeTuning>& BikeTunings() {
  static const std::vector<BikeTuning> table = LoadBikeTunings(engine::Application::assetsPath() / "bikes.json");
  return table;
}

}  // namespace content
