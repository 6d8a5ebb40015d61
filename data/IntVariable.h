#pragma once

#include "data/ScriptableVariable.h"

#include <string>

namespace Kel::Utility {

/// A whole number that the remote configuration may set. It carries its own `name`, which
/// hides the base's: the key looked up is this one.
class IntVariable : public ScriptableVariable {
public:
    /// Looks its own `name` up with the current value as the default and keeps the answer.
    void GetFromRemote() override;

    std::string name;
    int value = 0;
};

} // namespace Kel::Utility
