/*
 * Finds a record's real type by trying a dynamic_cast to one known type after another, then writes
 * that type's fields in a fixed order.
 */
#pragma once

#include "core/BoolArgs.h"
#include "core/CurrencyArgs.h"
#include "core/EventArgs.h"
#include "core/IntArgs.h"
#include "core/LevelLoadedArgs.h"
#include "core/Vector3Args.h"

#include <string>

namespace CoreTests {

/// A record as text ("IntArgs(7)", "none"), so a test can compare what a callback received
/// after the record itself is gone.
inline std::string ArgsText(const Kel::Managers::Events::EventArgs* args) {
    using namespace Kel::Managers::Events;
    auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    // std::to_string writes six decimals, so the trailing zeros go first and then a bare point:
    // 1.5 goes from "1.500000" to "1.5", and 2 from "2.000000" through "2." to "2".
    auto number = [](float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    };
    // A dynamic_cast of null gives null again, so without this check a null pointer would end up
    // as "EventArgs".
    if (!args)
        return "none";
    if (const auto* record = dynamic_cast<const IntArgs*>(args))
        return "IntArgs(" + std::to_string(record->value) + ")";
    if (const auto* record = dynamic_cast<const BoolArgs*>(args))
        return "BoolArgs(" + flag(record->value) + ")";
    if (const auto* record = dynamic_cast<const CurrencyArgs*>(args))
        return "CurrencyArgs(" + std::to_string(record->currencyId) + "," +
               std::to_string(record->changeAmount) + "," + flag(record->addIncrementally) + ")";
    if (const auto* record = dynamic_cast<const Vector3Args*>(args))
        return "Vector3Args(" + number(record->x) + "," + number(record->y) + "," +
               number(record->z) + ")";
    if (const auto* record = dynamic_cast<const LevelLoadedArgs*>(args))
        return "LevelLoadedArgs(" + std::to_string(record->tutorialLevelCount) + "," +
               std::to_string(record->totalLevelCount) + "," + flag(record->shuffle) + "," +
               flag(record->sceneMode) + "," + flag(record->useManagerSceneLightSettings) + ")";
    // Reached by a plain EventArgs and by a type not tested above; a new record type needs its own
    // branch to show its values.
    return "EventArgs";
}

} // namespace CoreTests
