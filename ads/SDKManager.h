#pragma once

#include "ads/AnalyticsRecord.h"
#include "core/MonoSingleton.h"

#include <memory>

namespace Kel::Managers {

class AnalyticsSink;

namespace Events {
class EventArgs;
}

/// The analytics records of the game: one for the start, the failure and the win of every
/// level, each with the number of the level played ("level_number", the first level is 1).
/// They go to the sink, if one is set, and otherwise are built and dropped; nothing leaves
/// the player's machine. Held by the main manager as its analytics manager.
class SDKManager : public Utility::MonoSingleton<SDKManager> {
public:
    bool isInitialized = false;

    /// Once per run: follows LevelStart, LevelFail and LevelSuccess, in that order. It runs
    /// before the level flow starts, so its handlers run before a win advances "Level".
    void Initialize();

    /// "level_number": the level being played ("Level" + 1).
    void LogLevelStartEvent(const Events::EventArgs* args);
    /// "level_number" as at its start, "result": "lose".
    void LogLevelFailEvent(const Events::EventArgs* args);
    /// "level_number" of the level won, the same as its start record; "result": "win".
    void LogLevelCompleteEvent(const Events::EventArgs* args);

    /// Where the records go; null drops them.
    void SetSink(std::shared_ptr<AnalyticsSink> records);
    AnalyticsSink* Sink() const { return sink.get(); }

private:
    static std::int32_t LevelNumber();
    void Send(const AnalyticsRecord& record);

    std::shared_ptr<AnalyticsSink> sink;
};

} // namespace Kel::Managers
