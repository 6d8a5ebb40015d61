#pragma once

#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

/// Sprays short-lived particles (fire, sparks, coin puffs) and moves them itself on game time,
/// so effects behave the same headless as in the window. While playing, its clock runs through
/// `duration` seconds (again and again when looping), emitting `emissionRate` particles a
/// second plus each burst as the clock reaches it. Particles start from the emitter's shape,
/// fly at their start speed, fall with gravity and die when their lifetime is over. Directions
/// come from the system's own seeded generator: the same seed and the same frames give the
/// same particles.
///
/// Aligned to a cache line: what a frame reads of a system that is not emitting sits on its
/// first two, hundreds of pooled effects being alive at once in a wave.
class alignas(64) ParticleSystem final : public Renderer {
public:
    /// A value drawn evenly between min and max for each particle (either order).
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
        Range() = default;
        Range(float value) : min(value), max(value) {}
        Range(float low, float high) : min(low), max(high) {}
    };

    struct Burst {
        float time = 0.0f; ///< seconds into each cycle, 0 to duration
        int count = 0;
    };

    /// Where particles start and which way they fly, in the emitter's own space.
    struct Shape {
        enum class Kind {
            Cone,  ///< from a disc of `radius` across the emitter's forward, within `angle`
                   ///< degrees (0 to 90) of forward
            Sphere ///< from inside a ball of `radius`, in every direction
        };
        Kind kind = Kind::Cone;
        float angle = 25.0f;
        float radius = 0.0f;
    };

    /// World: particles stay where they were emitted when the emitter moves. Local: they are
    /// kept in the emitter's space and move with it.
    enum class Space { Local, World };

    struct Settings {
        float duration = 5.0f; ///< seconds of one cycle, above 0
        bool looping = true;
        /// Play on the first frame after being enabled, unless Play or Stop came first.
        bool playOnEnable = true;
        Range startLifetime = 5.0f; ///< seconds, 0 or more
        Range startSpeed = 5.0f;    ///< world units per second
        Range startSize = 1.0f;     ///< world units, 0 or more
        Color startColour = Color::White();
        /// The colour a particle fades to by the end of its life; none keeps startColour.
        std::optional<Color> endColour;
        float gravity = 0.0f;       ///< downward acceleration in world units per second squared
        float emissionRate = 10.0f; ///< particles per second while playing, 0 or more
        std::vector<Burst> bursts;
        Shape shape;
        Space simulationSpace = Space::Local;
        int maxParticles = 1000; ///< emission stops while this many are alive
        /// Deactivates the system's object once it has played and its last particle is gone,
        /// so a pooled one-shot effect goes back to its pool by itself.
        bool disableWhenDone = false;
    };

    struct Particle {
        Vector3 position; ///< in the simulation space
        Vector3 velocity; ///< in the simulation space, per second
        float size = 1.0f;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    /// Seeded from the shared generator, so a run started with --seed repeats itself.
    ParticleSystem();

    const Settings& GetSettings() const { return settings_; }
    /// Takes settings that hold together; otherwise logs the first field that is wrong and
    /// keeps the settings it had (false).
    bool SetSettings(Settings settings);
    /// Restarts the generator; the particles emitted from now on follow from the seed alone.
    void SetSeed(std::uint64_t seed) { random_.Seed(seed); }

    /// Starts the clock from 0 when stopped; does nothing while already playing.
    void Play();
    /// Ends emission. The particles alive fly on until their lifetime ends, or vanish at once
    /// with `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    /// Emits `count` particles now, playing or not, up to maxParticles; a negative count is
    /// logged and refused.
    void Emit(int count);

    /// True while the clock runs: from Play until Stop, or until the end of a cycle that does
    /// not loop.
    bool IsPlaying() const { return playing_; }
    /// Playing, or some particle still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    std::size_t ParticleCount() const { return particles_.size(); }
    /// Seconds into the current cycle.
    float PlaybackTime() const { return clock_; }

    /// Transient: do not store.
    const std::vector<Particle>& Particles() const { return particles_; }
    Vector3 WorldPosition(const Particle& particle) const;
    /// The particle's colour at its age.
    Color ColourOf(const Particle& particle) const;

protected:
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void Move(float delta);
    void RunClock(float delta);
    void Spawn();

    /// Copies the settings each frame reads into the fields beside the frame's state.
    void KeepFrameSettings();

    // What every frame reads, first; the settings among it are copies of settings_.
    bool playing_ = false;
    bool autoPlayDue_ = false;
    bool playOnEnable_ = true;
    bool looping_ = true;
    bool disableWhenDone_ = false;
    bool localSpace_ = true;
    std::vector<Particle> particles_;
    float gravity_ = 0.0f;
    float clock_ = 0.0f;
    float duration_ = 5.0f;
    float emissionRate_ = 10.0f;
    // What a frame reads while the clock runs.
    float emissionDebt_ = 0.0f; // fractional particles owed by the rate
    int maxParticles_ = 1000;
    std::size_t nextBurst_ = 0; // into the bursts sorted by time
    std::vector<Burst> bursts_; // settings_.bursts in time order

    Settings settings_;
    Random random_;
};

} // namespace engine
