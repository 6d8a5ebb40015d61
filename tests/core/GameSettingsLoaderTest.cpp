/*
 * Feeds JSON text to the settings loader and checks either the resulting fields or the message of
 * the exception it throws. Most cases go through one helper that parses a string under a fixed
 * file name, which the expected messages then begin with. Two tests read from disk instead: one
 * loads the game's own file, the other a path that does not exist.
 */
#include "content/GameSettingsLoader.h"

#include <gtest/gtest.h>

namespace CoreTests {
namespace {

using content::DataError;
using content::DataReader;
using Kel::Managers::ControllerType;

// The second argument is only a label for error messages; nothing is read from disk here.
std::shared_ptr<EditorGameSettings> Parse(const std::string& text) {
    return content::LoadGameSettings(DataReader::Parse(text, "game_settings.json"));
}

TEST(GameSettingsLoaderTest, ReadsEveryFieldAndTheControllerTypeByName) {
    const auto settings = Parse(R"({"controllerType": "Swerve", "startFromGameScene": true,
        "ActivateDebugger": true, "failPanelAppearTime": 1.5, "successPanelAppearTime": 0})");
    EXPECT_EQ(settings->controllerType, ControllerType::Swerve);
    EXPECT_TRUE(settings->startFromGameScene);
    EXPECT_TRUE(settings->ActivateDebugger);
    EXPECT_FLOAT_EQ(settings->failPanelAppearTime, 1.5f);
    // Zero is the lowest time accepted, as the message for -2 below gives the range as 0 to 60.
    EXPECT_FLOAT_EQ(settings->successPanelAppearTime, 0);

    // Leaves out both flags, which then default to false. The panel times have no such default: a
    // missing one is an error.
    const auto plain = Parse(R"({"controllerType": "None", "failPanelAppearTime": 1,
        "successPanelAppearTime": 2})");
    EXPECT_EQ(plain->controllerType, ControllerType::None);
    EXPECT_FALSE(plain->startFromGameScene);
    EXPECT_FALSE(plain->ActivateDebugger);
}

TEST(GameSettingsLoaderTest, TheGamesOwnFileLoads) {
    const auto settings = content::LoadGameSettingsFile();
    EXPECT_EQ(settings->controllerType, ControllerType::HoldDown);
    // Checks only the sign, so the times in the file can change without breaking this test as long
    // as they stay above zero.
    EXPECT_GT(settings->failPanelAppearTime, 0);
    EXPECT_GT(settings->successPanelAppearTime, 0);
}

TEST(GameSettingsLoaderTest, BadValuesNameTheFileAndTheField) {
    // The message is a part of the expected text: file, field, then complaint. In the last case
    // the whole document has the wrong shape, so no field is named.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"controllerType": "Joystick", "failPanelAppearTime": 1, "successPanelAppearTime": 1})",
         "game_settings.json: controllerType: expected one of \"None\""},
        {R"({"controllerType": 2, "failPanelAppearTime": 1, "successPanelAppearTime": 1})",
         "game_settings.json: controllerType: expected one of"},
        {R"({"controllerType": "Tap", "successPanelAppearTime": 1})",
         "game_settings.json: failPanelAppearTime: is missing"},
        {R"({"controllerType": "Tap", "failPanelAppearTime": 1, "successPanelAppearTime": -2})",
         "game_settings.json: successPanelAppearTime: expected a number from 0 to 60"},
        {R"({"controllerType": "Tap", "failPanelAppearTime": 1, "successPanelAppearTime": 1,
             "startFromGameScene": "yes"})",
         "game_settings.json: startFromGameScene: expected true or false"},
        {R"([])", "game_settings.json: expected an object"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.text);
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DataError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(GameSettingsLoaderTest, AMissingFileSaysWhichOne) {
    try {
        // No parser label is given here, so the path in the message has to come from the loader
        // itself.
        content::LoadGameSettingsFile("/nonexistent/game_settings.json");
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const DataError& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/game_settings.json"),
                  std::string::npos);
    }
}

} // namespace
} // namespace CoreTests
