#pragma once

#include <string>

namespace Kel::Utility {

class RemoteConfigManager;

/// A tunable value whose authored value is its default and which a remote configuration
/// may override; `name` is its remote key.
class ScriptableVariable {
public:
    virtual ~ScriptableVariable() = default;

    /// Refreshes the value from the remote configuration; a plain variable has nothing to do.
    virtual void GetFromRemote() {}

    std::string name;

protected:
    /// The main manager's remote configuration; nullptr (logged, naming `key`) without one.
    static const RemoteConfigManager* RemoteConfig(const std::string& key);
};

} // namespace Kel::Utility
