// The garage's stat bars: worked out from the packed tuning table, ordered as the garage sells the
// bikes, and following the bike on show.

#include "content/bike_stats.h"

#include <gtest/gtest.h>

#include "content/bike_tuning.h"
#include "engine/core/game_object.h"
#include "menus/bike_select.h"
#include "menus/bike_stat_bars.h"
#include "support/test_world.h"

namespace content_test {
namespace {

TEST(BikeStatsTest, FasterBikesFurtherUpTheGarageFillMoreOfTheTopSpeedBar) {
  const auto& bikes = content::BikeTunings();
  const auto bars = content::StatBars(bikes);
  ASSERT_EQ(bars.size(), bikes.size());
  EXPECT_FLOAT_EQ(bars.front()[0], 0.2f) << "the slowest bike's bar is a fifth";
  EXPECT_FLOAT_EQ(bars.back()[0], 1.0f) << "the fastest bike's is whole";
  for (size_t i = 1; i < bars.size(); ++i) EXPECT_GT(bars[i][0], bars[i - 1][0]) << bikes[i].name;
  for (const auto& bike : bars) {
    for (float fraction : bike) {
      EXPECT_GE(fraction, 0.2f);
      EXPECT_LE(fraction, 1.0f);
    }
  }
  // The first bike: 11 x 75000 / (6 x 275 x 4) = 125 units a second.
  EXPECT_NEAR(content::StatsOf(bikes.front()).topSpeed, 125.0f, 0.5f);
}

TEST(BikeStatsTest, TheBarsFollowTheBikeOnShow) {
  testing_support::TestWorld world;
  engine::GameObject* go = engine::GameObject::Create("Bikes");
  auto* select = go->AddComponent<menus::BikeSelect>();
  select->SetEnabled(false);  // only its current bike matters here
  auto* bars = go->AddComponent<menus::BikeStatBars>();
  bars->bikes = select;
  bars->fractions = {{0.2f, 0.5f, 1.0f}, {1.0f, 0.3f, 0.6f}};
  bars->fullWidth = 100.0f;
  for (auto& fill : bars->fills) {
    fill = engine::GameObject::Create("Fill", go->transform())->AddComponent<engine::ui::RectTransform>();
  }
  for (int shown : {1, 0}) {
    select->currentID = shown;
    world.Step();
    for (size_t stat = 0; stat < 3; ++stat) {
      const float width = 100.0f * bars->fractions[static_cast<size_t>(shown)][stat];
      EXPECT_FLOAT_EQ(bars->fills[stat]->sizeDelta.x, width);
      EXPECT_FLOAT_EQ(bars->fills[stat]->anchoredPosition.x, (width - 100.0f) * 0.5f) << "filled from the left";
    }
  }
  select->currentID = 7;  // no such bike: the bars stay
  world.Step();
  EXPECT_EQ(bars->shown(), 0);
}

}  // namespace
}  // namespace content_test
