#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One keyframed animation of a figure: poses of its named parts (child objects such as
/// "body", "head", "arms", "legs") over a length in seconds, looped or played once.
/// Each part has its own track; position, rotation and scale are keyed separately, so a
/// clip that only swings the legs leaves their placement alone. Plain shared data: build it
/// once and hand it to any number of animators.
class AnimationClip {
public:
    /// How a track moves between two keys: blended (rotations slerped) or held until the next.
    enum class Interpolation { Linear, Stepped };

    template <class Value>
    struct Key {
        float time = 0.0f; ///< seconds from the start of the clip
        Value value{};
    };

    /// The keys of one part, each channel in time order; an empty channel is not animated.
    struct Track {
        std::string part;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<Key<Vector3>> positions;
        std::vector<Key<Quaternion>> rotations;
        std::vector<Key<Vector3>> scales;
    };

    /// A part's local placement at one moment; channels the track does not key stay empty.
    struct Pose {
        std::optional<Vector3> position;
        std::optional<Quaternion> rotation;
        std::optional<Vector3> scale;
    };

    /// A named moment of the clip ("foot down") at a fraction 0..1 of its length.
    struct Event {
        float normalizedTime = 0.0f;
        std::string name;
    };

    /// A negative or non-finite length is logged and taken as 0 (a single still pose).
    AnimationClip(std::string name, float lengthSeconds, bool looped);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool Looped() const { return looped_; }

    /// Keys one channel of a part at `time` seconds; the track is made on first use. A key at
    /// the time of an existing one replaces it. Times outside 0..Length() and non-finite
    /// values are logged and refused. Rotations are normalised.
    void AddPositionKey(std::string_view part, float time, Vector3 position);
    void AddRotationKey(std::string_view part, float time, Quaternion rotation);
    void AddScaleKey(std::string_view part, float time, Vector3 scale);
    /// Keys all three channels at once: the part's whole local placement.
    void AddPoseKey(std::string_view part, float time, Vector3 position, Quaternion rotation,
                    Vector3 scale);
    void SetInterpolation(std::string_view part, Interpolation interpolation);
    /// An event at a fraction 0..1 of the length (outside that range: logged and refused).
    void AddEvent(float normalizedTime, std::string name);

    const std::vector<Track>& Tracks() const { return tracks_; }
    /// The track of a part, or nullptr. Transient: adding keys may move tracks.
    const Track* FindTrack(std::string_view part) const;
    /// In normalised-time order.
    const std::vector<Event>& Events() const { return events_; }

    /// The track's pose at `time` seconds: before the first key a channel holds its first key,
    /// after the last key its last one.
    static Pose Sample(const Track& track, float time);

private:
    Track* TrackFor(std::string_view part);
    bool CheckKey(std::string_view part, float time, bool finiteValues) const;

    std::string name_;
    float length_ = 0.0f;
    bool looped_ = false;
    std::vector<Track> tracks_;
    std::vector<Event> events_;
};

} // namespace engine
