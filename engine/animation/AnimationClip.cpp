/*
 * Stores keyframes for named parts and turns a time in seconds into a pose. A key is checked
 * before its track is looked up or made, so a refused key leaves the clip unchanged. Insertion
 * keeps each channel sorted with no two keys at the same time, and sampling relies on that for its
 * binary search and its division. Sampling reads just the track it is given and needs no other
 * clip state.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

std::string Seconds(float value) {
    std::ostringstream text;
    text << value << " s";
    return text.str();
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Finds the first key not earlier than the new one. With keys at 0, 1 and 2, a key at 1 overwrites
// the middle value, while one at 1.5 goes in before 2.
template <class Value>
void InsertKey(std::vector<AnimationClip::Key<Value>>& keys, float time, Value value) {
    auto at = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const auto& key, float t) { return key.time < t; });
    if (at != keys.end() && at->time == time)
        at->value = value;
    else
        keys.insert(at, {time, value});
}

Vector3 Blend(Vector3 a, Vector3 b, float t) {
    return Vector3::LerpUnclamped(a, b, t);
}

Quaternion Blend(Quaternion a, Quaternion b, float t) {
    return Quaternion::Slerp(a, b, t);
}

template <class Value>
std::optional<Value> SampleChannel(const std::vector<AnimationClip::Key<Value>>& keys, float time,
                                   AnimationClip::Interpolation interpolation) {
    if (keys.empty())
        return std::nullopt;
    // Written as a negation so that a NaN time also lands here and gives the first value.
    if (!(time > keys.front().time))
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // The time now lies strictly between the first and last keys, so the search cannot return
    // either end and the key before its result exists.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const auto& key) { return t < key.time; });
    const auto& from = *(next - 1);
    if (interpolation == AnimationClip::Interpolation::Stepped)
        return from.value;
    // Keys at 1 and 3 sampled at 1.5 give t = 0.25. The divisor is not 0, because no two keys of a
    // channel share a time.
    const float t = (time - from.time) / (next->time - from.time);
    return Blend(from.value, next->value, t);
}

} // namespace

AnimationClip::AnimationClip(std::string name, float lengthSeconds, bool looped)
    : name_(std::move(name)), looped_(looped) {
    // The negated comparison catches NaN as well as negative lengths; isfinite adds infinity.
    if (!(lengthSeconds >= 0.0f) || !std::isfinite(lengthSeconds)) {
        Log::Error("animation clip '" + name_ + "': its length must be 0 or more seconds, not " +
                   Seconds(lengthSeconds) + "; it is taken as 0");
        lengthSeconds = 0.0f;
    }
    length_ = lengthSeconds;
}

// Both ends of the range count, so a clip of length 0 takes keys at 0 and nowhere else. Callers
// test their values first and pass the outcome, which lets one check serve vectors and
// quaternions.
bool AnimationClip::CheckKey(std::string_view part, float time, bool finiteValues) const {
    const std::string where =
        "animation clip '" + name_ + "', part '" + std::string(part) + "': the key at ";
    ENGINE_REQUIRE_OR(std::isfinite(time) && time >= 0.0f && time <= length_,
                      where + Seconds(time) + " lies outside the clip's length of " +
                          Seconds(length_) + "; the key is left out",
                      false);
    ENGINE_REQUIRE_OR(finiteValues,
                      where + Seconds(time) +
                          " holds a value that is not a finite number; the "
                          "key is left out",
                      false);
    ENGINE_REQUIRE_OR(!part.empty(),
                      "animation clip '" + name_ + "': a key names no part; the key is left out",
                      false);
    return true;
}

// Appending a track can move the others, so the returned pointer is good only until the next new
// part. Callers use it at once.
AnimationClip::Track* AnimationClip::TrackFor(std::string_view part) {
    for (Track& track : tracks_)
        if (track.part == part)
            return &track;
    tracks_.push_back(Track{std::string(part), Interpolation::Linear, {}, {}, {}});
    return &tracks_.back();
}

void AnimationClip::AddPositionKey(std::string_view part, float time, Vector3 position) {
    if (CheckKey(part, time, Finite(position)))
        InsertKey(TrackFor(part)->positions, time, position);
}

void AnimationClip::AddRotationKey(std::string_view part, float time, Quaternion rotation) {
    if (CheckKey(part, time, Finite(rotation)))
        InsertKey(TrackFor(part)->rotations, time, rotation.Normalized());
}

void AnimationClip::AddScaleKey(std::string_view part, float time, Vector3 scale) {
    if (CheckKey(part, time, Finite(scale)))
        InsertKey(TrackFor(part)->scales, time, scale);
}

void AnimationClip::AddPoseKey(std::string_view part, float time, Vector3 position,
                               Quaternion rotation, Vector3 scale) {
    // One check covers all three values, so a single bad one keeps the whole pose out instead of
    // keying some channels without the rest.
    if (!CheckKey(part, time, Finite(position) && Finite(rotation) && Finite(scale)))
        return;
    Track& track = *TrackFor(part);
    InsertKey(track.positions, time, position);
    InsertKey(track.rotations, time, rotation.Normalized());
    InsertKey(track.scales, time, scale);
}

void AnimationClip::SetInterpolation(std::string_view part, Interpolation interpolation) {
    ENGINE_REQUIRE(!part.empty(), "animation clip '" + name_ +
                                      "': an interpolation names no part; nothing changed");
    // This makes the track if the part has no keys yet. Such a track samples to an empty pose, but
    // an animator still looks its part up.
    TrackFor(part)->interpolation = interpolation;
}

void AnimationClip::AddEvent(float normalizedTime, std::string name) {
    ENGINE_REQUIRE(std::isfinite(normalizedTime) && normalizedTime >= 0.0f &&
                       normalizedTime <= 1.0f,
                   "animation clip '" + name_ + "': event '" + name +
                       "' must stand at a fraction of the clip from 0 to 1; it is left out");
    // upper_bound puts a new event behind those at the same fraction, so coinciding events keep
    // the order in which they were added.
    auto at =
        std::upper_bound(events_.begin(), events_.end(), normalizedTime,
                         [](float t, const Event& event) { return t < event.normalizedTime; });
    events_.insert(at, Event{normalizedTime, std::move(name)});
}

const AnimationClip::Track* AnimationClip::FindTrack(std::string_view part) const {
    for (const Track& track : tracks_)
        if (track.part == part)
            return &track;
    return nullptr;
}

AnimationClip::Pose AnimationClip::Sample(const Track& track, float time) {
    return Pose{SampleChannel(track.positions, time, track.interpolation),
                SampleChannel(track.rotations, time, track.interpolation),
                SampleChannel(track.scales, time, track.interpolation)};
}

} // namespace engine
