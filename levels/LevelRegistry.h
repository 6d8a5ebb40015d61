#pragma once

namespace Kel::Managers {

/// A loaded level's registry of its game controllers, as the level flow sees it: once the
/// level has loaded, the flow has it subscribe the controllers, just before the level starts.
/// The game's registry implements it, so the level flow needs nothing of the game folders.
class LevelRegistry {
public:
    virtual void RegisterAllClass() = 0;

protected:
    ~LevelRegistry() = default;
};

} // namespace Kel::Managers
