/*
 * Paints one interface object at a time into the 2D list, back to front. Paint takes its state
 * from the object's first enabled Selectable. It draws a plain widget's focus ring or a row's wash
 * first, then the images and texts in component order, and last the parts that a slider, toggle or
 * dropdown adds on top. Rectangles arrive in screen pixels, while style sizes and corner radii are
 * reference pixels and are multiplied by the scale here. The alpha it returns is meant for the
 * object's children.
 */
#include "engine/ui_draw/widget_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/dropdown.h"
#include "engine/ui/dropdown_item.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui_draw/interface_style.h"
#include "engine/ui_draw/text_drawing.h"

namespace engine::ui {
namespace {

PixelRect Pixels(const Rect& r) { return {r.min, r.size}; }

Rect Square(Vector2 center, float side) { return {center - side * 0.5f, Vector2(side)}; }

// An inset of 6 on a width of 10 gives a width of 0, not a negative one.
Rect Inset(const Rect& r, Vector2 by) { return {r.min + by, glm::max(r.size - 2.0f * by, Vector2(0.0f))}; }

TextLayoutSettings Glyph(float pixelSize) {
  TextLayoutSettings s;
  s.pixelSize = std::max(1, static_cast<int>(std::lround(pixelSize)));
  s.alignment = TextAnchor::MiddleCenter;
  s.wrap = false;
  return s;
}

// Without an enabled Selectable, Paint uses the Normal state and draws no slider, toggle or arrow
// parts.
const Selectable* StateSource(const GameObject& object) {
  for (const Selectable* s : object.GetComponents<Selectable>()) {
    if (s->enabled()) return s;
  }
  return nullptr;
}

}  // namespace

Color WidgetPainter::Faded(Color color, float alpha) {
  color.a *= alpha;
  return color;
}

float WidgetPainter::Paint(const GameObject& object, const Rect& rect, float scale, float alpha) {
  const Selectable* selectable = StateSource(object);
  const Widget w{rect, scale, alpha, selectable ? selectable->currentSelectionState() : SelectionState::Normal};
  const auto* row = dynamic_cast<const DropdownItem*>(selectable);
  const auto* slider = dynamic_cast<const Slider*>(selectable);
  const auto* toggle = dynamic_cast<const Toggle*>(selectable);
  // Sliders and toggles ring their handle or box; any other widget rings its whole rectangle.
  if (w.state == SelectionState::Selected && !slider && !toggle) {
    const Image* image = object.GetComponent<Image>();
    // The ring follows the corners of the object's own image; without an enabled one it is asked
    // for with square corners.
    Ring(rect, image && image->enabled() ? image->cornerRadius * scale : 0.0f, w);
  }
  // Before the components, so the wash lies under the row's text and images.
  if (row) DrawRow(*row, w);

  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(component.get())) {
      // A row shows its state through the wash in DrawRow, so its images keep their own colour, as
      // do images on objects without a Selectable.
      DrawImage(*image, w, selectable && !row);
    } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
      // A list row's text keeps clear of the row's edges, as a caption does inside its box.
      const Rect box = row ? Inset(rect, {style::kRowPadding * scale, 0.0f}) : rect;
      DrawText(draw_, *text, box, scale, alpha);
    }
  }

  if (slider) DrawSlider(*slider, w);
  if (toggle) DrawToggle(*toggle, w);
  if (const auto* dropdown = dynamic_cast<const Dropdown*>(selectable)) DrawArrow(*dropdown, w);
  // The fade reaches the children but not this object, which dims through Tint instead. It
  // multiplies with depth: children of a disabled widget inside another disabled one get a quarter
  // of the alpha.
  return w.state == SelectionState::Disabled ? alpha * style::kDisabledContentAlpha : alpha;
}

void WidgetPainter::DrawImage(const Image& image, const Widget& w, bool tinted) {
  const Color color = Faded(tinted ? style::Tint(image.color, w.state) : image.color, w.alpha);
  const float radius = image.cornerRadius * w.scale;
  std::shared_ptr<Texture> picture = image.sprite.texture;
  // A texture set on the sprite itself wins over its name.
  if (!picture && !image.sprite.name.empty()) picture = pictures_.Get(image.sprite.name);
  if (!picture) {
    // With no picture, or one that failed to load, the image is a plain filled rectangle.
    draw_.FillRect(Pixels(w.rect), color, radius);
    return;
  }
  Rect r = w.rect;
  if (image.preserveAspect) {
    const float width = static_cast<float>(image.sprite.width > 0 ? image.sprite.width : picture->width());
    const float height = static_cast<float>(image.sprite.height > 0 ? image.sprite.height : picture->height());
    // The smaller ratio keeps both sides inside: a 200 by 100 picture in a 100 by 100 box gets 0.5
    // and is drawn 100 by 50, centred.
    const float fit = std::min(r.size.x / width, r.size.y / height);
    const Vector2 size(width * fit, height * fit);
    r = {r.center() - size * 0.5f, size};
  }
  draw_.DrawTexture(Pixels(r), std::move(picture), color, {{0.0f, 0.0f}, {1.0f, 1.0f}}, radius);
}

void WidgetPainter::DrawSlider(const Slider& slider, const Widget& w) {
  const Rect& r = w.rect;
  const float t = slider.normalizedValue();
  // At least 2 pixels thick; the inner max keeps the clamp's bounds in order when the rectangle is
  // lower than that.
  const float track = std::clamp(style::kTrackHeight * w.scale, 2.0f, std::max(r.size.y, 2.0f));
  const float y = r.center().y - track * 0.5f;
  // Track and fill ignore hover, focus and press, which the handle shows, but they dim with it
  // when the slider is disabled.
  const SelectionState parts = w.state == SelectionState::Disabled ? w.state : SelectionState::Normal;
  draw_.FillRect({{r.min.x, y}, {r.size.x, track}}, Faded(style::Tint(style::kTrack, parts), w.alpha), track * 0.5f);
  draw_.FillRect({{r.min.x, y}, {r.size.x * t, track}}, Faded(style::Tint(style::kAccent, parts), w.alpha),
                 track * 0.5f);

  const float side = std::max(style::kHandleSize * w.scale, track * 2.0f);
  // Centred on the value, so at either end of the range half the handle reaches past the
  // rectangle.
  const Rect handle = Square({r.min.x + r.size.x * t, r.center().y}, side);
  if (w.state == SelectionState::Selected) Ring(handle, side * 0.5f, w);
  const float shadow = std::max(1.0f, 1.5f * w.scale);
  // Reaches out by one shadow width on the left and right, by two on the min.y side and not at all
  // on the opposite one. At scale 1 a 30-pixel handle gets a 33-pixel shadow, still round.
  draw_.FillRect({handle.min - Vector2(shadow, 2.0f * shadow), handle.size + 2.0f * shadow},
                 Faded(style::kHandleShadow, w.alpha), side * 0.5f + shadow);
  draw_.FillRect(Pixels(handle), Faded(style::Tint(style::kHandle, w.state), w.alpha), side * 0.5f);
}

void WidgetPainter::DrawToggle(const Toggle& toggle, const Widget& w) {
  const Rect& r = w.rect;
  const float side = std::min(r.size.x, r.size.y);
  // The box takes the shorter side and sits at the left end, leaving the rest of a wide rectangle
  // free.
  const Rect box = Square({r.min.x + side * 0.5f, r.center().y}, side);
  const float radius = side * style::kBoxCorner;
  if (w.state == SelectionState::Selected) Ring(box, radius, w);
  const bool on = toggle.isOn();
  // When on, this fill is the background of the check mark. When off, it is the border, because
  // the inset fill below covers all but its edge.
  draw_.FillRect(Pixels(box), Faded(style::Tint(on ? style::kAccent : style::kBoxBorder, w.state), w.alpha), radius);
  if (on) {
    DrawLabel(draw_, "\u2714", box, Glyph(side * style::kCheckSize), Faded(style::kOnAccent, w.alpha));
    return;
  }
  const float border = std::max(1.0f, style::kBoxBorderWidth * w.scale);
  const SelectionState inside = w.state == SelectionState::Disabled ? w.state : SelectionState::Normal;
  // Taking the border off the radius keeps both corner curves concentric: a 30-pixel box has 6.6
  // outside and, with a border of 3, 3.6 inside.
  draw_.FillRect(Pixels(Inset(box, Vector2(border))), Faded(style::Tint(style::kBox, inside), w.alpha),
                 radius - border);
}

void WidgetPainter::DrawArrow(const Dropdown& dropdown, const Widget& w) {
  const Rect& r = w.rect;
  const float side = std::min(r.size.x, r.size.y);
  const Rect box{{r.max().x - side, r.min.y}, {side, side}};
  const Color color = dropdown.captionText ? dropdown.captionText->color : style::kText;
  DrawLabel(draw_, dropdown.isExpanded() ? "\u25B2" : "\u25BC", box, Glyph(side * style::kArrowSize),
            Faded(color, w.alpha));
}

void WidgetPainter::DrawRow(const DropdownItem& row, const Widget& w) {
  const Dropdown* owner = row.owner();
  // With the keyboard the focus stays on the dropdown, which says which option is highlighted, so
  // the row's own state cannot tell.
  const bool keyboard = owner && EventSystem::Get().focused() == owner && owner->highlightedOption() == row.index();
  const bool pointer = w.state == SelectionState::Highlighted || w.state == SelectionState::Pressed;
  if (keyboard || pointer) {
    const Transform* list = row.transform()->parent();
    const Image* listImage = list ? list->gameObject()->GetComponent<Image>() : nullptr;
    // A list without an image counts as the dark box colour and gets the light wash.
    const Color wash = style::RowHighlight(listImage ? listImage->color : style::kBox);
    draw_.FillRect(Pixels(Inset(w.rect, Vector2(style::kRowInset * w.scale))), Faded(wash, w.alpha),
                   style::kRowCorner * w.scale);
  }
  if (owner && owner->value() == row.index()) {
    const float bar = std::max(2.0f, style::kCurrentRowBar * w.scale);
    // Marks the current option over the middle half of the row: in a row 40 pixels high the bar is
    // 20 high and starts 10 in.
    draw_.FillRect({{w.rect.min.x + bar, w.rect.min.y + w.rect.size.y * 0.25f}, {bar, w.rect.size.y * 0.5f}},
                   Faded(style::kAccent, w.alpha), bar * 0.5f);
  }
}

void WidgetPainter::Ring(const Rect& around, float cornerRadius, const Widget& w) {
  // The lower bounds keep the ring visible on small canvases: at scale 0.5 the gap is 1.5 pixels,
  // while the width of 1.5 is raised to 2.
  ring_.Draw(draw_, Pixels(around), cornerRadius, std::max(1.0f, style::kFocusRingGap * w.scale),
             std::max(2.0f, style::kFocusRingWidth * w.scale), Faded(style::kFocusRing, w.alpha));
}

}  // namespace engine::ui
