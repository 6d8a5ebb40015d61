#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Plays keyframed clips on a figure: each frame it advances the current clip by game time
/// times its speed and writes the pose into the figure's named parts. A part is looked up
/// once by name among the descendants (a path such as "body/head" works too) and held by
/// handle, so a part destroyed later is simply skipped. Nothing is written until the first
/// frame after a clip starts.
class VertexAnimator final : public Component {
public:
    /// Called as playback passes an event of the current clip: (clip name, event name).
    using EventHandler = std::function<void(const std::string&, const std::string&)>;

    /// Adds a clip, or replaces the one of the same name. Clips are shared, read-only data.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    void AddClip(AnimationClip clip) {
        AddClip(std::make_shared<const AnimationClip>(std::move(clip)));
    }
    bool HasClip(std::string_view name) const { return FindClip(name) != nullptr; }
    /// Transient: do not store.
    const AnimationClip* FindClip(std::string_view name) const;

    /// Switches to the clip from its first frame. Playing the current clip again changes
    /// nothing: it continues where it is (a clip played once that has ended stays on its last
    /// pose; use Restart to play it again). An unknown name is logged and changes nothing.
    void Play(std::string_view name);
    /// Plays the clip from its first frame, even when it is the current one.
    void Restart(std::string_view name);
    /// Restarts the current clip; without one it is logged and nothing happens.
    void Restart();
    /// Switches to the clip from its first frame, blending from the pose the parts have now to
    /// the clip's pose over `seconds` of game time (not scaled by the speed). The current
    /// clip continues as Play would; 0 seconds switches at once.
    void CrossFade(std::string_view name, float seconds);
    /// Freezes the current clip where it is; Play of the same clip resumes it.
    void Stop();

    /// Playback rate: 1 is as authored, 2 twice as fast, 0 holds the pose.
    float Speed() const { return speed_; }
    /// A negative or non-finite speed is logged and refused.
    void SetSpeed(float speed);
    /// Advances with real time instead of game time (cross-fades too): for a menu that
    /// animates while the game's clock stands still.
    bool UsesRealTime() const { return realTime_; }
    void SetUseRealTime(bool realTime) { realTime_ = realTime; }

    /// The name of the current clip; empty before anything was played.
    const std::string& CurrentClip() const;
    /// Seconds into the current clip, 0 to its length.
    float CurrentTime() const { return time_; }
    /// How far through the current clip, 0 to 1 (a looped clip starts again at 0 each lap).
    float NormalizedTime() const;
    /// True while a clip advances: not stopped, and not a clip played once that has ended.
    bool IsPlaying() const { return current_ != nullptr && playing_; }
    bool IsCrossFading() const { return fading_; }

    void SetEventHandler(EventHandler handler) { onEvent_ = std::move(handler); }
    /// Looks every part up again, for a figure whose children were replaced.
    void RebindParts();

protected:
    void OnFrame() override;

private:
    struct Part {
        std::string name;
        Ref<Transform> transform;
    };
    struct FadeStart {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    std::string Describe() const;
    std::string ClipNames() const;
    bool Require(std::string_view name, const char* what);
    void Begin(const std::shared_ptr<const AnimationClip>& clip);
    void BindParts();
    Ref<Transform> PartNamed(const std::string& name);
    /// Moves the clock on; false when an event handler started something else meanwhile.
    bool Advance(float step);
    bool FireEvents(float fromSeconds, float toSeconds, bool includeFrom);
    void WritePose(float fadeWeight);

    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::shared_ptr<const AnimationClip> current_;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    bool realTime_ = false;
    bool playing_ = false;
    bool atStart_ = false;     // events at normalised time 0 are still due
    std::uint64_t serial_ = 0; // changes whenever playback is switched, restarted or stopped

    std::vector<Part> parts_; // every name looked up so far; missing parts hold an empty handle
    std::vector<Ref<Transform>> trackParts_; // the current clip's parts, in track order
    bool bound_ = false;

    std::vector<FadeStart> fadeFrom_; // in track order
    float fadeLength_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    bool fading_ = false;

    EventHandler onEvent_;
};

} // namespace engine
