#pragma once

#include "ads/AnalyticsRecord.h"

namespace Kel::Managers {

/// Where the analytics records go. The game keeps them on the player's machine; nothing is
/// sent anywhere. Main thread only.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    /// Takes one record. Never throws: a record that cannot be kept is logged and dropped.
    virtual void Write(const AnalyticsRecord& record) = 0;
};

} // namespace Kel::Managers
