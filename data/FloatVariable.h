#pragma once

#include "data/ScriptableVariable.h"

namespace Kel::Utility {

/// A number that the remote configuration may set under `name`.
class FloatVariable : public ScriptableVariable {
public:
    /// Looks `name` up with the current value as the default and keeps the answer.
    void GetFromRemote() override;

    float value = 0;
};

} // namespace Kel::Utility
