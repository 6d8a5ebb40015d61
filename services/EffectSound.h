#pragma once

#include "engine/scene/Component.h"

#include <memory>

namespace engine {
class AudioClip;
}

namespace Kel::Managers::Pool {

/// The sound of a pooled effect, played each time the pool hands the effect out (when its
/// object is switched on), on the effect's own audio source. Like the game's other sounds it
/// keeps quiet while sound effects are not allowed (the player's switch, or an open
/// full-screen advertisement). A sound that is not played on enable is played by its owner
/// at the moment it belongs to (a turret's shot, a salvo).
class EffectSound : public engine::Component {
public:
    std::shared_ptr<const engine::AudioClip> clip;
    float volume = 0.8f;
    bool playOnEnable = true;

    /// Plays the clip once, unless sound effects are not allowed.
    void Play();
    /// Silences or lets be heard what its source plays (the player's sound switch).
    void SetMute(bool mute);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Kel::Managers::Pool
