#pragma once
// What callers ask the overlay to show, and what it reports back as being on screen.

#include <string>
#include <vector>

#include "engine/ui/image.h"

namespace engine {

// An alert dialog: a title, a message and one or two buttons.
struct DialogSpec {
  std::string title;
  std::string message;
  std::string yesLabel = "OK";
  std::string noLabel;  // empty: only the yes button
};

struct PanelButton {
  std::string label;
  std::string id;  // handed to the panel's callback when pressed
  // Hidden while the panel's countdown runs: an ad's close or skip control.
  bool afterCountdown = false;
};

// A full-screen page: ad screens and the exit page.
struct PanelSpec {
  std::string title;
  std::vector<std::string> lines;
  std::vector<PanelButton> buttons;  // left to right; the first is drawn as the primary one
  float countdownSeconds = 0.0f;     // 0: no countdown
  ui::Sprite picture;                // empty: none
};

enum class OverlayKind { Toast, Loading, Dialog, Panel };

// One thing on screen, as Overlay::Shown() reports it.
struct OverlayItem {
  OverlayKind kind = OverlayKind::Toast;
  int id = 0;
  std::string title;
  std::string text;                  // the toast's text, the dialog's message, the panel's lines joined by '\n'
  std::vector<std::string> buttons;  // labels of the buttons on screen, left to right
  float countdownLeft = 0.0f;        // seconds, panels only
};

}  // namespace engine
