// How the widgets the player works look: the state tints and focus ring, the slider, the toggle
// and the dropdown with its open list.

#include <functional>

#include "engine/ui/dropdown_item.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_simulation.h"
#include "engine/ui_draw/interface_style.h"
#include "interface_fixture.h"

namespace ui_draw_testing {
namespace {

namespace style = engine::ui::style;

// Compares corner and size separately on each axis, so the opposite corner may be off by up to
// twice the tolerance.
bool SameRect(const PixelRect& a, const Rect& b, float tolerance = 0.5f) {
  return glm::all(glm::lessThanEqual(glm::abs(a.min - b.min), Vector2(tolerance))) &&
         glm::all(glm::lessThanEqual(glm::abs(a.size - b.size), Vector2(tolerance)));
}

// The plain quads covering exactly `r`.
Quads Covering(const Quads& quads, const Rect& r) {
  Quads out;
  for (const Quad& q : PlainQuads(quads)) {
    // Matching the whole rect leaves out smaller quads drawn inside it and larger ones around it.
    if (SameRect(q.rect, r)) out.push_back(q);
  }
  return out;
}

class WidgetLook : public InterfaceTest {
 protected:
  // The quads of the focus ring, and where the first of them lies in the list.
  static Quads Ring(const Quads& quads, size_t* first = nullptr) {
    Quads ring;
    for (size_t i = 0; i < quads.size(); ++i) {
      // The ring is told from the rest by its colour alone, so nothing else in a tested frame may
      // use that colour.
      if (!SameColor(quads[i].color, style::kFocusRing)) continue;
      // Written only when a ring quad turns up; without one the caller's value stays as it was.
      if (ring.empty() && first) *first = i;
      ring.push_back(quads[i]);
    }
    return ring;
  }
};

// One way of bringing the button into a state, and the state it must then report. The action gets
// both the button and the input, as some states come from the pointer and others from a direct
// call.
struct StateCase {
  const char* what;
  std::function<void(Button&, ScriptedInput&)> enter;
  SelectionState state;
};

TEST_F(WidgetLook, ButtonsShowTheirStateOnTheirGraphicAndTheFocusARing) {
  Button* button = MakeButton("Play", root(), {640, 360}, "PLAY");
  const Color base = button->GetComponent<Image>()->color;
  const Rect r = RectOf(button);
  const Color labelInk = overlay::kAccentText;
  const StateCase cases[] = {
      {"normal", [](Button&, ScriptedInput&) {}, SelectionState::Normal},
      {"hovered", [&](Button&, ScriptedInput& in) { in.MovePointer(r.center()); }, SelectionState::Highlighted},
      {"pressed", [](Button& b, ScriptedInput&) { ui::PointerDown(&b); }, SelectionState::Pressed},
      {"focused", [](Button& b, ScriptedInput&) { EventSystem::Get().SetFocus(&b); }, SelectionState::Selected},
      {"not interactable", [](Button& b, ScriptedInput&) { b.interactable = false; }, SelectionState::Disabled},
  };
  // Filled by the hovered case and read by the focused one, which must show the same tint, so the
  // hovered case has to stay earlier in the array.
  Color hovered{0.0f};
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.enter(*button, input());
    world.Step();  // the pointer reaches the event system
    ASSERT_EQ(button->currentSelectionState(), c.state);
    const Quads quads = Frame();
    // The face is the one plain quad with exactly the button's rect; the focus ring reaches
    // further out and is not counted.
    const Quads face = Covering(quads, r);
    ASSERT_EQ(face.size(), 1u);
    const Color shown = face[0].color;
    // The label is drawn last, so the last quad's texture picks out its glyphs: four quads for the
    // four letters of "PLAY".
    const Quads label = WithTexture(quads, quads.back().texture);
    ASSERT_EQ(label.size(), 4u);
    size_t ringAt = 0;
    const Quads ring = Ring(quads, &ringAt);

    switch (c.state) {
      case SelectionState::Normal:
        EXPECT_TRUE(SameColor(shown, base));
        break;
      case SelectionState::Highlighted:
        hovered = shown;
        // The wider tolerance means that a barely changed colour does not pass as a hover tint.
        EXPECT_FALSE(SameColor(shown, base, 0.02f));
        EXPECT_FLOAT_EQ(shown.a, base.a);
        break;
      case SelectionState::Pressed:
        EXPECT_LT(Brightness(shown), Brightness(base) - 0.2f);
        break;
      case SelectionState::Selected: {
        EXPECT_TRUE(SameColor(shown, hovered));
        // Around the button, a few pixels out, under its face.
        ASSERT_FALSE(ring.empty());
        const PixelRect around = Extent(ring);
        // These two checks bound the ring from both sides: it must enclose the button, yet stay
        // within the button's rect grown by 10 on each side (the corner moves by 10, the size
        // grows by 20).
        EXPECT_TRUE(Inside(PixelRect{r.min, r.size}, Rect{around.min, around.size}));
        EXPECT_TRUE(Inside(around, Rect{r.min - 10.0f, r.size + 20.0f}));
        const auto faceAt =
            std::find_if(quads.begin(), quads.end(), [&](const Quad& q) { return SameRect(q.rect, r); });
        // Quads are drawn in list order, so a smaller index means that the face covers the inner
        // part of the ring. The search cannot come up empty, as the face was found above.
        EXPECT_LT(ringAt, static_cast<size_t>(faceAt - quads.begin()));
        break;
      }
      case SelectionState::Disabled:
        // A disabled button fades as a whole: the alpha of both face and label must drop.
        EXPECT_LT(shown.a, base.a);
        EXPECT_LT(label[0].color.a, labelInk.a);
        break;
    }
    if (c.state != SelectionState::Selected) {
      EXPECT_TRUE(ring.empty());
    }
    if (c.state != SelectionState::Disabled) {
      EXPECT_TRUE(SameColor(label[0].color, labelInk));
    }

    // Back to rest for the next case.
    input().MovePointer({-100.0f, -100.0f});
    // Pointer, press, focus and the interactable flag are all put back whichever case ran, so that
    // no state leaks into the next one; the step lets the pointer's move take effect.
    ui::PointerUp(button);
    EventSystem::Get().SetFocus(nullptr);
    button->interactable = true;
    world.Step();
  }
}

TEST_F(WidgetLook, SliderFillAndHandleFollowItsValue) {
  Slider* slider = MakeSlider("Music", root(), {640, 360}, 0.0f);
  const Rect r = RectOf(slider);
  // Both ends of the range and a point between them, as the empty fill at zero is a case of its
  // own.
  for (const float value : {0.0f, 0.3f, 1.0f}) {
    SCOPED_TRACE(value);
    slider->SetValueWithoutNotify(value);
    const Quads quads = Frame();
    const Quads track = WithColor(quads, style::kTrack);
    ASSERT_EQ(track.size(), 1u);
    EXPECT_NEAR(track[0].rect.size.x, r.size.x, 1e-3);
    // The track spans the full width but is thinner than the slider's rect.
    EXPECT_LT(track[0].rect.size.y, r.size.y);
    const Quads fill = WithColor(quads, style::kAccent);
    if (value == 0.0f) {
      // At zero no fill quad is drawn at all, not even one of zero width.
      EXPECT_TRUE(fill.empty());
    } else {
      ASSERT_EQ(fill.size(), 1u);
      EXPECT_NEAR(fill[0].rect.min.x, r.min.x, 1e-3);
      EXPECT_NEAR(fill[0].rect.size.x, r.size.x * value, 1e-3);
    }
    const Quads handle = WithColor(quads, style::kHandle);
    ASSERT_EQ(handle.size(), 1u);
    // The handle's centre marks the value. On a slider 360 wide, 0.3 puts it 108 from the left
    // edge, just where the fill ends; at 0 and 1 half the handle hangs over the end of the track.
    EXPECT_NEAR(handle[0].rect.min.x + handle[0].rect.size.x * 0.5f, r.min.x + r.size.x * value, 1e-3);
    EXPECT_NEAR(handle[0].rect.min.y + handle[0].rect.size.y * 0.5f, r.center().y, 1e-3);
    EXPECT_NEAR(handle[0].cornerRadius, handle[0].rect.size.x * 0.5f, 1e-3);  // round
  }
  // The keyboard focus rings the handle, not the whole bar.
  EventSystem::Get().SetFocus(slider);
  const Quads quads = Frame();
  const PixelRect ring = Extent(Ring(quads));
  // Focus tints the handle as well, so it has to be looked up by its tinted colour. If there is
  // none, at() throws and the test fails.
  const PixelRect handle = WithColor(quads, style::Tint(style::kHandle, SelectionState::Selected)).at(0).rect;
  EXPECT_LT(ring.size.x, r.size.x * 0.5f);
  EXPECT_TRUE(Inside(handle, Rect{ring.min, ring.size}));
}

TEST_F(WidgetLook, ToggleIsABoxWithACheckOnlyWhileOn) {
  Toggle* toggle = MakeToggle("Vibration", root(), {640, 360}, "Vibration", false);
  const Rect r = RectOf(toggle);
  // The box is a square at the left end with the toggle's height as its side, 40 of the 300 by
  // default.
  const Rect box{r.min, Vector2(r.size.y)};
  const Quads off = Frame();
  // The check mark is a textured quad in the on-accent colour; the caption is textured too but has
  // another colour, so it is not picked up.
  const Quads check = [&](const Quads& quads) {
    Quads glyphs;
    for (const Quad& q : quads) {
      if (q.texture && SameColor(q.color, style::kOnAccent)) glyphs.push_back(q);
    }
    return glyphs;
  }(off);
  EXPECT_TRUE(check.empty());
  EXPECT_EQ(Covering(off, box).size(), 1u);  // the box, then its dark inside
  EXPECT_EQ(WithColor(off, style::kBox).size(), 1u);

  ui::Click(toggle);
  ASSERT_TRUE(toggle->isOn());
  // The accent colour is compared untinted below, so the pointer must not be left hovering over
  // the toggle.
  input().MovePointer({-100.0f, -100.0f});
  world.Step();
  const Quads on = Frame();
  Quads glyphs;
  for (const Quad& q : on) {
    if (q.texture && SameColor(q.color, style::kOnAccent)) glyphs.push_back(q);
  }
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_TRUE(Inside(glyphs[0].rect, box));
  const Quads face = Covering(on, box);
  ASSERT_EQ(face.size(), 1u);
  EXPECT_TRUE(SameColor(face[0].color, style::kAccent));
  // While on, the accent face takes the place of the dark inside, which must be gone.
  EXPECT_TRUE(WithColor(on, style::kBox).empty());
}

TEST_F(WidgetLook, DropdownShowsAnArrowAndItsOpenListOverTheMenu) {
  Dropdown* dropdown = MakeDropdown("Language", root(), {640, 500}, {"English", "Español", "Français"});
  Panel("Below", root(), {640, 300}, {400, 300}, overlay::kPanel);  // made later: above the dropdown
  const Rect r = RectOf(dropdown);
  // Looks for textured quads within the dropdown whose left edge lies in a strip at the right end,
  // as wide as the dropdown is high: the last 52 of 300. The short, left-aligned caption does not
  // reach it.
  const auto arrows = [&](const Quads& quads) {
    Quads out;
    for (const Quad& q : quads) {
      if (q.texture && q.rect.min.x > r.max().x - r.size.y && Inside(q.rect, r)) out.push_back(q);
    }
    return out;
  };
  const Quads closed = Frame();
  ASSERT_EQ(arrows(closed).size(), 1u);

  dropdown->Show();
  ASSERT_TRUE(dropdown->isExpanded());
  // The rows are direct children of the list in the order of the options, so the index of a row is
  // that of its option.
  const auto rowRect = [&](int i) { return RectOf(dropdown->list()->transform()->GetChild(i)->gameObject()); };
  const Rect second = rowRect(1);
  input().MovePointer(second.center());
  world.Step();
  const Quads open = Frame();
  // The arrow turns to point at the list.
  ASSERT_EQ(arrows(open).size(), 1u);
  // The arrow's turn shows as a different part of the texture.
  EXPECT_NE(arrows(open)[0].uv.min, arrows(closed)[0].uv.min);
  // The list lies over the panel made after the dropdown: it is drawn after it.
  const auto at = [&](const Color& color, const Rect& where) {
    for (size_t i = 0; i < open.size(); ++i) {
      if (SameColor(open[i].color, color) && SameRect(open[i].rect, where)) return static_cast<int>(i);
    }
    return -1;
  };
  const Rect list = RectOf(dropdown->list()->GetComponent<Image>());
  const int panelAt = at(overlay::kPanel, RectOf(GameObject::Find("Below")->GetComponent<Image>()));
  const int listAt = at(dropdown->GetComponent<Image>()->color, list);
  ASSERT_GE(panelAt, 0);
  // As the panel's index is known to be at least 0, this also fails if the list was not found.
  EXPECT_GT(listAt, panelAt);
  // The hovered row is lit, and the chosen one (the first) carries the accent mark.
  const Quads lit = WithColor(open, style::kRowHighlight);
  ASSERT_EQ(lit.size(), 1u);
  EXPECT_TRUE(Inside(lit[0].rect, second));
  const Rect first = rowRect(0);
  const Quads marks = WithColor(open, style::kAccent);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_TRUE(Inside(marks[0].rect, first));
  // Every row's text is drawn, clear of the row's left edge.
  for (int i = 0; i < 3; ++i) {
    const Rect row = rowRect(i);
    Quads glyphs;
    for (const Quad& q : open) {
      if (q.texture && Inside(q.rect, row)) glyphs.push_back(q);
    }
    ASSERT_FALSE(glyphs.empty()) << "row " << i;
    EXPECT_GT(Extent(glyphs).min.x, row.min.x + 10.0f);
  }
}

// Whatever the dropdown's colours, its list's rows read: a light list keeps a dark caption colour
// and washes the hovered row darker; a caption colour lost on the list gives way to white or ink.
TEST_F(WidgetLook, DropdownRowsKeepTheirTextReadableAndTheirHoverVisibleOnAnyList) {
  // The first two colours are given to the dropdown's image and caption; the other two are what
  // the rows' text and the hovered row's wash must then come out as.
  struct Case {
    const char* name;
    Color own, caption, text, wash;
  };
  const Color ink{0.1f, 0.11f, 0.14f, 1.0f};
  // The translucent white list must behave as a dark one, keeping white text and the ordinary
  // highlight, while an opaque white list forces a white caption to ink.
  const Case cases[] = {
      {"light list, dark caption", Colors::white, ink, ink, style::kRowHighlightOnLight},
      {"translucent white, white caption",
       {1.0f, 1.0f, 1.0f, 0.28f},
       Colors::white,
       Colors::white,
       style::kRowHighlight},
      {"light list, white caption", Colors::white, Colors::white, ink, style::kRowHighlightOnLight},
  };
  for (const Case& c : cases) {
    // The previous case left the pointer on a row; it is moved off so that the new dropdown does
    // not start out hovered.
    input().MovePointer({5.0f, 5.0f});
    world.Step();
    Dropdown* dropdown = MakeDropdown(c.name, root(), {640, 600}, {"One", "Two"});
    // Both colours are set before Show, so that the list opens with them.
    dropdown->GetComponent<Image>()->color = c.own;
    dropdown->captionText->color = c.caption;
    dropdown->Show();
    Text* second = dropdown->list()->transform()->GetChild(1)->gameObject()->GetComponent<Text>();
    EXPECT_TRUE(SameColor(second->color, c.text)) << c.name;
    // The list must be opaque even when the dropdown's own colour has an alpha of 0.28, or the
    // menu behind would show through the rows.
    EXPECT_EQ(dropdown->list()->GetComponent<Image>()->color.a, 1.0f) << c.name;
    input().MovePointer(RectOf(second).center());
    world.Step();
    const Quads lit = WithColor(Frame(), c.wash);
    ASSERT_EQ(lit.size(), 1u) << c.name;
    EXPECT_TRUE(Inside(lit[0].rect, RectOf(second))) << c.name;
    dropdown->Hide();
    Destroy(dropdown->gameObject());
    // The old dropdown has to be gone before the next one is built in the same place, as each case
    // expects exactly one lit row in the frame.
    world.Step();
  }
}

}  // namespace
}  // namespace ui_draw_testing
