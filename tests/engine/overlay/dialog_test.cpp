/*
 * Drives modal yes/no dialogs through the overlay and checks who receives each press. Tests open a
 * dialog, press a button by label, id, mouse or keyboard, then compare the recorded answers with
 * what is still shown. The fixture's answers vector collects results in order, so a missing,
 * repeated or misdirected answer shows up as a different list. Tests with several dialogs use
 * their own callbacks to tell which one answered.
 */
#include <optional>

#include "engine/ui/event_system.h"
#include "engine/ui/ui_simulation.h"
#include "overlay_fixture.h"

namespace overlay_testing {
namespace {

class DialogTest : public OverlayTest {
 protected:
  // Returns the id that Press, CloseDialog and Name need; the answer itself arrives later through
  // the callback.
  int Show(const DialogSpec& dialog) {
    return overlay().ShowDialog(dialog, [this](bool yes) { answers.push_back(yes); });
  }
  // Builds the full object name, not a path to walk: id 3 and "Yes" give "Overlay/Dialog 3/Yes",
  // the same string the focused object's name is compared with below.
  static std::string Name(int id, const char* child) { return "Overlay/Dialog " + std::to_string(id) + "/" + child; }

  std::vector<bool> answers;
};

struct AnswerCase {
  const char* name;
  DialogSpec dialog;
  const char* press;  // a label or a button id
  bool yes;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class DialogAnswers : public DialogTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DialogAnswers, APressAnswersOnceAndClosesTheDialog) {
  const AnswerCase& c = GetParam();
  const int id = Show(c.dialog);
  EXPECT_TRUE(overlay().Press(id, c.press));
  EXPECT_EQ(answers, std::vector<bool>{c.yes});
  EXPECT_TRUE(overlay().Shown().empty());
  EXPECT_EQ(GameObject::Find(Name(id, "Yes")), nullptr);
  // The id is stale by now, so a second press must report false and leave the single recorded
  // answer alone.
  EXPECT_FALSE(overlay().Press(id, c.press));
  EXPECT_EQ(answers.size(), 1u);
}

// Its labels differ from the ids "yes" and "no", so the cases below exercise lookup by label and
// by id separately.
const DialogSpec kUpdate{"Highway Throttle", "Please Update The Game To Latest Version!!!", "Update", "Cancel"};

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogAnswers,
    ::testing::Values(AnswerCase{"YesByLabel", kUpdate, "Update", true},
                      AnswerCase{"NoByLabel", kUpdate, "Cancel", false}, AnswerCase{"YesById", kUpdate, "yes", true},
                      AnswerCase{"NoById", kUpdate, "no", false},
                      AnswerCase{"SingleButton", DialogSpec{"Highway Throttle", "Saved", "OK", ""}, "OK", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, AMouseClickOnYesAnswers) {
  const int id = Show({"Highway Throttle", "Do you want to exit?", "Yes", "No"});
  const ui::Rect yes = RectOf(Name(id, "Yes"));
  input().MovePointer(yes.center());
  input().PressMouse();
  // Press and release each get their own frame, so the UI sees the button go down before it comes
  // up.
  world.Step();
  input().ReleaseMouse();
  world.Step();
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(DialogTest, OneButtonDialogShowsOnlyItsYesButton) {
  const int id = Show({"Highway Throttle", "Saved", "OK", ""});
  EXPECT_EQ(ItemWithId(id).buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(GameObject::Find(Name(id, "No")), nullptr);
  EXPECT_FALSE(overlay().Press(id, "no"));
}

TEST_F(DialogTest, AClickOutsideTheDialogDoesNotReachTheGameUnderIt) {
  // Centred at 120, 660 with the default 200 x 100 size, it spans x 20 to 220 and y 610 to 710,
  // near a corner of the 1280 x 720 screen and clear of the dialog.
  ui::Button* pause = MakeGameButton("Pause", {120, 660});
  const int id = Show({"Highway Throttle", "Do you want to exit?", "Yes", "No"});
  EXPECT_FALSE(ui::Click(pause));
  EXPECT_TRUE(gameClicks.empty());
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(Kinds(), std::vector<OverlayKind>{OverlayKind::Dialog});

  // Closed by code: no answer, and the game gets its clicks back at once.
  overlay().CloseDialog(id);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(ui::Click(pause));
  EXPECT_EQ(gameClicks, std::vector<std::string>{"Pause"});
}

TEST_F(DialogTest, TheNewestDialogIsOnTopAndHasTheKeyboardFocus) {
  std::vector<std::string> log;
  // The callbacks hold log by reference, so every dialog opened here is answered before the test
  // ends.
  const int first = overlay().ShowDialog({"Rate", "Rate us?", "Yes", "No"},
                                         [&](bool yes) { log.push_back(yes ? "rate yes" : "rate no"); });
  const int second = overlay().ShowDialog({"Share", "Share the game?", "Yes", "No"},
                                          [&](bool yes) { log.push_back(yes ? "share yes" : "share no"); });
  auto focusedName = [] {
    ui::Selectable* f = ui::EventSystem::Get().focused();
    return f ? f->gameObject()->name : std::string();
  };
  EXPECT_EQ(focusedName(), Name(second, "Yes"));
  input().TapKey(KeyCode::Return);
  world.Step();
  EXPECT_EQ(log, std::vector<std::string>{"share yes"});
  EXPECT_EQ(focusedName(), Name(first, "Yes"));

  overlay().ShowDialog({"Exit", "Do you want to exit?", "Yes", "No"},
                       [&](bool yes) { log.push_back(yes ? "exit yes" : "exit no"); });
  // The older dialog's Yes lies under the newer one's: the click lands on the newer dialog.
  EXPECT_FALSE(overlay().Press(first, "Yes"));
  EXPECT_EQ(log, (std::vector<std::string>{"share yes", "exit yes"}));
  EXPECT_EQ(overlay().Shown().size(), 1u);
  // Focus falls back to the remaining dialog once the newer one closes, and to nothing after the
  // last.
  EXPECT_EQ(focusedName(), Name(first, "Yes"));
  EXPECT_TRUE(overlay().Press(first, "No"));
  EXPECT_EQ(log, (std::vector<std::string>{"share yes", "exit yes", "rate no"}));
  EXPECT_EQ(focusedName(), "");
}

TEST_F(DialogTest, AnAnswerMayOpenTheNextDialog) {
  int next = 0;
  const int id = overlay().ShowDialog({"Exit", "Leave the ride?", "Yes", "No"}, [&](bool) {
    // Runs inside the first dialog's answer; the new dialog has no callback, yet a press must
    // still close it.
    next = overlay().ShowDialog({"Sure?", "Progress is lost", "Yes", "No"}, nullptr);
  });
  EXPECT_TRUE(overlay().Press(id, "Yes"));
  // Zero means the callback never ran, and the lookups below need a real id.
  ASSERT_NE(next, 0);
  EXPECT_EQ(Kinds(), std::vector<OverlayKind>{OverlayKind::Dialog});
  EXPECT_EQ(ItemWithId(next).title, "Sure?");
  EXPECT_TRUE(overlay().Press(next, "No"));
  EXPECT_TRUE(overlay().Shown().empty());
}

}  // namespace
}  // namespace overlay_testing
