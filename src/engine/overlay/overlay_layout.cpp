/*
 * Builds the widget trees the overlay shows: the toast, the loading dim, dialogs and panels. A
 * builder creates objects under the canvas, places and colours them with the small helpers at the
 * top, and returns a Part holding the root and the labels and buttons the caller needs later. The
 * toast and the loading dim come out hidden, dialogs and panels visible. No state is kept here;
 * SetToastText and TurnSpinner work on widgets built before.
 */
#include "engine/overlay/overlay_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/overlay/overlay_style.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace engine::overlay {
namespace {

using ui::RectTransform;

GameObject* Child(const std::string& name, Transform* parent) { return GameObject::Create(name, parent); }

// Gives a fixed-size rect: both anchors are one point, so sizeDelta is the size itself and
// `position` runs from that point of the parent to the pivot.
RectTransform* Place(GameObject* go, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
  RectTransform* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

// Covers the parent, less `inset` on each side (width and height), moved by `offset`.
RectTransform* Inset(GameObject* go, Vector2 inset, Vector2 offset = {0.0f, 0.0f}) {
  RectTransform* rt = go->AddComponent<RectTransform>();
  rt->StretchToParent();
  // On a stretched rect sizeDelta adds to the parent's size as a total, not per side: an inset of
  // {16, 8} with no offset leaves 8 left and right and 4 above and below.
  rt->sizeDelta = -inset;
  rt->anchoredPosition = offset;
  return rt;
}

// A band across the parent, `y` from the height `anchorY` (0 bottom, 1 top) and kept `margin` from
// both sides; its top edge sits there when `fromTop`, else its centre.
void Band(GameObject* go, float anchorY, bool fromTop, float y, float height, float margin) {
  RectTransform* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = {0.0f, anchorY};
  rt->anchorMax = {1.0f, anchorY};
  rt->pivot = {0.5f, fromTop ? 1.0f : 0.5f};
  rt->anchoredPosition = {0.0f, y};
  // Stretched across but not in height, so x is what is taken off the parent's width and y is the
  // height itself. The dialog title, with y -24 and height 48, covers 24 to 72 below the box's
  // top.
  rt->sizeDelta = {-2.0f * margin, height};
}

ui::Image* Fill(GameObject* go, const ui::Color& color, float cornerRadius = 0.0f) {
  ui::Image* image = go->AddComponent<ui::Image>();
  image->color = color;
  image->cornerRadius = cornerRadius;
  return image;
}

// Long texts shrink to fit their box rather than spill out of it.
ui::Text* Label(GameObject* go, const std::string& text, int fontSize, const ui::Color& color) {
  ui::Text* label = go->AddComponent<ui::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = ui::TextAnchor::MiddleCenter;
  label->bestFit = true;
  label->bestFitMinSize = kMinFont;
  label->bestFitMaxSize = fontSize;
  return label;
}

// Centre of button `i` of `count` in a row centred on its parent.
float RowX(size_t i, size_t count) {
  // With p for button width plus gap, two buttons sit at -p/2 and p/2, three at -p, 0 and p.
  // `count` must be at least 1, since count - 1 is unsigned and would wrap at 0.
  return (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * (kButtonSize.x + kButtonGap);
}

PartButton MakeButton(Transform* parent, const std::string& name, const std::string& id, const std::string& label,
                      bool primary, Vector2 position) {
  GameObject* go = Child(name, parent);
  // Anchor and pivot are both bottom centre, so position.y is the gap between the parent's bottom
  // edge and the button's.
  Place(go, {0.5f, 0.0f}, {0.5f, 0.0f}, position, kButtonSize);
  Fill(go, primary ? kAccent : kSecondary, kButtonCorner);
  ui::Button* button = go->AddComponent<ui::Button>();
  GameObject* text = Child(name + "/Label", go->transform());
  Inset(text, {16.0f, 8.0f});
  Label(text, label, kButtonFont, primary ? kAccentText : kText);
  return {id, label, button};
}

GameObject* FullScreen(const std::string& name, Transform* canvas, const ui::Color& color) {
  GameObject* root = Child(name, canvas);
  root->AddComponent<RectTransform>()->StretchToParent();
  Fill(root, color);
  return root;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "né" is three bytes and gives
// 2.
size_t CodePoints(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }));
}

}  // namespace

Part BuildToast(Transform* canvas) {
  Part part;
  GameObject* root = Child("Overlay/Toast", canvas);
  Place(root, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, kToastBottom}, {240.0f, kToastHeight});
  // A toast only informs: the game under it keeps its clicks.
  Fill(root, kToast, kToastHeight / 2.0f)->raycastTarget = false;
  GameObject* text = Child("Overlay/Toast/Text", root->transform());
  Inset(text, {32.0f, 12.0f});
  part.label = Label(text, "", kToastFont, kText);
  part.label->raycastTarget = false;
  root->SetActive(false);
  part.root = root;
  return part;
}

void SetToastText(const Part& toast, const std::string& text) {
  if (!toast.root || !toast.label) return;
  toast.label->text = text;
  const ui::Canvas* canvas = ui::RootCanvasOf(toast.root.get());
  // Screen pixels divided by the canvas scale give canvas units, in which the sizes here are
  // measured.
  const float canvasWidth = canvas ? ui::WholeScreen().size.x / canvas->scaleFactor() : 1280.0f;
  const float wanted = static_cast<float>(CodePoints(text)) * kToastFont * 0.55f + 64.0f;
  // At most 900, and 40 free on each side: a 1280 wide canvas allows 900, a 600 wide one 520. The
  // outer max keeps the limit from dropping below 200, because std::clamp needs an upper bound no
  // smaller than its lower one. A text too long for the limit shrinks inside the box.
  const float widest = std::max(200.0f, std::min(900.0f, canvasWidth - 80.0f));
  toast.root->GetComponent<RectTransform>()->sizeDelta.x = std::clamp(wanted, 200.0f, widest);
}

Part BuildLoading(Transform* canvas, std::vector<Ref<RectTransform>>& dots) {
  Part part;
  GameObject* root = FullScreen("Overlay/Loading", canvas, kDim);
  const float span = 2.0f * kSpinnerRadius + 16.0f;
  GameObject* spinner = Child("Overlay/Loading/Spinner", root->transform());
  Place(spinner, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {span, span});
  // The overlay passes the same vector when it makes its canvas again; dots left from the old one
  // would spoil the spacing.
  dots.clear();
  for (int i = 0; i < kSpinnerDots; ++i) {
    GameObject* dot = Child("Overlay/Loading/Spinner/Dot " + std::to_string(i), spinner->transform());
    dots.emplace_back(Place(dot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {14.0f, 14.0f}));
    ui::Color color = kAccent;
    // Fades with the index: 1 for the first dot, 0.575 halfway round, and still above 0.15 for the
    // last.
    color.a = 1.0f - 0.85f * static_cast<float>(i) / static_cast<float>(kSpinnerDots);
    Fill(dot, color, 7.0f);
  }
  TurnSpinner(dots, 90.0f);
  root->SetActive(false);
  part.root = root;
  return part;
}

void TurnSpinner(const std::vector<Ref<RectTransform>>& dots, float degrees) {
  const float step = 360.0f / static_cast<float>(std::max<size_t>(dots.size(), 1));
  for (size_t i = 0; i < dots.size(); ++i) {
    if (!dots[i]) continue;
    // The fainter dots trail behind the brightest one as it turns clockwise.
    const float a = (degrees + step * static_cast<float>(i)) * Mathf::Deg2Rad;
    dots[i]->anchoredPosition = kSpinnerRadius * Vector2{std::cos(a), std::sin(a)};
  }
}

Part BuildDialog(Transform* canvas, const std::string& name, const DialogSpec& dialog) {
  Part part;
  // The dim is the blocker: a click that misses the box stops there instead of reaching the game.
  GameObject* root = FullScreen(name, canvas, kDim);
  GameObject* box = Child(name + "/Box", root->transform());
  Place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, kDialogSize);
  Fill(box, kPanel, kBoxCorner);

  GameObject* title = Child(name + "/Title", box->transform());
  Band(title, 1.0f, true, -24.0f, 48.0f, 32.0f);
  Label(title, dialog.title, kDialogTitleFont, kText);
  // Between the title (top 84) and the buttons (bottom 112).
  GameObject* message = Child(name + "/Message", box->transform());
  // The 196 taken off is shared evenly as 98 above and below; moving the centre up by 14 makes
  // that 84 above and 112 below.
  Inset(message, {64.0f, 84.0f + 112.0f}, {0.0f, (112.0f - 84.0f) * 0.5f});
  Label(message, dialog.message, kDialogMessageFont, kText);

  const bool twoButtons = !dialog.noLabel.empty();
  const size_t count = twoButtons ? 2 : 1;
  const std::string yes = dialog.yesLabel.empty() ? "OK" : dialog.yesLabel;
  // Overlay::ShowDialog tells the answers apart by the id "yes", so the two must be changed
  // together.
  part.buttons.push_back(MakeButton(box->transform(), name + "/Yes", "yes", yes, true, {RowX(0, count), 28.0f}));
  if (twoButtons) {
    part.buttons.push_back(
        MakeButton(box->transform(), name + "/No", "no", dialog.noLabel, false, {RowX(1, count), 28.0f}));
  }
  part.root = root;
  return part;
}

Part BuildPanel(Transform* canvas, const std::string& name, const PanelSpec& panel) {
  Part part;
  // Opaque: ad screens and the exit page take the whole screen.
  GameObject* root = FullScreen(name, canvas, kPanel);

  GameObject* title = Child(name + "/Title", root->transform());
  Band(title, 1.0f, true, -40.0f, 64.0f, 120.0f);  // clear of the countdown in the corner
  Label(title, panel.title, kPanelTitleFont, kText);

  const bool hasPicture = !panel.picture.empty();
  if (hasPicture) {
    GameObject* picture = Child(name + "/Picture", root->transform());
    // Reaches from 80 below the panel's centre to 220 above it, so the first line, centred at -110
    // and 44 high, stays just clear of it.
    Place(picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 70.0f}, {720.0f, 300.0f});
    ui::Image* image = picture->AddComponent<ui::Image>();
    image->sprite = panel.picture;
    image->preserveAspect = true;
  }
  const float lineHeight = 44.0f;
  const float lines = static_cast<float>(panel.lines.size());
  // Without a picture the lines are centred on a height of 20: three lines sit at 64, 20 and -24.
  const float firstY = hasPicture ? -110.0f : 20.0f + (lines - 1.0f) * lineHeight * 0.5f;
  for (size_t i = 0; i < panel.lines.size(); ++i) {
    GameObject* line = Child(name + "/Line " + std::to_string(i), root->transform());
    Band(line, 0.5f, false, firstY - static_cast<float>(i) * lineHeight, lineHeight, 48.0f);
    Label(line, panel.lines[i], kPanelLineFont, kText);
  }

  if (panel.countdownSeconds > 0.0f) {
    GameObject* countdown = Child(name + "/Countdown", root->transform());
    Place(countdown, {1.0f, 1.0f}, {1.0f, 1.0f}, {-32.0f, -32.0f}, {72.0f, 72.0f});
    Fill(countdown, kSecondary, 36.0f);
    GameObject* number = Child(name + "/Countdown/Text", countdown->transform());
    Inset(number, {8.0f, 8.0f});
    part.label = Label(number, "", kCountdownFont, kText);
    part.countdown = countdown;
  }

  for (size_t i = 0; i < panel.buttons.size(); ++i) {
    const PanelButton& b = panel.buttons[i];
    const std::string id = b.id.empty() ? b.label : b.id;
    part.buttons.push_back(MakeButton(root->transform(), name + "/" + id, id, b.label.empty() ? id : b.label, i == 0,
                                      {RowX(i, panel.buttons.size()), 48.0f}));
    // Hidden only when a countdown exists, because the end of the countdown is what shows the
    // button again.
    if (b.afterCountdown && part.countdown) {
      GameObject* waiting = part.buttons.back().button->gameObject();
      waiting->SetActive(false);
      part.afterCountdown.emplace_back(waiting);
    }
  }
  part.root = root;
  return part;
}

}  // namespace engine::overlay
