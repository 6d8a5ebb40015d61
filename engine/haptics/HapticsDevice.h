#pragma once

namespace engine {

class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
};

class NoHapticsDevice : public HapticsDevice {};

} // namespace engine
