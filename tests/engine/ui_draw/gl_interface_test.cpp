// The interface, the overlay and 3D text on real frames from the GL renderer, worked with a
// scripted mouse.

#include <functional>

#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/overlay/overlay.h"
#include "engine/render/render_scene.h"
#include "engine/text/text_mesh.h"
#include "engine/ui_draw/interface_style.h"
#include "widget_builder.h"

namespace ui_draw_testing {
namespace {

using render_test::Near;
using render_test::PixelAt;
using render_test::Rgb;

class GlInterface : public render_test::GlSceneTest {
 protected:
  void SetUp() override {
    GlSceneTest::SetUp();
    if (IsSkipped()) return;
    InputService::Get().SetSource(std::make_unique<ScriptedInput>());
    camera = render_test::MakeCamera(Vec3::zero);
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = kBackground;
  }

  // A canvas laid out in window pixels.
  Canvas* MakeCanvas() {
    Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    canvas->referenceResolution = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
    return canvas;
  }

  ScriptedInput& mouse() { return *InputService::Get().sourceAs<ScriptedInput>(); }

  static int Count(const FrameImage& image, const Rect& area, const std::function<bool(const Rgb&)>& match) {
    int n = 0;
    for (int y = static_cast<int>(area.min.y); y < static_cast<int>(area.max().y); ++y) {
      for (int x = static_cast<int>(area.min.x); x < static_cast<int>(area.max().x); ++x)
        n += match(PixelAt(image, x, y));
    }
    return n;
  }

  static constexpr Color kBackground{0.3f, 0.5f, 0.7f, 1.0f};
  Camera* camera = nullptr;
};

TEST_F(GlInterface, TextShowsAsInkOnItsPanel) {
  Canvas* canvas = MakeCanvas();
  Panel("Panel", canvas->transform(), {160, 120}, {320, 240}, overlay::kPanel);
  Text* text = Label(Place("Speed", canvas->transform(), {160, 120}, {300, 80}), "128 KMH", 40, Colors::white);
  const FrameImage& image = Frame();
  const Rect area = PlacementOf(text->gameObject()).rect;
  const int ink = Count(image, area, [](const Rgb& p) { return p.brightness() > 3 * 220; });
  const int paper = Count(image, area, [](const Rgb& p) { return Near(p, overlay::kPanel); });
  const int edges =
      Count(image, area, [](const Rgb& p) { return p.brightness() > 3 * 80 && p.brightness() < 3 * 180; });
  EXPECT_GT(ink, 300);
  EXPECT_GT(paper, 3000);
  EXPECT_GT(edges, 20) << "letters have smooth edges";
  EXPECT_TRUE(Near(PixelAt(image, 5, 5), overlay::kPanel));
}

TEST_F(GlInterface, ButtonColourFollowsThePointer) {
  Canvas* canvas = MakeCanvas();
  Button* button =
      MakeButton("Play", canvas->transform(), {160, 120}, "", overlay::kAccent, overlay::kAccentText, {160, 60});
  const Vector2 inside = PlacementOf(button->gameObject()).rect.center();
  const Vector2 outside{20.0f, 20.0f};
  const auto look = [&] { return PixelAt(Frame(), static_cast<int>(inside.x), static_cast<int>(inside.y)); };

  mouse().MovePointer(outside);
  const Rgb normal = look();
  EXPECT_TRUE(Near(normal, overlay::kAccent));
  mouse().MovePointer(inside);
  const Rgb hovered = look();
  EXPECT_GT(hovered.brightness(), normal.brightness() + 30);
  mouse().PressMouse();
  const Rgb pressed = look();
  EXPECT_LT(pressed.brightness(), normal.brightness() - 60);
  mouse().ReleaseMouse();
  mouse().MovePointer(outside);
  world->Step();
  EXPECT_TRUE(Near(look(), overlay::kAccent));
}

// A dropdown as the game's menus make it (translucent white, white caption) opens a list that can
// be read: each row opaque on the same colour whatever lies behind, its text standing out, the
// hovered row lit and the chosen row marked.
TEST_F(GlInterface, OpenDropdownListRowsReadOnTheirOwnBackground) {
  Canvas* canvas = MakeCanvas();
  // Half the list lies over a white panel, half over the camera's blue.
  Panel("Behind", canvas->transform(), {80, 120}, {160, 240}, Colors::white);
  Dropdown* dropdown = MakeDropdown("Quality", canvas->transform(), {160, 205}, {"LOW", "MEDIUM", "HIGH"}, {240, 36});
  const Color translucent{1.0f, 1.0f, 1.0f, 0.28f};
  dropdown->GetComponent<Image>()->color = translucent;
  dropdown->captionText->color = Colors::white;
  dropdown->SetValueWithoutNotify(1);
  dropdown->Show();
  ASSERT_TRUE(dropdown->isExpanded());
  const auto rowRect = [&](int i) {
    return PlacementOf(dropdown->list()->transform()->GetChild(i)->gameObject()).rect;
  };
  mouse().MovePointer(rowRect(2).center());
  world->Step();
  const FrameImage& image = Frame();

  const Color list = Dropdown::ListColor(translucent, dropdown->listBackdrop);
  const auto at = [&](Vector2 p) { return PixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y)); };
  for (int i = 0; i < 3; ++i) {
    const Rect row = rowRect(i);
    // The far right of a row holds no text: the list's own colour on both sides of the panel edge.
    const Vector2 plain{row.max().x - 6.0f, row.center().y};
    if (i != 2) {
      EXPECT_TRUE(Near(at(plain), list)) << "row " << i;
      EXPECT_TRUE(Near(at({plain.x - 100.0f, plain.y}), list)) << "row " << i << " over the blue";
      EXPECT_TRUE(Near(at({row.min.x + 40.0f, row.max().y - 2.0f}), list)) << "row " << i << " over the panel";
    }
    // The text is there and stands out: bright ink on the darker list.
    const Rect text{row.min + Vector2(12.0f, 4.0f), {row.size.x * 0.6f, row.size.y - 8.0f}};
    const int ink = Count(image, text, [&](const Rgb& p) { return p.brightness() > at(plain).brightness() + 300; });
    EXPECT_GT(ink, 30) << "row " << i;
  }
  // The hovered row is lit; the chosen one carries the accent mark; the others neither.
  EXPECT_GT(at({rowRect(2).max().x - 6.0f, rowRect(2).center().y}).brightness(),
            at({rowRect(0).max().x - 6.0f, rowRect(0).center().y}).brightness() + 20);
  const auto accent = [](const Rgb& p) { return Near(p, overlay::kAccent, 24); };
  EXPECT_GT(Count(image, rowRect(1), accent), 10);
  EXPECT_EQ(Count(image, rowRect(0), accent), 0);
  EXPECT_EQ(Count(image, rowRect(2), accent), 0);
}

TEST_F(GlInterface, OverlayDialogIsDrawnOverTheGameAndAnsweredByAClick) {
  std::vector<bool> answers;
  const int id =
      Overlay::Get().ShowDialog({"Quit", "Leave the ride?", "Yes", "No"}, [&](bool yes) { answers.push_back(yes); });
  ASSERT_GT(id, 0);
  const std::string name = "Overlay/Dialog " + std::to_string(id);
  const FrameImage& shown = Frame();
  const Rect box = PlacementOf(GameObject::Find(name + "/Box")).rect;
  const Rect yes = PlacementOf(GameObject::Find(name + "/Yes")).rect;
  EXPECT_TRUE(Near(PixelAt(shown, static_cast<int>(box.min.x) + 3, static_cast<int>(box.center().y)), overlay::kPanel));
  // The yes button has the keyboard focus.
  EXPECT_TRUE(Near(PixelAt(shown, static_cast<int>(yes.min.x) + 2, static_cast<int>(yes.center().y)),
                   ui::style::Tint(overlay::kAccent, SelectionState::Selected)));
  // The game behind is dimmed.
  const Rgb behind = PixelAt(shown, 3, 3);
  EXPECT_LT(behind.brightness(), 0.5f * 255.0f * (kBackground.r + kBackground.g + kBackground.b));

  mouse().MovePointer(yes.center());
  mouse().PressMouse();
  world->Step();
  mouse().ReleaseMouse();
  world->Step();
  EXPECT_EQ(answers, std::vector<bool>{true});
  const FrameImage& after = Frame();
  EXPECT_TRUE(Near(PixelAt(after, static_cast<int>(box.min.x) + 3, static_cast<int>(box.center().y)), kBackground));
  EXPECT_TRUE(Near(PixelAt(after, 3, 3), kBackground));
}

TEST_F(GlInterface, TextMeshInFrontOfTheCameraShowsInItsColour) {
  GameObject* go = GameObject::Create("Speed");
  go->transform()->SetPosition({0.0f, 0.0f, 4.0f});
  auto* text = go->AddComponent<TextMesh>();
  text->text = "88";
  text->anchor = ui::TextAnchor::MiddleCenter;
  text->color = Color(1.0f, 0.1f, 0.1f, 1.0f);
  const FrameImage& image = Frame();
  const Rect whole{{0.0f, 0.0f}, {static_cast<float>(kWidth), static_cast<float>(kHeight)}};
  const int red = Count(image, whole, [](const Rgb& p) { return p.r > 200 && p.g < 60 && p.b < 60; });
  EXPECT_GT(red, 500);
  // Between the letters the background shows through: the glyph quads are blended, not boxes.
  const Vector3 centre = camera->WorldToScreenPoint(go->transform()->position());
  EXPECT_TRUE(Near(PixelAt(image, static_cast<int>(centre.x), static_cast<int>(centre.y)), kBackground, 6));
  EXPECT_TRUE(Near(PixelAt(image, 3, 3), kBackground));
}

}  // namespace
}  // namespace ui_draw_testing
