// Order of lifecycle calls for objects made at scene build, during a frame, during a physics step,
// and for objects deactivated or destroyed in the middle of a frame.

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "support/test_world.h"
#include "support/recorder.h"

using namespace engine;
using testing_support::Journal;
using testing_support::MakeRecorded;
using testing_support::Recorder;
using testing_support::TestWorld;
using Lines = std::vector<std::string>;

namespace {

struct LifecycleCase {
  const char* name;
  // Builds the scene content; runs inside the scene builder.
  std::function<void(Journal&)> build;
  Lines firstFrame;   // journal of the frame in which the scene becomes active
  Lines secondFrame;  // journal of the frame after it
};

void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

// Loads one scene and compares the journals of two whole frames with the case. The first frame
// also holds Awake, OnEnable and Start; the second shows what remains once they are over.
TEST_P(LifecycleTest, CallsComeInFrameOrder) {
  const LifecycleCase& c = GetParam();
  Journal journal;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  // The builder keeps references to c and journal and runs in the Step below, so both must still
  // be alive then.
  SceneManager::Register("Case", 1, [&](SceneStages&) { c.build(journal); });
  SceneManager::LoadScene("Case");
  ASSERT_TRUE(journal.lines.empty());
  world.Step();  // the request is carried out at the start of the next frame
  EXPECT_EQ(journal.lines, c.firstFrame);
  journal.lines.clear();
  world.Step();
  EXPECT_EQ(journal.lines, c.secondFrame);
}

// Each phase goes through both objects, in order of creation, before the next phase begins. The
// expected lists count on exactly one FixedUpdate per frame.
const Lines kSteadyAB = {"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"};

INSTANTIATE_TEST_SUITE_P(
    Frames, LifecycleTest,
    ::testing::Values(
        LifecycleCase{"SceneBuild",
                      [](Journal& j) {
                        MakeRecorded("A", j);
                        MakeRecorded("B", j);
                      },
                      {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.FixedUpdate",
                       "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"},
                      kSteadyAB},
        LifecycleCase{"CreatedDuringUpdate",
                      [](Journal& j) {
                        auto* a = MakeRecorded("A", j);
                        a->onUpdate = [&j](Recorder&) {
                          // Only in frame 1: without the check, each Update of A would make
                          // another C and the second frame's list would not match.
                          if (Time::frameCount() == 1) MakeRecorded("C", j);
                        };
                      },
                      // C starts before its first step: here, before the late step of this frame.
                      {"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "C.Awake", "C.OnEnable",
                       "C.Start", "A.LateUpdate", "C.LateUpdate"},
                      {"A.FixedUpdate", "C.FixedUpdate", "A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"}},
        LifecycleCase{"CreatedDuringPhysicsStep",
                      [](Journal& j) {
                        auto* a = MakeRecorded("A", j);
                        a->onFixedUpdate = [&j](Recorder&) {
                          // C is made in the middle of the physics phase and misses that
                          // FixedUpdate. It starts before the Update phase, so its first step is
                          // Update, and its first FixedUpdate comes in frame 2.
                          if (Time::frameCount() == 1) MakeRecorded("C", j);
                        };
                      },
                      {"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "C.Awake", "C.OnEnable", "C.Start",
                       "A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"},
                      {"A.FixedUpdate", "C.FixedUpdate", "A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"}},
        LifecycleCase{"DeactivatedMidFrame",
                      [](Journal& j) {
                        auto* a = MakeRecorded("A", j);
                        MakeRecorded("B", j);
                        a->onUpdate = [](Recorder&) {
                          // A updates before B, so B is switched off ahead of its own Update.
                          // OnDisable runs inside SetActive, hence its place right after A.Update.
                          // The frame check also matters because Find passes over inactive
                          // objects: in frame 2 it would give null.
                          if (Time::frameCount() == 1) GameObject::Find("B")->SetActive(false);
                        };
                      },
                      {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.FixedUpdate",
                       "B.FixedUpdate", "A.Update", "B.OnDisable", "A.LateUpdate"},
                      {"A.FixedUpdate", "A.Update", "A.LateUpdate"}},
        LifecycleCase{"DestroyedMidFrame",
                      [](Journal& j) {
                        auto* a = MakeRecorded("A", j);
                        MakeRecorded("B", j);
                        a->onUpdate = [](Recorder&) {
                          // Destroy calls nothing on B at this point: OnDisable comes after
                          // A.LateUpdate, whereas SetActive in the case above runs it at once. In
                          // frame 2 Find would give null, hence the frame check.
                          if (Time::frameCount() == 1) Destroy(GameObject::Find("B"));
                        };
                      },
                      // B gets no further steps, and goes at the end of the frame.
                      {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.FixedUpdate",
                       "B.FixedUpdate", "A.Update", "A.LateUpdate", "B.OnDisable", "B.OnDestroy"},
                      {"A.FixedUpdate", "A.Update", "A.LateUpdate"}},
        LifecycleCase{"DisabledBeforeStart",
                      [](Journal& j) {
                        MakeRecorded("A", j);
                        // Objects made in the builder wake only after it has returned. B is
                        // already disabled by then, so its OnEnable is passed over.
                        auto* b = MakeRecorded("B", j);
                        b->SetEnabled(false);  // never enabled: Awake only
                      },
                      {"A.Awake", "A.OnEnable", "B.Awake", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"},
                      {"A.FixedUpdate", "A.Update", "A.LateUpdate"}},
        LifecycleCase{"InactiveAtBuild",
                      [](Journal& j) {
                        auto* parent = MakeRecorded("P", j);
                        // K's own active state is never touched; being below an inactive P is
                        // enough to keep it out of both frames.
                        MakeRecorded("K", j, parent->transform());
                        parent->gameObject()->SetActive(false);  // neither P nor its child wakes up
                      },
                      {}, {}}),
    [](const ::testing::TestParamInfo<LifecycleCase>& info) { return std::string(info.param.name); });

TEST(Lifecycle, DestroyedObjectIsReachableUntilTheEndOfTheFrame) {
  Journal journal;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  Recorder* a = MakeRecorded("A", journal);
  // A Ref turns false once its object is gone, so it can be tested after the destruction, where a
  // plain pointer would dangle.
  Ref<Recorder> b = MakeRecorded("B", journal);
  bool seenDuringFrame = false;
  // LateUpdate follows the Update that calls Destroy in the same frame, so this looks at B after
  // the call but before its removal.
  a->onLateUpdate = [&](Recorder&) {
    seenDuringFrame = static_cast<bool>(b) && GameObject::Find("B") != nullptr;
  };
  // Uses b without a check, which holds for a single step only: in a second one b would already be
  // empty.
  a->onUpdate = [&](Recorder&) { Destroy(b->gameObject()); };
  world.Step();
  EXPECT_TRUE(seenDuringFrame);
  EXPECT_FALSE(b);
  EXPECT_EQ(GameObject::Find("B"), nullptr);
}

TEST(Lifecycle, ActivatingLaterRunsAwakeThenStartBeforeFirstStep) {
  Journal journal;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  GameObject* parent = GameObject::Create("P");
  // P must be inactive before K is made below it; otherwise K would wake too early and the journal
  // would not be empty after the step.
  parent->SetActive(false);
  MakeRecorded("K", journal, parent->transform());
  world.Step();
  EXPECT_TRUE(journal.lines.empty());
  parent->SetActive(true);
  // SetActive runs Awake and OnEnable before it returns. Start waits for the next step, where it
  // comes ahead of the first FixedUpdate.
  EXPECT_EQ(journal.lines, (Lines{"K.Awake", "K.OnEnable"}));
  world.Step();
  EXPECT_EQ(journal.lines, (Lines{"K.Awake", "K.OnEnable", "K.Start", "K.FixedUpdate", "K.Update", "K.LateUpdate"}));
}

TEST(Lifecycle, InstantiateBuildsTheWholeTreeBeforeAwake) {
  Journal journal;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  std::vector<int> childrenSeenInAwake;
  // The prefab is a function that builds the tree and returns its root; Instantiate runs it and
  // gives the root its position and rotation.
  Prefab bike = [&]() {
    Recorder* root = MakeRecorded("Bike", journal);
    // Although it is set after the object exists, this still catches Awake, because Instantiate
    // holds the Awake calls back until the function has returned. By then Wheel and Rider are
    // attached, so the count is 2 and not 0.
    root->onAwake = [&](Recorder& r) { childrenSeenInAwake.push_back(r.transform()->childCount()); };
    MakeRecorded("Wheel", journal, root->transform());
    MakeRecorded("Rider", journal, root->transform());
    return root->gameObject();
  };
  GameObject* made = Instantiate(bike, Vector3(0, 0, 50), Euler(0, 90, 0));
  EXPECT_EQ(childrenSeenInAwake, std::vector<int>{2});
  EXPECT_EQ(journal.lines,
            (Lines{"Bike.Awake", "Bike.OnEnable", "Wheel.Awake", "Wheel.OnEnable", "Rider.Awake", "Rider.OnEnable"}));
  EXPECT_FLOAT_EQ(made->transform()->position().z, 50.0f);
  // A turn of 90 degrees about y carries forward onto +x, so its x is 1; the tolerance takes up
  // rounding in the rotation.
  EXPECT_NEAR(made->transform()->forward().x, 1.0f, 1e-5f);
}

TEST(Lifecycle, ChildrenOfADestroyedParentGoWithIt) {
  Journal journal;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  Recorder* parent = MakeRecorded("P", journal);
  Ref<Recorder> child = MakeRecorded("K", journal, parent->transform());
  world.Step();
  Destroy(parent->gameObject());
  world.Step();
  EXPECT_FALSE(child);
  // The parent's OnDestroy comes before the child's, though Destroy was called for the parent
  // alone.
  EXPECT_EQ(journal.Filter("OnDestroy"), (Lines{"P.OnDestroy", "K.OnDestroy"}));
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
  Journal journal;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  Recorder* r = MakeRecorded("A", journal);
  // The object gets a Ref of its own, so that the test can tell the loss of the component from the
  // loss of the whole object.
  Ref<GameObject> go = r->gameObject();
  Destroy(r);
  EXPECT_EQ(go->GetComponent<Recorder>(), r);  // still there during the frame
  world.Step();
  EXPECT_TRUE(go);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(journal.Filter("OnDestroy"), Lines{"A.OnDestroy"});
}

TEST(Lifecycle, DelayedDestroyWaitsScaledTime) {
  TestWorld world;
  Ref<GameObject> go = GameObject::Create("Spark");
  Destroy(go.get(), 0.5f);
  // Half a second is 30 frames of 1/60 s: after 29 the object must still be there, and the 30th
  // removes it.
  world.Step(29);
  EXPECT_TRUE(go);
  world.Step(1);
  EXPECT_FALSE(go);
}

TEST(Lifecycle, LookupsFindActiveObjectsByNameTagAndType) {
  Journal journal;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  Recorder* a = MakeRecorded("Car1", journal);
  a->gameObject()->tag = "Traffic Car";
  Recorder* b = MakeRecorded("Car2", journal);
  b->gameObject()->tag = "Traffic Car";
  Recorder* hidden = MakeRecorded("Car3", journal);
  hidden->gameObject()->tag = "Traffic Car";
  // Car3 differs from the others only in being inactive, so each count of 2 below shows a lookup
  // that passes over inactive objects; passing true to FindObjectsOfType brings the third one in.
  hidden->gameObject()->SetActive(false);

  EXPECT_EQ(GameObject::Find("Car2"), b->gameObject());
  EXPECT_EQ(GameObject::Find("Car3"), nullptr);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Traffic Car").size(), 2u);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
  EXPECT_EQ(FindObjectOfType<Recorder>(), a);

  GameObject* wheel = GameObject::Create("Wheel", b->transform());
  // Wheel has no Recorder, so the search climbs to Car2.
  EXPECT_EQ(wheel->GetComponentInParent<Recorder>(), b);
  // The search downwards includes the object it starts from: the one hit is Car2's own Recorder.
  EXPECT_EQ(b->GetComponentsInChildren<Recorder>().size(), 1u);
}

}  // namespace
