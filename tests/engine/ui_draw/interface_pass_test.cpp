// What the interface pass puts into the 2D list: which canvases and widgets, in which order, at
// which size.

#include <functional>

#include "engine/render/draw_2d.h"
#include "engine/ui/text.h"
#include "engine/ui_draw/interface_renderer.h"
#include "interface_fixture.h"

namespace ui_draw_testing {
namespace {

// Distinct colours, so each quad says which widget drew it.
Color Shade(int i) { return {0.1f * static_cast<float>(i), 0.5f, 0.25f, 1.0f}; }

// Turns each untextured quad back into its Shade number, in drawing order. Red is a tenth of the
// number, and rounding absorbs float error: Shade(3) has red near 0.3, which gives 3.
std::vector<int> ShadesOf(const Quads& quads) {
  std::vector<int> out;
  for (const Quad& q : PlainQuads(quads)) out.push_back(static_cast<int>(std::lround(q.color.r * 10.0f)));
  return out;
}

using InterfacePass = InterfaceTest;

TEST_F(InterfacePass, CanvasesStackBySortOrderThenAgeAndWidgetsFollowTheHierarchy) {
  canvas->sortOrder = 5;
  Panel("Old top", root(), {100, 100}, {50, 50}, Shade(1));
  Canvas* bottom = GameObject::Create("Bottom")->AddComponent<Canvas>();
  Image* parent = Panel("Parent", bottom->transform(), {100, 100}, {80, 80}, Shade(2));
  Panel("Child", parent->transform(), {10, 10}, {20, 20}, Shade(3));
  Panel("Grandchild", GameObject::Find("Child")->transform(), {5, 5}, {5, 5}, Shade(4));
  Panel("Sibling", bottom->transform(), {300, 100}, {80, 80}, Shade(5));
  bottom->sortOrder = -1;
  Canvas* newer = GameObject::Create("New top")->AddComponent<Canvas>();
  newer->sortOrder = 5;
  Panel("New top panel", newer->transform(), {100, 100}, {50, 50}, Shade(6));
  // A canvas inside a canvas is only a container: its widgets draw in place.
  Canvas* nested = GameObject::Create("Nested", root())->AddComponent<Canvas>();
  // Lower than Bottom's -1, so the nested panel would come first if this canvas were sorted on its
  // own.
  nested->sortOrder = -100;
  Panel("Nested panel", nested->transform(), {200, 200}, {10, 10}, Shade(7));

  // Bottom (-1) draws 2, 3, 4, 5, each parent before its children and the whole subtree before the
  // sibling. The two canvases at 5 follow by age: the fixture's with 1 and the nested 7, then the
  // newer one with 6.
  EXPECT_EQ(ShadesOf(Frame()), (std::vector<int>{2, 3, 4, 5, 1, 7, 6}));
}

// One way of hiding something, and the shades still expected: 1 is the panel, 2 its child, 3 the
// panel's sibling.
struct HideCase {
  const char* what;
  std::function<void(GameObject& panel, Canvas& canvas)> hide;
  std::vector<int> shown;
};

TEST_F(InterfacePass, HiddenObjectsDisabledComponentsAndDisabledCanvasesAreSkipped) {
  const HideCase cases[] = {
      {"nothing hidden", [](GameObject&, Canvas&) {}, {1, 2, 3}},
      {"inactive object takes its children", [](GameObject& p, Canvas&) { p.SetActive(false); }, {3}},
      {"disabled image keeps its children",
       [](GameObject& p, Canvas&) { p.GetComponent<Image>()->SetEnabled(false); },
       {2, 3}},
      {"destroyed object", [](GameObject& p, Canvas&) { Destroy(&p); }, {3}},
      {"disabled canvas", [](GameObject&, Canvas& c) { c.SetEnabled(false); }, {}},
      {"inactive canvas", [](GameObject&, Canvas& c) { c.gameObject()->SetActive(false); }, {}},
  };
  for (const HideCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh canvas for each case, because some cases disable the canvas or destroy its panel.
    // The fixture's own canvas holds no widgets here and adds no quads.
    Canvas* own = GameObject::Create("Case canvas")->AddComponent<Canvas>();
    Image* panel = Panel("Panel", own->transform(), {100, 100}, {80, 80}, Shade(1));
    Panel("Child", panel->transform(), {10, 10}, {20, 20}, Shade(2));
    Panel("Next", own->transform(), {300, 100}, {80, 80}, Shade(3));
    c.hide(*panel->gameObject(), *own);
    EXPECT_EQ(ShadesOf(Frame()), c.shown);
    Destroy(own->gameObject());
    // Steps once more so the destroyed canvas is gone before the next case counts its quads.
    world.Step();
  }
}

struct ScaleCase {
  int width, height;
  float scale;
};

TEST_F(InterfacePass, SizesCornersAndFontsFollowTheCanvasScale) {
  Image* panel = Panel("Panel", root(), {200, 100}, {120, 60}, Shade(1), 10.0f);
  Text* label = Label(Place("Label", root(), {640, 360}, {600, 200}), "Highway", 40, Colors::white);
  // Scale 1 must stay first: its glyph height is the measure for the cases after it.
  const ScaleCase cases[] = {{1280, 720, 1.0f}, {2560, 1440, 2.0f}, {640, 360, 0.5f}, {1920, 1080, 1.5f}};
  float unitGlyphHeight = 0.0f;
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Screen::SetSize(c.width, c.height);
    const Quads& quads = Frame();
    const Quads fills = WithColor(PlainQuads(quads), panel->color);
    ASSERT_EQ(fills.size(), 1u);
    // The panel is centred on x = 200 and 120 wide, so its left edge is 200 - 60 = 140, or 280 at
    // scale 2.
    EXPECT_NEAR(fills[0].rect.min.x, 140.0f * c.scale, 1e-3);
    EXPECT_NEAR(fills[0].rect.size.x, 120.0f * c.scale, 1e-3);
    EXPECT_NEAR(fills[0].rect.size.y, 60.0f * c.scale, 1e-3);
    EXPECT_NEAR(fills[0].cornerRadius, 10.0f * c.scale, 1e-3);

    const Quads glyphs = WithColor(quads, label->color);
    // One quad for each letter of "Highway".
    ASSERT_EQ(glyphs.size(), 7u);
    const float height = Extent(glyphs).size.y;
    if (c.scale == 1.0f) unitGlyphHeight = height;
    // Glyph boxes are whole pixels at each font size, so their height follows the scale only to
    // within a pixel or two.
    EXPECT_NEAR(height, unitGlyphHeight * c.scale, 2.0f);
    EXPECT_TRUE(Inside(Extent(glyphs), RectOf(label)));
  }
}

TEST_F(InterfacePass, TheHeadlessRendererGetsNoInterfaceWork) {
  Panel("Panel", root(), {100, 100}, {80, 80}, Shade(1));
  Label(Place("Label", root(), {640, 360}, {600, 200}), "Highway", 40, Colors::white);
  RenderService::Get().SetBackend(nullptr);  // back to "none"
  // A value the list would not have by chance: if the pass below never ran, 99 would remain and
  // the test would fail.
  size_t seen = 99;
  // One past the interface's own order, so the count is taken after the interface had its turn.
  RenderService::Get().AddDrawPass(ui::InterfaceRenderer::kDrawOrder + 1,
                                   [&](Draw2D& draw) { seen = draw.quads().size(); });
  world.Step();
  EXPECT_EQ(seen, 0u);
}

TEST_F(InterfacePass, IsRegisteredOnceHoweverManyCanvasesWake) {
  for (int i = 0; i < 3; ++i) GameObject::Create("More")->AddComponent<Canvas>();
  Panel("Panel", root(), {100, 100}, {80, 80}, Shade(1));
  // Four canvases exist by now, counting the fixture's. A second registration would draw the panel
  // again and give two quads.
  EXPECT_EQ(Frame().size(), 1u);
}

}  // namespace
}  // namespace ui_draw_testing
