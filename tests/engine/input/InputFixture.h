#pragma once
// An engine with an input system; tests write into its feed and step frames.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Objects.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/TestSupport.h"

namespace furrow::test {

class InputFixture : public ::testing::Test {
protected:
    Engine engine;
    InputFeed& feed = engine.AddSystem(std::make_unique<InputSystem>()).feed();

    void Frame() { engine.Step(kFrame); }
};

}  // namespace furrow::test
