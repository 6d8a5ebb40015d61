/*
 * Reads the game settings file into a new settings object. The two file overloads just find and
 * open the file and end in the DataReader overload, which holds the rules for the values.
 */
#include "content/GameSettingsLoader.h"

namespace content {

namespace {

// Panels wait for at most this long after a level ends.
constexpr float LongestPanelDelay = 60.0f;

} // namespace

std::shared_ptr<EditorGameSettings> LoadGameSettings(const DataReader& data) {
    // Choice gives the position of the name in the list, which is cast to the enum: "HoldDown" is
    // at 2 and becomes the value 2. A new controller type must therefore take the same place in
    // both.
    auto settings = std::make_shared<EditorGameSettings>();
    // By name, in the order of the members' values.
    settings->controllerType =
        static_cast<Kel::Managers::ControllerType>(data["controllerType"].Choice(
            {"None", "Tap", "HoldDown", "Swipe", "Swerve", "HorizontalSwerve"}));
    // The two flags may be left out and then keep the defaults of EditorGameSettings; the delays
    // below are required.
    if (auto flag = data.Optional("startFromGameScene"))
        settings->startFromGameScene = flag->Bool();
    if (auto flag = data.Optional("ActivateDebugger"))
        settings->ActivateDebugger = flag->Bool();
    settings->failPanelAppearTime = data["failPanelAppearTime"].Float(0, LongestPanelDelay);
    settings->successPanelAppearTime = data["successPanelAppearTime"].Float(0, LongestPanelDelay);
    return settings;
}

std::shared_ptr<EditorGameSettings> LoadGameSettingsFile(const std::filesystem::path& file) {
    return LoadGameSettings(DataReader::Load(file));
}

std::shared_ptr<EditorGameSettings> LoadGameSettingsFile() {
    return LoadGameSettingsFile(std::filesystem::path(BOWLINE_ASSET_DIR) / "game_settings.json");
}

} // namespace content
