#pragma once

#include <cstdint>

namespace engine {

/// The clocks of one runtime. Game time is real time times the time scale; physics runs in
/// fixed steps of game time. Times are seconds since the runtime started.
class Time {
public:
    /// Scaled seconds since start; inside a physics step, the time of that step.
    double GameTime() const { return inPhysicsStep_ ? physicsTime_ : gameTime_; }
    double RealTime() const { return realTime_; }
    /// Scaled seconds of this frame; inside a physics step, the step length.
    float Delta() const { return inPhysicsStep_ ? physicsStep_ : frameDelta_; }
    float FrameDelta() const { return frameDelta_; }
    float RealDelta() const { return realDelta_; }
    float PhysicsDelta() const { return physicsStep_; }
    bool InPhysicsStep() const { return inPhysicsStep_; }

    float TimeScale() const { return timeScale_; }
    /// 0 freezes game time, physics and everything that waits on them; negative counts as 0.
    void SetTimeScale(float scale);

    /// Frames begun since start; the first frame is 1.
    std::uint64_t FrameCount() const { return frameCount_; }

    /// Settings the window program honours (the headless runner ignores them).
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    int VSyncCount() const { return vSyncCount_; }
    void SetVSyncCount(int count) { vSyncCount_ = count; }

    /// Longest real frame counted; a longer stall is cut so the game does not leap ahead.
    float MaximumDelta() const { return maximumDelta_; }
    void SetMaximumDelta(float seconds) { maximumDelta_ = seconds; }

private:
    friend class Runtime;

    double gameTime_ = 0;
    double realTime_ = 0;
    double physicsTime_ = 0;
    double physicsAccumulator_ = 0;
    float frameDelta_ = 0;
    float realDelta_ = 0;
    float physicsStep_ = 0.02f;
    float timeScale_ = 1;
    float maximumDelta_ = 1.0f / 3.0f;
    bool inPhysicsStep_ = false;
    std::uint64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    int vSyncCount_ = 1;
};

} // namespace engine
