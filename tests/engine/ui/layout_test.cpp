/*
 * Checks how the canvas scales to the window and how a rectangle's anchors, pivot, offset and size
 * turn into window pixels. Sizes are set on the canvas, the parent or the screen, and
 * scaleFactor() or screenRect() is read straight afterwards without a world step, so the results
 * must follow each change at once. The base fixture restores the 1280 x 720 window, so resizing
 * here does not leak into other tests.
 */
#include <cmath>

#include "ui_scene.h"

namespace ui_testing {
namespace {

class LayoutTest : public UiScene {};

struct ScaleCase {
  int width, height;
  float match;
  float scale;
};

TEST_F(LayoutTest, CanvasScalesTheReferenceSizeToTheWindow) {
  // Match 0 follows the width and 1 the height. At 2340 x 1080 the ratios are about 1.828 and 1.5,
  // and halfway gives sqrt(1.828 * 1.5), about 1.656, not the plain mean 1.664.
  const ScaleCase cases[] = {
      {1280, 720, 0.5f, 1.0f},
      {1920, 1080, 0.5f, 1.5f},
      {2340, 1080, 0.0f, 2340.0f / 1280.0f},
      {2340, 1080, 1.0f, 1.5f},
      {2340, 1080, 0.5f, std::sqrt(2340.0f / 1280.0f * 1.5f)},  // halfway on a log scale
  };
  for (const ScaleCase& c : cases) {
    Screen::SetSize(c.width, c.height);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4) << c.width << "x" << c.height << " match " << c.match;
  }
}

struct RectCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vector2 min, size;  // expected, in pixels inside a 400 x 200 parent at (100, 100)
};

TEST_F(LayoutTest, RectanglesFollowAnchorsPivotAndParent) {
  // The size is the anchor span plus sizeDelta: the stretched case gets 400 - 20 = 380 by 200 - 20
  // = 180, and centred on (300, 200) it starts at (110, 110). With pivot (0, 1) the placed point
  // is the top-left corner, so the last case starts at y = 200 - 20 = 180.
  const RectCase cases[] = {
      {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 175}, {100, 50}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 110}, {380, 180}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {60, 40}, {430, 250}, {60, 40}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 30}, {120, 110}, {360, 30}},
      {"off-centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {5, 0}, {80, 20}, {305, 180}, {80, 20}},
  };
  GameObject* parent = GameObject::Create("Panel", canvas->transform());
  RectTransform* pr = parent->AddComponent<RectTransform>();
  // The window has its reference size here, so the scale is 1 and the parent's numbers are window
  // pixels too.
  pr->anchorMin = pr->anchorMax = pr->pivot = {0, 0};
  pr->anchoredPosition = {100, 100};
  pr->sizeDelta = {400, 200};
  RectTransform* rt = GameObject::Create("Widget", parent->transform())->AddComponent<RectTransform>();
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    const Rect r = rt->screenRect();
    EXPECT_NEAR(r.min.x, c.min.x, 1e-3);
    EXPECT_NEAR(r.min.y, c.min.y, 1e-3);
    EXPECT_NEAR(r.size.x, c.size.x, 1e-3);
    EXPECT_NEAR(r.size.y, c.size.y, 1e-3);
  }
}

TEST_F(LayoutTest, ReferencePixelsScaleWithTheWindow) {
  RectTransform* rt = Make<Button>("Pause", {100, 650}, {80, 60})->rectTransform();
  // Scale 1.5 applies to position and size alike: (100, 650) becomes (150, 975) and 80 x 60
  // becomes 120 x 90.
  Screen::SetSize(1920, 1080);
  const Rect r = rt->screenRect();
  EXPECT_NEAR(r.center().x, 150.0f, 1e-3);
  EXPECT_NEAR(r.center().y, 975.0f, 1e-3);
  EXPECT_NEAR(r.size.x, 120.0f, 1e-3);
  EXPECT_TRUE(rt->Contains({150, 975}));
  // The scaled button spans y 930 to 1020, so the old centre at 650 falls outside it.
  EXPECT_FALSE(rt->Contains({100, 650}));  // where it sat at the reference size
}

}  // namespace
}  // namespace ui_testing
