#pragma once
// A headless world whose input comes from the lazily added scripted source.

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "support/test_world.h"

class InputTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  engine::ScriptedInput& script = *engine::InputService::Get().sourceAs<engine::ScriptedInput>();

  int LogCount(const std::string& text) const {
    int n = 0;
    for (const auto& line : world.logs()) n += line.text.find(text) != std::string::npos;
    return n;
  }
};
