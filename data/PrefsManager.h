#pragma once

#include "data/PrefFloatData.h"
#include "data/PrefIDs.h"
#include "data/PrefIntData.h"
#include "data/PrefStringData.h"

#include <string>
#include <vector>

namespace Kel::Managers {

/// Declared preferences with defaults: loaded once, cached, and every change written through
/// to the preference store. The cache is what Get… returns until the next Initialize.
class PrefsManager {
public:
    PrefsManager() = default;
    ~PrefsManager();
    PrefsManager(const PrefsManager&) = delete;
    PrefsManager& operator=(const PrefsManager&) = delete;

    /// The active instance, or nullptr before the first Initialize (or once it is gone).
    static PrefsManager* Instance() { return instance_; }

    /// Becomes the instance unless another live one is; then loads strings, floats and ints,
    /// each list in order: the stored value when the key exists, else the default. Every
    /// declared preference has a stored entry afterwards.
    void Initialize();

    /// The cached value of the first declared preference named after the id. An id without
    /// a declaration is logged as an error and reads as 0 (or the empty string).
    int GetInt(PrefIntID prefID) const;
    float GetFloat(PrefFloatID prefID) const;
    std::string GetString(PrefStringID prefID) const;

    /// Sets the cache and writes the store under the preference's name. An id without a
    /// declaration is logged as an error and nothing is written.
    void SetInt(PrefIntID prefID, int val);
    void SetFloat(PrefFloatID prefID, float val);
    void SetString(PrefStringID prefID, std::string val);

    std::vector<PrefStringData> StringPrefs;
    std::vector<PrefFloatData> FloatPrefs;
    std::vector<PrefIntData> IntPrefs;

private:
    static inline PrefsManager* instance_ = nullptr;
};

} // namespace Kel::Managers
