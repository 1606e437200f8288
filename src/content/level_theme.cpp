/*
 * Holds the looks of the three ride levels in one table and finds a level's entry by its scene
 * name. The table is built on the first call and kept for the rest of the run, so the references
 * handed out stay valid. An entry sets only what differs from the defaults in LevelTheme.
 */
#include "content/level_theme.h"

#include "engine/core/log.h"

namespace content {

using engine::Color;

const std::vector<LevelTheme>& LevelThemes() {
  static const std::vector<LevelTheme> themes = [] {
    // All three entries exist before a reference is taken. Growing the vector afterwards could
    // move them and leave country, desert or city dangling.
    std::vector<LevelTheme> t(3);
    LevelTheme& country = t[0];
    country.scene = kLevel1;
    country.skyTop = Color(0.30f, 0.52f, 0.85f, 1.0f);
    country.skyBottom = Color(0.74f, 0.82f, 0.90f, 1.0f);
    country.ambient = Color(0.38f, 0.40f, 0.46f, 1.0f);
    country.sunColor = Color(1.0f, 0.97f, 0.9f, 1.0f);
    country.land = Color(0.33f, 0.52f, 0.25f, 1.0f);
    country.asphalt = Color(0.23f, 0.23f, 0.25f, 1.0f);
    country.shoulder = Color(0.45f, 0.43f, 0.38f, 1.0f);
    country.segments = {Scenery::Forest, Scenery::Fields, Scenery::Village};
    // With checkpointTime at 19, a segment of 1584 asks for an average of about 83 units a second;
    // the 17 seconds of the empty road ask for about 93.
    country.segmentLength = 1584.0f;
    country.checkpointTime = 19;
    country.emptyRoadCheckpointTime = 17;

    LevelTheme& desert = t[1];
    desert.scene = kLevel2;
    desert.skyTop = Color(0.28f, 0.50f, 0.86f, 1.0f);
    desert.skyBottom = Color(0.93f, 0.82f, 0.64f, 1.0f);
    // fogEnd keeps its default of 560, so the haze starts later than in the country but closes at
    // the same distance.
    desert.fogStart = 180.0f;
    desert.ambient = Color(0.46f, 0.40f, 0.34f, 1.0f);
    desert.sunColor = Color(1.0f, 0.90f, 0.72f, 1.0f);
    desert.sunIntensity = 1.25f;
    desert.sunPitch = 58.0f;
    desert.sunYaw = 20.0f;
    desert.land = Color(0.86f, 0.70f, 0.46f, 1.0f);
    desert.asphalt = Color(0.30f, 0.28f, 0.27f, 1.0f);
    desert.shoulder = Color(0.70f, 0.58f, 0.42f, 1.0f);
    desert.segments = {Scenery::Dunes, Scenery::Canyon, Scenery::Outpost};
    desert.trafficTint = Color(1.0f, 0.94f, 0.84f, 1.0f);
    desert.segmentLength = 2376.0f;
    desert.checkpointTime = 27;
    desert.emptyRoadCheckpointTime = 24;

    LevelTheme& city = t[2];
    city.scene = kLevel3;
    city.skyTop = Color(0.02f, 0.03f, 0.08f, 1.0f);
    city.skyBottom = Color(0.10f, 0.11f, 0.20f, 1.0f);
    city.fogStart = 100.0f;
    city.fogEnd = 540.0f;
    city.ambient = Color(0.16f, 0.17f, 0.26f, 1.0f);
    city.sunColor = Color(0.55f, 0.62f, 0.85f, 1.0f);
    city.sunIntensity = 0.35f;
    city.sunPitch = 30.0f;
    city.sunYaw = 140.0f;
    city.land = Color(0.16f, 0.16f, 0.18f, 1.0f);
    city.asphalt = Color(0.13f, 0.13f, 0.15f, 1.0f);
    city.shoulder = Color(0.24f, 0.24f, 0.26f, 1.0f);
    city.night = true;
    city.segments = {Scenery::Downtown, Scenery::Riverside, Scenery::Suburb};
    city.trafficTint = Color(0.85f, 0.85f, 0.95f, 1.0f);
    city.segmentLength = 1188.0f;
    city.checkpointTime = 15;
    city.emptyRoadCheckpointTime = 15;
    return t;
  }();
  return themes;
}

// The match is exact and case-sensitive. An unknown name logs an error and gets the first entry,
// so callers always receive a usable theme.
const LevelTheme& ThemeFor(const std::string& scene) {
  for (const LevelTheme& theme : LevelThemes()) {
    if (theme.scene == scene) return theme;
  }
  engine::Log::Error("No level theme for " + scene + ", riding Level1's");
  return LevelThemes().front();
}

}  // namespace content
