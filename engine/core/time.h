#pragma once
// The world's clocks. All values in seconds.

#include <cstdint>

namespace lantern {

class Time {
public:
    /// Scaled duration of this frame (frame time × time scale, capped at MaximumDeltaTime
    /// before scaling); inside OnFixedUpdate it is the physics step.
    float DeltaTime() const { return m_inFixedStep ? FixedDeltaTime() : m_deltaTime; }
    /// This frame's duration without the time scale.
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    /// The physics step, in scaled seconds.
    float FixedDeltaTime() const { return m_fixedDeltaTime; }
    void SetFixedDeltaTime(float step) { m_fixedDeltaTime = step; }
    /// Game time: scaled seconds since the world started.
    double GameTime() const { return m_gameTime; }
    /// Real time: unscaled seconds since the world started.
    double RealTime() const { return m_realTime; }
    /// Scaled time of the physics clock (advances by whole steps).
    double FixedTime() const { return m_fixedTime; }
    float TimeScale() const { return m_timeScale; }
    /// 0 freezes game time, physics steps, game-time waits and delayed calls.
    void SetTimeScale(float scale) { m_timeScale = scale < 0 ? 0 : scale; }
    /// Frames begun so far (the first frame is 1).
    std::uint64_t FrameCount() const { return m_frameCount; }
    /// True while physics steps run.
    bool InFixedStep() const { return m_inFixedStep; }

    /// Longest frame the game clock takes in one go, before scaling.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

private:
    friend class World;
    float m_deltaTime = 0;
    float m_unscaledDeltaTime = 0;
    float m_fixedDeltaTime = 0.02f;
    double m_gameTime = 0;
    double m_realTime = 0;
    double m_fixedTime = 0;
    double m_fixedAccumulator = 0;
    float m_timeScale = 1;
    std::uint64_t m_frameCount = 0;
    bool m_inFixedStep = false;
};

}  // namespace lantern
