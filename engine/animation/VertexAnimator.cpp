/*
 * Drives transforms from keyframed clips. Each frame the clock moves first, firing the events it
 * passes, and then the pose at the new time is written, blended with a captured start pose during
 * a cross-fade. Tracks, bound parts and fade starts are matched by index, so a change of clip
 * marks the binding stale and it is rebuilt before use. Event handlers may call back into the
 * animator; a serial number raised by each start and stop tells the running frame to give up.
 */
#include "engine/animation/VertexAnimator.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A clip far shorter than a frame could lap thousands of times in one step; its events fire
// for this many laps at most.
constexpr int MaxEventLapsPerFrame = 16;

// Depth first: a child's whole subtree is searched before its next sibling, so with duplicate
// names a deep match under the first child wins over a direct second child. The root itself is not
// tested.
Transform* FindDescendant(const Transform& root, std::string_view name) {
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        Transform* child = root.GetChild(i);
        if (child->Owner().Name() == name)
            return child;
        if (Transform* found = FindDescendant(*child, name))
            return found;
    }
    return nullptr;
}

} // namespace

std::string VertexAnimator::Describe() const {
    return "animator on '" + Owner().Name() + "'";
}

std::string VertexAnimator::ClipNames() const {
    if (clips_.empty())
        return "it has no clips";
    std::string names = "its clips are";
    for (std::size_t i = 0; i < clips_.size(); ++i)
        names += (i == 0 ? " '" : ", '") + clips_[i]->Name() + "'";
    return names;
}

void VertexAnimator::AddClip(std::shared_ptr<const AnimationClip> clip) {
    ENGINE_REQUIRE(clip != nullptr, Describe() + ": cannot add an empty clip");
    for (auto& existing : clips_) {
        if (existing->Name() != clip->Name())
            continue;
        if (current_ == existing) {
            // The replacement may key other parts: bind again and drop a fade that was
            // captured for the old tracks.
            current_ = clip;
            // Keeps the place in the clip but not past the new end: 1.8 s into the old clip
            // becomes 1 s if the replacement lasts 1 s.
            time_ = std::min(time_, clip->Length());
            bound_ = false;
            fading_ = false;
            fadeFrom_.clear();
        }
        existing = std::move(clip);
        return;
    }
    clips_.push_back(std::move(clip));
}

const AnimationClip* VertexAnimator::FindClip(std::string_view name) const {
    for (const auto& clip : clips_)
        if (clip->Name() == name)
            return clip.get();
    return nullptr;
}

bool VertexAnimator::Require(std::string_view name, const char* what) {
    ENGINE_REQUIRE_OR(FindClip(name) != nullptr,
                      Describe() + ": cannot " + what + " '" + std::string(name) +
                          "': there is no clip of that name (" + ClipNames() + ")",
                      false);
    return true;
}

// The one place where a clip starts. It writes no pose, so the parts still stand as they were when
// it returns, which CrossFade depends on. Raising the serial stops any event loop that is running
// further up the call stack.
void VertexAnimator::Begin(const std::shared_ptr<const AnimationClip>& clip) {
    // The same clip has the same tracks, so a restart keeps its bindings.
    if (current_ != clip)
        bound_ = false;
    current_ = clip;
    time_ = 0.0f;
    playing_ = true;
    atStart_ = true;
    fading_ = false;
    fadeFrom_.clear();
    ++serial_;
}

void VertexAnimator::Play(std::string_view name) {
    if (!Require(name, "play"))
        return;
    if (current_ && current_->Name() == name) {
        // A looped clip never counts as ended, so playing it again after Stop resumes it. A clip
        // played once resumes only if time is left.
        const bool ended = !current_->Looped() && time_ >= current_->Length();
        playing_ = !ended;
        return;
    }
    for (const auto& clip : clips_)
        if (clip->Name() == name)
            return Begin(clip);
}

void VertexAnimator::Restart(std::string_view name) {
    if (!Require(name, "restart"))
        return;
    for (const auto& clip : clips_)
        if (clip->Name() == name)
            return Begin(clip);
}

void VertexAnimator::Restart() {
    ENGINE_REQUIRE(current_ != nullptr, Describe() + ": cannot restart: no clip has been played");
    Begin(current_);
}

void VertexAnimator::CrossFade(std::string_view name, float seconds) {
    ENGINE_REQUIRE(std::isfinite(seconds), Describe() + ": cannot cross-fade to '" +
                                               std::string(name) +
                                               "': the fade time is not a finite number");
    if (!Require(name, "cross-fade to"))
        return;
    if (current_ && current_->Name() == name)
        return Play(name);
    // Past this point the fade length is above 0, so OnFrame can divide by it.
    if (seconds <= 0.0f)
        return Restart(name);
    // The order matters: the restart makes the new clip current and clears any old fade, binding
    // then lists the parts of the new tracks, and only then can their present placement be
    // captured.
    Restart(name);
    BindParts();
    fadeFrom_.clear();
    for (const Ref<Transform>& part : trackParts_) {
        const Transform* transform = part.Get();
        // A missing part still gets an entry, to keep the list in step with the tracks.
        fadeFrom_.push_back(transform
                                ? FadeStart{transform->LocalPosition(), transform->LocalRotation(),
                                            transform->LocalScale()}
                                : FadeStart{});
    }
    fading_ = true;
    fadeLength_ = seconds;
    fadeElapsed_ = 0.0f;
}

// The parts stay as last written. The fade is dropped, so resuming shows the clip's own pose
// without a blend. Called from an event handler, this also keeps the current frame from writing.
void VertexAnimator::Stop() {
    playing_ = false;
    fading_ = false;
    fadeFrom_.clear();
    ++serial_;
}

void VertexAnimator::SetSpeed(float speed) {
    ENGINE_REQUIRE(std::isfinite(speed) && speed >= 0.0f,
                   Describe() + ": the speed must be a finite number of 0 or more; it stays " +
                       std::to_string(speed_));
    speed_ = speed;
}

const std::string& VertexAnimator::CurrentClip() const {
    // The name is returned by reference, so the empty one has to outlive the call.
    static const std::string none;
    return current_ ? current_->Name() : none;
}

float VertexAnimator::NormalizedTime() const {
    if (!current_)
        return 0.0f;
    const float length = current_->Length();
    if (length > 0.0f)
        return std::clamp(time_ / length, 0.0f, 1.0f);
    // A still pose: a clip played once counts as through as soon as it has been shown.
    return !current_->Looped() && !playing_ ? 1.0f : 0.0f;
}

void VertexAnimator::RebindParts() {
    parts_.clear();
    bound_ = false;
}

// Failed lookups are remembered too, so a missing part is logged once and not for each clip that
// names it, until RebindParts clears the list.
Ref<Transform> VertexAnimator::PartNamed(const std::string& name) {
    for (const Part& part : parts_)
        if (part.name == name)
            return part.transform;
    Transform* found = GetTransform().Find(name);
    // Only plain names are searched for at any depth; a path has to match from this transform.
    if (!found && name.find('/') == std::string::npos)
        found = FindDescendant(GetTransform(), name);
    if (!found)
        Log::Error(Describe() + ": clip '" + CurrentClip() + "' moves a part named '" + name +
                   "', but no descendant has that name; the part is left out");
    parts_.push_back(Part{name, Ref<Transform>(found)});
    return parts_.back().transform;
}

void VertexAnimator::BindParts() {
    if (bound_)
        return;
    trackParts_.clear();
    for (const auto& track : current_->Tracks())
        trackParts_.push_back(PartNamed(track.part));
    bound_ = true;
}

// Covers the span after the start up to and including the end, so neighbouring steps neither miss
// nor repeat an event. In a 2 s clip, a step from 0.9 to 1.1 s covers 0.45 to 0.55 and fires an
// event at 0.5. The start counts only when includeFrom is set.
bool VertexAnimator::FireEvents(float fromSeconds, float toSeconds, bool includeFrom) {
    if (!onEvent_ || current_->Events().empty() || current_->Length() <= 0.0f)
        return true;
    const float from = fromSeconds / current_->Length();
    const float to = toSeconds / current_->Length();
    // Hold the clip and note the serial: the handler may switch clips or replace this one.
    const std::shared_ptr<const AnimationClip> clip = current_;
    const std::uint64_t serial = serial_;
    const Ref<VertexAnimator> self(this);
    for (const auto& event : clip->Events()) {
        const bool passed =
            event.normalizedTime > from || (includeFrom && event.normalizedTime == from);
        if (!passed || event.normalizedTime > to)
            continue;
        onEvent_(clip->Name(), event.name);
        // The handler may have destroyed this component, so the handle is tested before any member
        // is read.
        if (!self || serial_ != serial)
            return false;
    }
    return true;
}

bool VertexAnimator::Advance(float step) {
    const float length = current_->Length();
    const bool includeStart = atStart_;
    atStart_ = false;
    const float reached = time_ + step;
    // A looped clip of length 0 stays at 0 here, which keeps it away from the division by length
    // below. One played once falls through and ends on its first step.
    if (reached < length || (length <= 0.0f && current_->Looped())) {
        if (!FireEvents(time_, reached, includeStart))
            return false;
        time_ = length > 0.0f ? reached : 0.0f;
        return true;
    }
    if (!FireEvents(time_, length, includeStart))
        return false;
    if (!current_->Looped()) {
        time_ = length;
        playing_ = false;
        return true;
    }
    // With a length of 1, a step of 2.5 from 0.8 reaches 3.3, which makes 3 laps. The events from
    // 0.8 to 1 have fired above, 2 full laps follow, and the last call covers 0 to 0.3. The cap is
    // applied before the cast, so a huge quotient cannot overflow the int.
    const float laps = std::floor(reached / length);
    const int fullLaps = static_cast<int>(std::min(laps - 1.0f, float(MaxEventLapsPerFrame)));
    for (int lap = 0; lap < fullLaps; ++lap)
        if (!FireEvents(0.0f, length, true))
            return false;
    const float remainder = math::Repeat(reached, length);
    // A new lap includes its start, so events at 0 fire on each lap. When the clock lands exactly
    // on the end they fire now, and the next step leaves them out.
    if (!FireEvents(0.0f, remainder, true))
        return false;
    time_ = remainder;
    return true;
}

void VertexAnimator::WritePose(float fadeWeight) {
    BindParts();
    const auto& tracks = current_->Tracks();
    // The size test guards the indexing of the fade starts below.
    const bool blend = fading_ && fadeFrom_.size() == tracks.size();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        Transform* part = trackParts_[i].Get();
        if (!part)
            continue;
        AnimationClip::Pose pose = AnimationClip::Sample(tracks[i], time_);
        if (blend) {
            const FadeStart& from = fadeFrom_[i];
            // Only keyed channels are blended and written; the others keep whatever the transform
            // holds.
            if (pose.position)
                pose.position = Vector3::Lerp(from.position, *pose.position, fadeWeight);
            if (pose.rotation)
                pose.rotation = Quaternion::Slerp(from.rotation, *pose.rotation, fadeWeight);
            if (pose.scale)
                pose.scale = Vector3::Lerp(from.scale, *pose.scale, fadeWeight);
        }
        if (pose.position)
            part->SetLocalPosition(*pose.position);
        if (pose.rotation)
            part->SetLocalRotation(*pose.rotation);
        if (pose.scale)
            part->SetLocalScale(*pose.scale);
    }
}

void VertexAnimator::OnFrame() {
    // A clip played once may end before its fade does, so a running fade alone keeps the frames
    // coming.
    if (!current_ || (!playing_ && !fading_))
        return;
    const Time& time = Runtime::Current().GetTime();
    const float delta = realTime_ ? time.RealDelta() : time.Delta();
    if (playing_ && !Advance(delta * speed_))
        return; // an event handler switched playback; the new clip is written next frame
    float weight = 1.0f;
    if (fading_) {
        // The fade uses the unscaled delta: at 0.1 s a frame, a 0.5 s fade gains 0.2 of weight
        // each frame at whatever speed the clip plays.
        fadeElapsed_ += delta;
        weight = std::min(1.0f, fadeElapsed_ / fadeLength_);
    }
    WritePose(weight);
    if (fading_ && weight >= 1.0f) {
        fading_ = false;
        fadeFrom_.clear();
    }
}

} // namespace engine
