/*
 * Puts SDL events into the real queue and lets GameLoop::RunFrame carry them through translation
 * to the runtime's pointer input, where the UI button is offered them before a recording receiver.
 * What each side got shows in the click counter and in the recorded events. Later tests use the
 * same queue for quitting, for Escape with a save still open, and for a change of window size.
 * Pushed events do nothing until the next RunFrame, so the checks come after it.
 */
#include "WindowFixture.h"

#include "app/PointerTranslator.h"
#include "engine/input/PointerInput.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace app {
namespace {

using engine::PointerPhase;
using engine::Vector2;

/// Stands in for the game's hold input: after the UI, it takes whatever the UI leaves.
class GameInput : public engine::PointerReceiver {
public:
    // Returning true claims the event. The copy lets a test check phase, position and pointer id
    // after the frame is over.
    bool ReceivePointer(const engine::PointerEvent& event) override {
        events.push_back(event);
        return true;
    }
    std::vector<engine::PointerEvent> events;
};

/// A button of 100×60 pixels centred at (180, 320) on a canvas of the window's size, and the
/// game's input behind the UI; events go in through SDL's queue and one loop iteration.
class WindowInputTest : public testing::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip or a failed ASSERT in the base SetUp returns only from that function, so it has
        // to be asked about here before the window is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Opening the window queues events of its own; dropping them leaves the first RunFrame
        // with just what the test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine::SceneObject* canvasObject = engine::CreateObject("canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        // With the reference resolution equal to the window, one canvas unit is one pixel, and the
        // button covers x 130 to 230 and y 290 to 350.
        canvasObject->AddComponent<engine::Canvas>()->SetReferenceResolution(
            {static_cast<float>(Width), static_cast<float>(Height)});
        engine::SceneObject* object = engine::CreateObject("play", &canvasObject->GetTransform());
        auto* layout = object->AddComponent<engine::RectTransform>();
        layout->SetSizeDelta({100, 60});
        object->AddComponent<engine::Image>();
        object->AddComponent<engine::Button>()->OnClick().Add([this] { ++clicks; });
        runtime.Pointer().AddReceiver(&game, 10);
    }
    void TearDown() override {
        // The receiver is a member of this class and is destroyed before the base's runtime, so
        // the runtime must let go of it first. This also runs after a skipped SetUp, when it was
        // not added.
        runtime.Pointer().RemoveReceiver(&game);
        WindowFixture::TearDown();
    }

    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = window->Id();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a
        // negative number on error. A failed ASSERT leaves only this helper; the calling test goes
        // on.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void PushFinger(Uint32 type, SDL_FingerID finger, Vector2 pixels) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        // SDL gives finger positions as fractions of the window, so pixel (180, 320) is sent as
        // (0.5, 0.5).
        event.tfinger.x = pixels.x / Width;
        event.tfinger.y = pixels.y / Height;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    GameInput game;
    int clicks = 0;
};

TEST_F(WindowInputTest, MouseClickOnTheButtonReachesItAndNotTheGame) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 180, 320);
    // Released two pixels from the press but still over the button, and within the same frame as
    // the press.
    PushMouse(SDL_MOUSEBUTTONUP, 182, 322);
    ASSERT_TRUE(loop->RunFrame());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(game.events.empty()) << "the UI keeps the press it took, and its release";

    // Here press and release fall in different frames, so the button has to remember the press in
    // between.
    PushMouse(SDL_MOUSEBUTTONDOWN, 180, 320);
    ASSERT_TRUE(loop->RunFrame());
    EXPECT_EQ(clicks, 1) << "a press alone is no click";
    PushMouse(SDL_MOUSEBUTTONUP, 180, 320);
    ASSERT_TRUE(loop->RunFrame());
    EXPECT_EQ(clicks, 2);
}

TEST_F(WindowInputTest, PressOnEmptyScreenIsLeftForTheGame) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 40, 600);
    ASSERT_TRUE(loop->RunFrame());
    EXPECT_TRUE(runtime.Pointer().IsPressed());
    PushMouse(SDL_MOUSEBUTTONUP, 40, 600);
    ASSERT_TRUE(loop->RunFrame());
    EXPECT_EQ(clicks, 0);
    ASSERT_EQ(game.events.size(), 2u);
    EXPECT_EQ(game.events[0].phase, PointerPhase::Down);
    EXPECT_EQ(game.events[0].position, (Vector2{40, 600}));
    EXPECT_EQ(game.events[0].pointerId, PointerTranslator::MousePointerId);
    EXPECT_EQ(game.events[1].phase, PointerPhase::Up);
    EXPECT_FALSE(runtime.Pointer().IsPressed());
}

TEST_F(WindowInputTest, FingersReachTheSameWidgetsAsTheMouse) {
    PushFinger(SDL_FINGERDOWN, 3, {180, 320});
    PushFinger(SDL_FINGERUP, 3, {180, 320});
    // A second finger lands on empty screen while the first is on the button.
    PushFinger(SDL_FINGERDOWN, 4, {300, 100});
    ASSERT_TRUE(loop->RunFrame());
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(game.events.size(), 1u);
    EXPECT_EQ(game.events[0].phase, PointerPhase::Down);
    EXPECT_EQ(game.events[0].pointerId, PointerTranslator::FingerPointerId(4));
    // The position went through a division by the window size and back, so it is compared with a
    // tolerance rather than exactly.
    EXPECT_TRUE(Vector2::ApproxEqual(game.events[0].position, {300, 100}, 0.01f));
}

TEST_F(WindowInputTest, QuitEndsTheLoopWithoutRunningTheFrame) {
    ASSERT_TRUE(loop->RunFrame());
    // Counted after one ordinary frame; the iteration that meets the quit event must leave the
    // number as it is.
    const auto frames = runtime.GetTime().FrameCount();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(loop->RunFrame());
    EXPECT_TRUE(loop->QuitRequested());
    EXPECT_EQ(runtime.GetTime().FrameCount(), frames);
}

// Escape quits as the close button does, and what the game saved is on disk by then: a copy
// of the save taken while the game still holds it open reads the value back.
TEST_F(WindowInputTest, EscapeEndsTheLoopWithTheSaveAlreadyCommitted) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bowline-escape-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // The folder was just removed and nothing here creates "game", so Open has to make the missing
    // directory itself.
    auto opened = engine::SqlitePreferenceStore::Open(folder / "game" / "prefs.db");
    ASSERT_TRUE(opened) << opened.error;
    runtime.SetPreferences(std::move(opened.store));
    ASSERT_TRUE(loop->RunFrame());
    // Set after the last ordinary frame, so no further full frame comes between the change and
    // Escape to save it.
    runtime.Preferences().SetInt("Currency0", 1234);

    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    escape.key.windowID = window->Id();
    ASSERT_EQ(SDL_PushEvent(&escape), 1);
    EXPECT_FALSE(loop->RunFrame());
    EXPECT_TRUE(loop->QuitRequested());

    std::filesystem::create_directories(folder / "copy");
    // In write-ahead mode SQLite keeps fresh commits in the -wal file until a checkpoint moves
    // them into the database. Copying prefs.db alone could miss the value. The log may also be
    // absent, hence the check.
    for (const char* part : {"prefs.db", "prefs.db-wal"})
        if (std::filesystem::exists(folder / "game" / part))
            std::filesystem::copy_file(folder / "game" / part, folder / "copy" / part);
    {
        // The inner block ends the copy's life before its folder is removed.
        auto copy = engine::SqlitePreferenceStore::Open(folder / "copy" / "prefs.db");
        ASSERT_TRUE(copy) << copy.error;
        EXPECT_EQ(copy.store->GetInt("Currency0"), 1234);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(WindowInputTest, ResizingTheWindowResizesTheScreenAndThePicture) {
    // This is only a request to the window system. The wait is capped at 50 frames, so a window
    // that keeps its size fails the checks below instead of hanging the test.
    SDL_SetWindowSize(window->Handle(), 300, 500);
    // The window system answers with a resize event; the loop hands it to the screen.
    for (int i = 0; i < 50 && engine::Screen::Width() != 300; ++i)
        ASSERT_TRUE(loop->RunFrame());
    EXPECT_EQ(engine::Screen::Width(), 300);
    EXPECT_EQ(engine::Screen::Height(), 500);
    const FrameImage image = loop->Capture();
    EXPECT_EQ(image.width, 300);
    EXPECT_EQ(image.height, 500);
}

} // namespace
} // namespace app
