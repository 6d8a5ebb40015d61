#pragma once

#include "data/ScriptableVariable.h"

namespace Kel::Utility {

/// A switch that the remote configuration may set under `name`.
class BoolVariable : public ScriptableVariable {
public:
    /// Looks `name` up with the current value as the default and keeps the answer.
    void GetFromRemote() override;

    bool value = false;
};

} // namespace Kel::Utility
