#pragma once
// The layer above the game on which the platform sandboxes draw: toasts, a loading indicator,
// modal alert dialogs and full-screen panels (ad screens, the exit page). It is built from ordinary
// interface widgets on one canvas above every game canvas, so pointer routing, keyboard focus and
// widget drawing treat it like any menu. The canvas sits in the persistent scene and survives
// scene loads. All its timing is real time, so toasts expire and countdowns run while the game is
// paused at time scale 0.
//
// Stacking, bottom to top: dialogs, panels and the loading dim in the order they were opened, the
// toast over everything. A new dialog or panel gives the keyboard focus to its first button.
//
// Main thread only. Code on another thread (an ad network's callback, a worker) hands the call to
// the main thread first: Messages::Post to a component that owns the overlay work, or the
// framework's main-thread dispatcher.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine_service.h"
#include "engine/overlay/overlay_item.h"
#include "engine/overlay/overlay_layout.h"

namespace engine {

class Overlay : public EngineService {
 public:
  // Above every game canvas.
  static constexpr int kSortOrder = 30000;

  // The running engine's overlay, added the first time anyone asks.
  static Overlay& Get();

  // What a toast's text becomes on screen (the player's language); the game sets it once its
  // translations are read. Without one, or when it answers "", a toast shows its text as given.
  using Translator = std::function<std::string(const std::string& text)>;
  static void SetTranslator(Translator translator);
  // `text` in the player's language as the translator gives it; as given without one.
  static std::string Translate(const std::string& text);

  // Toasts queue and show one at a time, each for `seconds` of real time. The text is translated
  // when the toast comes on screen, so a language chosen meanwhile is the one shown.
  void ShowToast(const std::string& text, float seconds = 2.0f);
  // A full-screen dim with a turning spinner that keeps pointers off the game.
  void SetLoading(bool on);
  // A modal dialog; `onAnswer` gets true for the yes button, false for no. Answering closes it.
  // Returns the dialog's id (dialogs, panels and toasts share one count; 0: nothing was shown).
  int ShowDialog(const DialogSpec& dialog, std::function<void(bool yes)> onAnswer);
  // Closes without an answer; an id that is no longer open is ignored.
  void CloseDialog(int id);
  // A full-screen panel; `onButton` gets the pressed button's id. The panel stays until
  // ClosePanel, as an ad screen stays until its network closes it.
  int ShowPanel(const PanelSpec& panel, std::function<void(const std::string& buttonId)> onButton);
  void ClosePanel(int id);
  // The widget tree of open panel `id`, for a caller that draws content of its own on it (an ad's
  // moving creative); null when no such panel is open. Widgets added there draw over the panel's
  // own, so they should not be raycast targets, or they take the buttons' clicks.
  Transform* PanelRoot(int id);

  // What is on screen, bottom to top.
  std::vector<OverlayItem> Shown() const;
  // The toast on screen as the player reads it, empty when none.
  std::string currentToast() const;
  bool isLoading() const;
  // Presses a button of dialog or panel `id`, named by its label or its id ("yes", "no" on
  // dialogs), with a click through the interface routing: a hidden or covered button does not
  // react (the click lands on whatever covers it). Returns whether that button was clicked.
  bool Press(int id, const std::string& button);

  void BeginFrame() override;

 private:
  struct Modal {
    int id = 0;
    OverlayKind kind = OverlayKind::Dialog;
    std::string title;
    std::string text;
    overlay::Part part;
    std::function<void(bool)> onAnswer;
    std::function<void(const std::string&)> onButton;
    double countdownEnd = 0.0;
    float countdownLeft = 0.0f;
  };
  struct Toast {
    int id = 0;
    std::string text;  // as given; translated when it comes on screen
    float seconds = 0.0f;
  };

  // The canvas, made (again) when missing; null without a running engine.
  Transform* Root();
  int Open(Modal modal);
  void Close(int id, OverlayKind kind);
  void Answer(int id, bool yes);
  void PanelButtonPressed(int id, const std::string& buttonId);
  void StartToast(double now);
  void TickCountdown(Modal& modal, double now);
  void FocusTop();
  void RaiseToast();
  Modal* Find(int id);
  static Translator& translator();
  const Modal* FindByRoot(const GameObject* root) const;

  Ref<GameObject> root_;
  overlay::Part toast_;
  overlay::Part loading_;
  std::vector<Ref<ui::RectTransform>> spinnerDots_;
  double loadingSince_ = 0.0;
  std::deque<Toast> toasts_;  // the front one is on screen
  double toastEnd_ = 0.0;
  std::vector<Modal> modals_;  // in the order opened
  int nextId_ = 1;
};

}  // namespace engine
