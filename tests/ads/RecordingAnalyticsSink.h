#pragma once

#include "ads/AnalyticsSink.h"

#include <vector>

namespace Kel::Testing {

/// Keeps every record it is given, in order.
class RecordingAnalyticsSink final : public Managers::AnalyticsSink {
public:
    void Write(const Managers::AnalyticsRecord& record) override { records.push_back(record); }

    std::vector<Managers::AnalyticsRecord> records;
};

} // namespace Kel::Testing
