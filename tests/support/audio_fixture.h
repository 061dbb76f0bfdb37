#pragma once
// The audio tests' fixture: the shared content fixture plus a probe that runs an action inside
// a frame's OnUpdate, where inspector events call the audio components in a running game.

#include <functional>

#include "engine/core/component.h"
#include "support/content_fixture.h"

namespace stillhouse::test {

/// Runs its pending action in the next OnUpdate, once.
class FrameCall final : public lantern::Component {
public:
    std::function<void()> action;
    void OnUpdate() override {
        if (auto run = std::exchange(action, nullptr)) run();
    }
};

class AudioFixture : public ContentFixture {
protected:
    /// Runs `action` inside the next frame (of `dt` seconds), then returns after that frame.
    void InFrame(std::function<void()> action, float dt) {
        if (!m_caller) m_caller = world->CreateObject("Frame Call").AddComponent<FrameCall>();
        m_caller->action = std::move(action);
        world->Step(dt);
    }

private:
    FrameCall* m_caller = nullptr;
};

}  // namespace stillhouse::test
