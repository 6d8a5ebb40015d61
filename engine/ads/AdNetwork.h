#pragma once

namespace engine {

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
};

class SimulatedAdNetwork : public AdNetwork {};

} // namespace engine
