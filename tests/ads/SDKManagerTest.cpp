/*
 * These tests start the real managers, put a recording sink into the SDK manager and raise level
 * events through EventRunner. They compare the records that reach the sink with expected ones,
 * above all their level numbers. The number reported is the stored "Level" plus one, and the level
 * flow raises that value on a win, so the order in which the two handle the event matters.
 */
#include "ads/SDKManager.h"

#include "RecordingAnalyticsSink.h"
#include "ads/AnalyticsRecord.h"
#include "core/EventRunner.h"
#include "core/MainManager.h"
#include "core/Preferences.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "tests/core/ManagerScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace Kel::Managers {

// Stands outside the unnamed namespace because GoogleTest looks for it in the namespace of
// AnalyticsRecord.
void PrintTo(const AnalyticsRecord& record, std::ostream* out) {
    *out << record.eventName << " {";
    for (const auto& [key, value] : record.values) {
        *out << " " << key << ": ";
        // A value is a variant, and visit prints whichever type it holds.
        std::visit([out](const auto& held) { *out << held; }, value);
    }
    *out << " }";
}

namespace {

using Events::EventRunner;
using Records = std::vector<AnalyticsRecord>;

AnalyticsRecord Start(int level) {
    return {"LevelStart", {{"level_number", level}}};
}
AnalyticsRecord Fail(int level) {
    return {"LevelFail", {{"level_number", level}, {"result", std::string("lose")}}};
}
AnalyticsRecord Win(int level) {
    return {"LevelSuccess", {{"level_number", level}, {"result", std::string("win")}}};
}

/// The real start-up order (with the level flow, which advances "Level" on a win) and a sink
/// that keeps what it gets.
class SDKManagerTest : public ::testing::Test {
protected:
    // The sink goes in only after the managers have loaded and run three frames, so nothing from
    // the start-up is among the records.
    void SetUp() override {
        main = managers.Load();
        managers.Run(3);
        ASSERT_NE(main->SdkManager(), nullptr);
        main->SdkManager()->SetSink(sink);
    }

    // Declared first and so destroyed last: it also catches what the runtime and the managers log
    // while they are taken down.
    engine::LogCapture log; // the level flow complains of the play order the test has not made
    engine::Runtime runtime;
    CoreTests::ManagerScene managers{runtime};
    MainManager* main = nullptr;
    // Shared with the SDK manager; the fixture keeps its own pointer to read the records.
    std::shared_ptr<Testing::RecordingAnalyticsSink> sink =
        std::make_shared<Testing::RecordingAnalyticsSink>();
};

// "Level" starts at 0, so the first start reports 1. The win stores 1, yet its own record must
// still say 1 and not 2. A failure stores nothing new, so level 2 is started twice under the same
// number.
TEST_F(SDKManagerTest, AWonLevelReportsTheNumberOfItsStartAndTheNextLevelCountsOn) {
    EventRunner::LevelStart();
    EventRunner::LevelSuccess();
    EXPECT_EQ(Data::Preferences().GetInt("Level"), 1) << "the level flow moved on";
    EventRunner::LevelStart();
    EventRunner::LevelFail();
    EventRunner::LevelStart();
    EventRunner::LevelSuccess();
    EXPECT_EQ(sink->records, (Records{Start(1), Win(1), Start(2), Fail(2), Start(2), Win(2)}));
}

TEST_F(SDKManagerTest, TheNumbersFollowTheStoredLevel) {
    // 41 stored means level 42 is being played.
    Data::Preferences().SetInt("Level", 41);
    EventRunner::LevelStart();
    EventRunner::LevelFail();
    EXPECT_EQ(sink->records, (Records{Start(42), Fail(42)}));
}

// A second subscription would show as two records for a single LevelStart.
TEST_F(SDKManagerTest, ASecondInitializeSubscribesNothingMore) {
    SDKManager& analytics = *main->SdkManager();
    EXPECT_TRUE(analytics.isInitialized);
    analytics.Initialize();
    EventRunner::LevelStart();
    EXPECT_EQ(sink->records.size(), 1u);
}

} // namespace
} // namespace Kel::Managers
