/*
 * Turns level events into analytics records and hands them to the sink within the event call. Each
 * handler reads the level number from the preferences at that moment, so the numbers depend on the
 * order in which the bus runs its handlers.
 */
#include "ads/SDKManager.h"

#include "ads/AnalyticsSink.h"
#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "core/Preferences.h"
#include "engine/core/Log.h"

#include <limits>
#include <string>
#include <utility>

namespace Kel::Managers {

void SDKManager::Initialize() {
    if (isInitialized)
        return;
    Events::EventManager* bus = MainManager::Instance()->EventManager();
    ENGINE_REQUIRE(bus, "SDKManager.Initialize: there is no event bus; no analytics records are "
                        "made");
    using Events::Callback;
    bus->Register(EventTypes::LevelStart, Callback::Of<&SDKManager::LogLevelStartEvent>(*this),
                  false);
    bus->Register(EventTypes::LevelFail, Callback::Of<&SDKManager::LogLevelFailEvent>(*this),
                  false);
    bus->Register(EventTypes::LevelSuccess, Callback::Of<&SDKManager::LogLevelCompleteEvent>(*this),
                  false);
    // Set only after the three registrations; from here on a further Initialize returns at once
    // instead of registering them again.
    isInitialized = true;
}

std::int32_t SDKManager::LevelNumber() {
    const int stored = Data::Preferences().GetInt("Level", 0);
    // The stored value counts from zero: 0, also the default when nothing is stored, gives level
    // 1, and 6 gives 7. The largest value is returned unchanged, since adding one would overflow.
    return stored < std::numeric_limits<std::int32_t>::max() ? stored + 1 : stored;
}

void SDKManager::LogLevelStartEvent(const Events::EventArgs* /*args*/) {
    Send({"LevelStart", {{"level_number", LevelNumber()}}});
}

void SDKManager::LogLevelFailEvent(const Events::EventArgs* /*args*/) {
    Send({"LevelFail", {{"level_number", LevelNumber()}, {"result", std::string("lose")}}});
}

void SDKManager::LogLevelCompleteEvent(const Events::EventArgs* /*args*/) {
    // The level flow advances "Level" after this handler (it subscribes later), so the counter
    // still names the level that was won.
    Send({"LevelSuccess", {{"level_number", LevelNumber()}, {"result", std::string("win")}}});
}

void SDKManager::SetSink(std::shared_ptr<AnalyticsSink> records) {
    sink = std::move(records);
}

void SDKManager::Send(const AnalyticsRecord& record) {
    if (sink)
        sink->Write(record);
}

} // namespace Kel::Managers
