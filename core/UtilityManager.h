#pragma once

/// Holder for run-wide utilities; there are none to set up.
class UtilityManager {
public:
    void Initialize() {}
};
