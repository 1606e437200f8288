#pragma once
// A headless world with the desktop sandbox installed as the native companion, on a clock the test
// sets, and an object "PluginManager" that writes down every answer the companion sends it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/overlay/overlay.h"
#include "platform/desktop_companion.h"
#include "support/test_world.h"

namespace companion_testing {

using namespace std::string_literals;

using Answer = std::pair<std::string, std::string>;  // method, value

class AnswerLog : public engine::Component {
 public:
  std::vector<Answer> answers;
  void Awake() override {
    for (const char* method : {"AlertCallback", "WebViewCallback", "OnShareAppNotFound"}) {
      RegisterMessage(method, [this, method](const std::string& value) { answers.emplace_back(method, value); });
    }
  }
};

class CompanionTest : public ::testing::Test {
 protected:
  explicit CompanionTest(testing_support::TestWorldOptions options = {}) : world(std::move(options)) {
    answerLog = engine::GameObject::Create("PluginManager")->AddComponent<AnswerLog>();
    MakeSandbox();
  }
  ~CompanionTest() override { platform::NativeCompanion::Install(nullptr); }

  // A new sandbox for the rest of the test, as a new run of the game would have.
  void MakeSandbox(std::string machine = "") {
    platform::DesktopCompanion::Options options;
    options.clock = [this] { return now; };
    options.machine = std::move(machine);
    // The machine's own desktop is never bothered by a test.
    options.notify = [this](const std::string& title, const std::string& message) {
      if (!desktopNotifications) return false;
      notified.push_back(title + ": " + message);
      return true;
    };
    sandbox = std::make_shared<platform::DesktopCompanion>(options);
    platform::NativeCompanion::Install(sandbox);
  }

  // What the framework's bridge does first.
  void Initilize() { sandbox->Call("Initilize", {"PluginManager"s}); }

  void WriteDataFile(const std::string& name, const std::string& text) const {
    std::ofstream(world.dataDir() / name, std::ios::binary) << text;
  }
  std::string ReadDataFile(const std::string& name) const {
    std::ifstream in(world.dataDir() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Posted answers arrive at the start of the next frame.
  std::vector<Answer> AnswersAfterAFrame() {
    world.Step();
    return answerLog->answers;
  }

  // Whether the desktop takes notifications, and what it was given.
  bool desktopNotifications = false;
  std::vector<std::string> notified;

  engine::Overlay& overlay() { return engine::Overlay::Get(); }
  engine::ScriptedInput& input() { return *engine::InputService::Get().sourceAs<engine::ScriptedInput>(); }
  // The top-most dialog or panel; an empty item when there is none.
  engine::OverlayItem Top() {
    engine::OverlayItem top;
    for (const engine::OverlayItem& item : overlay().Shown()) {
      if (item.kind == engine::OverlayKind::Dialog || item.kind == engine::OverlayKind::Panel) top = item;
    }
    return top;
  }
  size_t ErrorCount() const {
    size_t n = 0;
    for (const engine::LogLine& line : world.logs()) n += line.level == engine::LogLevel::Error;
    return n;
  }

  testing_support::TestWorld world;
  std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(std::chrono::hours(480000));
  std::shared_ptr<platform::DesktopCompanion> sandbox;
  AnswerLog* answerLog = nullptr;
};

}  // namespace companion_testing
