#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace Kel::Managers {

/// One analytics event as the game builds it: the event's name and its values by key
/// ("level_number": 3, "result": "win").
struct AnalyticsRecord {
    using Value = std::variant<std::int32_t, std::string>;

    std::string eventName;
    std::map<std::string, Value, std::less<>> values;

    bool operator==(const AnalyticsRecord&) const = default;
};

} // namespace Kel::Managers
