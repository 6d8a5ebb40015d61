/*
 * Simulates particles frame by frame. OnFrame starts a due automatic play, then Move ages and
 * shifts the particles already alive before RunClock advances the clock and emits new ones through
 * Emit and Spawn. SetSettings checks new settings with Problem, then refreshes the per-frame
 * copies and the sorted bursts_; a write to settings_ that skips those steps would leave frames
 * running on old values.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/render/RenderRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// A cycle far shorter than a frame would otherwise spin through thousands of laps in one
// step; the clock gives up on the rest of such a frame.
constexpr int MaxCyclesPerFrame = 100;

bool Finite(float value) {
    return std::isfinite(value);
}

bool Finite(ParticleSystem::Range range) {
    return std::isfinite(range.min) && std::isfinite(range.max);
}

// Both ends are checked because a range may be given in either order.
bool NotNegative(ParticleSystem::Range range) {
    return Finite(range) && range.min >= 0.0f && range.max >= 0.0f;
}

/// The first thing wrong with the settings, or an empty text.
std::string Problem(const ParticleSystem::Settings& s) {
    // The negated comparison also refuses NaN, which fails every ordered comparison; infinity
    // passes it and needs Finite.
    if (!(s.duration > 0.0f) || !Finite(s.duration))
        return "the duration must be above 0 seconds";
    if (!NotNegative(s.startLifetime))
        return "the start lifetime must be 0 or more seconds";
    if (!Finite(s.startSpeed))
        return "the start speed must be a finite number";
    if (!NotNegative(s.startSize))
        return "the start size must be 0 or more";
    if (!Finite(s.gravity))
        return "the gravity must be a finite number";
    if (!(s.emissionRate >= 0.0f) || !Finite(s.emissionRate))
        return "the emission rate must be 0 or more particles a second";
    for (std::size_t i = 0; i < s.bursts.size(); ++i) {
        const auto& burst = s.bursts[i];
        if (burst.count < 0)
            return "burst " + std::to_string(i) + " has a negative count";
        // A burst at exactly the duration is allowed, since RunClock sets the clock to that very
        // value when a cycle ends.
        if (!(burst.time >= 0.0f && burst.time <= s.duration))
            return "burst " + std::to_string(i) + " must come between 0 and the duration";
    }
    if (!(s.shape.angle >= 0.0f && s.shape.angle <= 90.0f))
        return "the cone angle must lie between 0 and 90 degrees";
    if (!(s.shape.radius >= 0.0f) || !Finite(s.shape.radius))
        return "the shape radius must be 0 or more";
    if (s.maxParticles < 0)
        return "the particle limit must be 0 or more";
    return {};
}

} // namespace

ParticleSystem::ParticleSystem()
    : random_(Random::Shared().NextUInt() |
              (static_cast<std::uint64_t>(Random::Shared().NextUInt()) << 32)) {
    KeepFrameSettings();
}

// Move and RunClock read these copies, while Spawn and ColourOf read settings_ itself.
void ParticleSystem::KeepFrameSettings() {
    playOnEnable_ = settings_.playOnEnable;
    looping_ = settings_.looping;
    disableWhenDone_ = settings_.disableWhenDone;
    localSpace_ = settings_.simulationSpace == Space::Local;
    gravity_ = settings_.gravity;
    duration_ = settings_.duration;
    emissionRate_ = settings_.emissionRate;
    maxParticles_ = settings_.maxParticles;
}

bool ParticleSystem::SetSettings(Settings settings) {
    const std::string problem = Problem(settings);
    ENGINE_REQUIRE_OR(problem.empty(),
                      "particle system on '" + Owner().Name() + "': " + problem +
                          "; the settings are refused",
                      false);
    settings_ = std::move(settings);
    KeepFrameSettings();
    bursts_ = settings_.bursts;
    std::stable_sort(bursts_.begin(), bursts_.end(),
                     [](const Burst& a, const Burst& b) { return a.time < b.time; });
    // Bursts the clock has already passed in this cycle stay fired.
    nextBurst_ = 0;
    // At clock 0 a burst at time 0 has yet to fire, so nothing is skipped. At clock 2, bursts at
    // 0, 1 and 3 leave nextBurst_ at 2.
    if (clock_ > 0.0f)
        while (nextBurst_ < bursts_.size() && bursts_[nextBurst_].time <= clock_)
            ++nextBurst_;
    // Keeps the time left in the cycle from going negative when the duration shrinks: at clock 4,
    // a new duration of 2 puts the clock at 2 and the next step ends the cycle at once.
    clock_ = std::min(clock_, settings_.duration);
    return true;
}

// Particles left from an earlier play stay alive; only the clock, the debt and the bursts start
// over.
void ParticleSystem::Play() {
    autoPlayDue_ = false;
    if (playing_)
        return;
    playing_ = true;
    clock_ = 0.0f;
    emissionDebt_ = 0.0f;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    // Cancels an automatic play still waiting for the first frame.
    autoPlayDue_ = false;
    playing_ = false;
    if (clear)
        particles_.clear();
}

void ParticleSystem::Emit(int count) {
    ENGINE_REQUIRE(count >= 0, "particle system on '" + Owner().Name() +
                                   "': cannot emit a negative number of particles");
    // The limit may have been lowered below the number alive: with 15 alive and a limit of 10, the
    // inner min gives room 0, where a plain unsigned subtraction would wrap to a huge number.
    // Particles that do not fit are dropped, not owed.
    const auto room = static_cast<std::size_t>(maxParticles_) -
                      std::min(particles_.size(), static_cast<std::size_t>(maxParticles_));
    const std::size_t spawned = std::min(static_cast<std::size_t>(count), room);
    for (std::size_t i = 0; i < spawned; ++i)
        Spawn();
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return settings_.simulationSpace == Space::Local
               ? GetTransform().TransformPoint(particle.position)
               : particle.position;
}

Color ParticleSystem::ColourOf(const Particle& particle) const {
    if (!settings_.endColour)
        return settings_.startColour;
    // A zero lifetime counts as fully faded, which avoids dividing by zero.
    const float t = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
    return Color::Lerp(settings_.startColour, *settings_.endColour, t);
}

// The order of the random draws is part of what a seed produces; adding or moving one changes the
// particles that follow.
void ParticleSystem::Spawn() {
    const Shape& shape = settings_.shape;
    Vector3 position;
    Vector3 direction;
    if (shape.kind == Shape::Kind::Cone) {
        // Even over the spherical cap around forward, and even over the disc.
        const float cosSpread = std::cos(shape.angle * math::Deg2Rad);
        // Equal steps in the cosine cover equal areas of the cap, while equal steps in the angle
        // would crowd the axis. At 60 degrees a draw of 0.5 gives a cosine of 0.75, about 41
        // degrees off forward.
        const float cosTheta = math::LerpUnclamped(1.0f, cosSpread, random_.Value());
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float turn = random_.Range(0.0f, 2.0f * math::Pi);
        direction = {sinTheta * std::cos(turn), sinTheta * std::sin(turn), cosTheta};
        // Area grows with the square of the distance, so the root spreads points evenly: a draw of
        // 0.25 lands at half the radius.
        const float distance = shape.radius * std::sqrt(random_.Value());
        const float around = random_.Range(0.0f, 2.0f * math::Pi);
        position = {distance * std::cos(around), distance * std::sin(around), 0.0f};
    } else {
        direction = random_.OnUnitSphere();
        // Volume grows with the cube, hence the cube root: a draw of 0.125 lands at half the
        // radius. Sharing the direction makes particles fly straight out from the centre.
        position = direction * (shape.radius * std::cbrt(random_.Value()));
    }
    Particle particle;
    const float speed = random_.Range(settings_.startSpeed.min, settings_.startSpeed.max);
    particle.lifetime = random_.Range(settings_.startLifetime.min, settings_.startLifetime.max);
    particle.size = random_.Range(settings_.startSize.min, settings_.startSize.max);
    // World particles take the emitter's placement once, here; local ones get it in WorldPosition
    // whenever they are asked for.
    if (settings_.simulationSpace == Space::World) {
        const Transform& transform = GetTransform();
        particle.position = transform.TransformPoint(position);
        particle.velocity = transform.TransformDirection(direction) * speed;
    } else {
        particle.position = position;
        particle.velocity = direction * speed;
    }
    particles_.push_back(particle);
}

void ParticleSystem::Move(float delta) {
    if (particles_.empty())
        return;
    Vector3 gravity{0.0f, -gravity_, 0.0f};
    // No pull is no pull whichever way the emitter faces: the emitter's world rotation,
    // worked out up its parents, is needed only for a real one.
    if (localSpace_ && gravity_ != 0.0f)
        gravity = GetTransform().InverseTransformDirection(gravity);
    const Vector3 pull = gravity * delta;
    // One walk ages, drops and moves, keeping the survivors in order: hundreds of effects
    // run at once in a wave, and each extra walk over their particles costs its misses.
    std::size_t kept = 0;
    for (Particle& particle : particles_) {
        particle.age += delta;
        // Checked before moving, so a particle with a lifetime of 0 goes at its first Move.
        if (particle.age >= particle.lifetime)
            continue;
        // Velocity changes first and the new value moves the particle: from rest, gravity 10 and
        // delta 0.5 give a speed of 5 and a fall of 2.5.
        particle.velocity += pull;
        particle.position += particle.velocity * delta;
        // Writing in place is sound because kept never passes the particle being read.
        particles_[kept++] = particle;
    }
    particles_.resize(kept);
}

// Splits the frame at cycle ends. With duration 1, clock 0.75 and delta 0.5, the first pass uses
// 0.25 to finish the cycle and a looping system spends the other 0.25 in the next.
void ParticleSystem::RunClock(float delta) {
    float remaining = delta;
    for (int cycle = 0; playing_ && cycle < MaxCyclesPerFrame; ++cycle) {
        const float untilEnd = duration_ - clock_;
        const bool reachesEnd = remaining >= untilEnd;
        const float step = reachesEnd ? untilEnd : remaining;
        // Assigns the duration rather than adding the step, so rounding cannot leave the clock
        // just short of a burst at the very end.
        clock_ = reachesEnd ? duration_ : clock_ + step;
        remaining = reachesEnd ? remaining - untilEnd : 0.0f;

        // Fractions carry over between frames: rate 10 over 0.25 seconds owes 2.5, so 2 are
        // emitted and 0.5 stays for later.
        emissionDebt_ += emissionRate_ * step;
        const float owed = std::floor(emissionDebt_);
        emissionDebt_ -= owed;
        // Most frames of a burst-only effect owe nothing.
        if (owed > 0.0f)
            Emit(static_cast<int>(std::min(owed, static_cast<float>(maxParticles_))));
        while (nextBurst_ < bursts_.size() && bursts_[nextBurst_].time <= clock_)
            Emit(bursts_[nextBurst_++].count);

        if (!reachesEnd)
            return;
        if (!looping_) {
            playing_ = false;
            return;
        }
        // Rewinding lets the bursts fire again; the emission debt is kept, so a loop loses no
        // fraction of a particle.
        clock_ = 0.0f;
        nextBurst_ = 0;
        // A frame ending exactly on the boundary stops here, leaving bursts at time 0 to the next
        // frame.
        if (remaining <= 0.0f)
            return;
    }
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Shared().Add(*this);
    autoPlayDue_ = true;
}

void ParticleSystem::OnFrame() {
    // Waits for the first frame, so settings given right after the system was added or
    // enabled decide whether it plays.
    if (autoPlayDue_ && playOnEnable_)
        Play();
    autoPlayDue_ = false;
    const bool wasAlive = IsAlive();
    // A pooled effect that has finished, or one never played, waits here every frame.
    if (!wasAlive)
        return;
    const float delta = Runtime::Current().GetTime().Delta();
    // Moving before emitting leaves this frame's new particles at their start, with age 0, until
    // the next frame.
    Move(delta);
    RunClock(delta);
    // Acts only in the frame that takes the system from alive to finished, so one that never
    // played keeps its object active.
    if (disableWhenDone_ && wasAlive && !IsAlive())
        Owner().SetActive(false);
}

void ParticleSystem::OnDisable() {
    RenderRegistry::Shared().Remove(*this);
    // Clears the particles too, so an effect enabled again starts empty.
    Stop(true);
}

} // namespace engine
