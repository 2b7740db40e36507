#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace casino::testing {

// An engine without a display on a virtual clock, stepped in frames of 1/60 s, with a
// scene "TestScene" whose builder each test sets.
class EngineTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        m_engine = std::make_unique<Engine>();
        SceneRegistry::Register("TestScene", [this](Scene& scene) {
            if (m_build) {
                m_build(scene);
            }
        });
    }
    void TearDown() override { m_engine.reset(); }

    // Loads "TestScene" built by `build` and runs the frame that builds it.
    Scene& Load(std::function<void(Scene&)> build) {
        m_build = std::move(build);
        m_engine->Scenes().LoadScene("TestScene");
        Frames(1);
        return *m_engine->Scenes().Find("TestScene");
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_engine->StepVirtual(kFrame);
        }
    }
    Engine& GetEngine() { return *m_engine; }

    std::unique_ptr<Engine> m_engine;
    std::function<void(Scene&)> m_build;
};

// A component that does nothing by itself, for tests that drive Invoke and tasks.
class Probe : public Component {};

} // namespace casino::testing
