#pragma once

namespace Kel::Managers {

/// The player's switches as sound, music and vibration read them before playing. The settings
/// manager provides them and the main manager hands them out, so the services need nothing
/// of the folder that keeps the settings.
class PlayerSwitches {
public:
    virtual bool VibOn() const = 0;
    virtual bool SoundFx() const = 0;
    virtual bool Music() const = 0;

protected:
    ~PlayerSwitches() = default;
};

} // namespace Kel::Managers
