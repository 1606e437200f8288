// The scripted mode: every call recorded in order, answers from the script first, the wrapped
// companion for the rest, and calls the companion's class does not have kept from it.

#include "platform/scripted_companion.h"

#include <gtest/gtest.h>

#include "companion_fixture.h"

namespace companion_testing {
namespace {

using platform::NativeArgs;
using platform::NativeCall;
using platform::ScriptedCompanion;

class ScriptedOverSandbox : public CompanionTest {
 protected:
  ScriptedOverSandbox() { platform::NativeCompanion::Install(scripted); }
  std::shared_ptr<ScriptedCompanion> scripted = std::make_shared<ScriptedCompanion>(sandbox);
};

TEST_F(ScriptedOverSandbox, RecordsEveryCallAndPassesTheGoodOnesOn) {
  scripted->Call("showMessage", {"Saved"s});
  scripted->Call("showMesage", {"Typo"s});
  scripted->Call("dismissLoading");
  EXPECT_EQ(scripted->calls(),
            (std::vector<NativeCall>{{"showMessage", {"Saved"s}}, {"showMesage", {"Typo"s}}, {"dismissLoading", {}}}));
  EXPECT_EQ(scripted->CallsTo("showMessage"), std::vector<NativeArgs>{{"Saved"s}});
  EXPECT_EQ(overlay().currentToast(), "Saved");
  EXPECT_EQ(ErrorCount(), 1u);  // the typo, once, by the scripted mode; the sandbox never saw it
  scripted->ClearCalls();
  EXPECT_TRUE(scripted->calls().empty());
}

TEST_F(ScriptedOverSandbox, ScriptedAnswersComeFirstAndTheSandboxAnswersTheRest) {
  scripted->ScriptBoolean("isAppInstalled", [](const NativeArgs& args) { return args == NativeArgs{"com.whatsapp"s}; });
  EXPECT_FALSE(scripted->CallBoolean("isAppInstalled", {"com.facebook.katana"s}));  // the sandbox would say yes
  EXPECT_TRUE(scripted->CallBoolean("isAppInstalled", {"com.whatsapp"s}));
  EXPECT_FALSE(scripted->CallBoolean("showMessage", {"Not a question"s}));

  ASSERT_TRUE(sandbox->GetProperty("os.arch"));
  EXPECT_EQ(scripted->GetProperty("os.arch"), sandbox->GetProperty("os.arch"));
  scripted->ScriptProperty("os.arch", "armv7l");
  EXPECT_EQ(scripted->GetProperty("os.arch"), "armv7l");
  scripted->ScriptProperty("os.arch", std::nullopt);
  EXPECT_EQ(scripted->GetProperty("os.arch"), std::nullopt);
}

TEST(ScriptedAlone, AnswersNoAndHasNoProperties) {
  testing_support::TestWorld world;
  ScriptedCompanion scripted;
  scripted.Call("showMessage", {"Nobody draws this"s});
  EXPECT_FALSE(scripted.CallBoolean("isAppInstalled", {"com.whatsapp"s}));
  EXPECT_EQ(scripted.GetProperty("os.arch"), std::nullopt);
  EXPECT_EQ(scripted.calls().size(), 2u);
  EXPECT_TRUE(engine::Overlay::Get().Shown().empty());
}

}  // namespace
}  // namespace companion_testing
