/*
 * Tests the joystick and the swerve input, two controllers that turn finger movement into hold
 * events carrying an axis. A test builds a controller on a full-screen area, sets its options,
 * switches it on through the input manager and then pushes touches frame by frame. The journal
 * keeps the axis of the start, drag and finish events, while the controllers' own state is read
 * directly. Touches count from the top left, but the controllers work with y pointing up, so many
 * expected numbers are flipped.
 */
#include "input/InputManager.h"
#include "input/Joystick.h"
#include "input/SwerveInput.h"

#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/Vector3Args.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "services/MainManagerHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kel::InputSystem {
namespace {

using engine::PointerPhase;
using engine::Vector2;
namespace Events = Managers::Events;

/// The hold events with the axis each carried.
struct HoldJournal {
    struct Entry {
        std::string event;
        float x = 0;
        float y = 0;
    };
    void Write(const char* event, const Events::EventArgs* args) {
        // The cast gives null for null arguments as well as for another argument type. Both are
        // written down as -99, which no expected axis equals, so a missing axis cannot pass for a
        // zero one.
        const auto* axis = dynamic_cast<const Events::Vector3Args*>(args);
        entries.push_back({event, axis ? axis->x : -99.0f, axis ? axis->y : -99.0f});
    }
    void Start(const Events::EventArgs* args) { Write("Start", args); }
    void Drag(const Events::EventArgs* args) { Write("Drag", args); }
    void Finish(const Events::EventArgs* args) { Write("Finish", args); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Entry& entry : entries)
            names.push_back(entry.event);
        return names;
    }
    std::vector<Entry> entries;
};

// A 1080×1920 canvas on a 1080×1920 screen: canvas units are pixels.
class TouchControllersTest : public ::testing::Test {
protected:
    TouchControllersTest() {
        engine::Screen::SetSize(1080, 1920);
        Events::EventManager& bus = harness.Bus();
        bus.Register(EventTypes::OnHoldStart, Events::Callback::Of<&HoldJournal::Start>(journal));
        bus.Register(EventTypes::OnHoldFinish, Events::Callback::Of<&HoldJournal::Finish>(journal));
        // Drags have their own registration call on the bus, unlike the start and the finish,
        // which go by event type.
        bus.RegisterOnStationary(Events::Callback::Of<&HoldJournal::Drag>(journal));
        canvas = engine::CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    // The screen size is the whole program's: later tests expect the default.
    ~TouchControllersTest() override {
        engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
    }

    /// A full-screen input area with the controller on it.
    template <class Control>
    Control* Area() {
        engine::SceneObject* area = engine::CreateObject("Area", &canvas->GetTransform());
        auto* rect = area->AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with no extra size stretch the area over its parent, here
        // 1080 by 1920.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        area->AddComponent<engine::Image>();
        return area->AddComponent<Control>();
    }
    // The knob is a child of the base, so its anchored position is its offset from the base. Both
    // references are filled in before the joystick is switched on.
    Joystick* MakeJoystick() {
        Joystick* joystick = Area<Joystick>();
        engine::SceneObject* base = engine::CreateObject("Base", &joystick->Owner().GetTransform());
        base->AddComponent<engine::RectTransform>();
        joystick->background = base->AddComponent<engine::CanvasGroup>();
        engine::SceneObject* knob = engine::CreateObject("Knob", &base->GetTransform());
        joystick->handler = knob->AddComponent<engine::RectTransform>();
        return joystick;
    }
    /// Switches the controller on the way the input manager does at start-up.
    void SwitchOn(InputControl* control) {
        auto* manager = engine::CreateObject("Input")->AddComponent<Managers::InputManager>();
        // Must be set before Initialize, which logs an error when it finds no controller.
        manager->controlSystem = control;
        manager->Initialize();
    }
    /// Window pixels, origin top left.
    void Touch(PointerPhase phase, Vector2 at, int finger = 0) {
        harness.runtime.Pointer().Push({phase, at, finger});
        harness.Step();
    }

    Testing::MainManagerHarness harness;
    HoldJournal journal;
    engine::SceneObject* canvas = nullptr;
};

TEST_F(TouchControllersTest, AJoystickDraggedBeyondItsRangeStopsTheKnobThere) {
    for (bool moveable : {false, true}) {
        // Both rounds share one journal, so the events of the first have to go before the second
        // is compared.
        journal.entries.clear();
        Joystick* joystick = MakeJoystick();
        joystick->moveable = moveable;
        SwitchOn(joystick);
        EXPECT_EQ(joystick->RectSize(), (Vector2{1080, 1920}));

        // The y axis flips: 1920 - 1000 = 920. The base position is measured from the middle of
        // the area, which gives (300 - 540, 920 - 960) = (-240, -40).
        Touch(PointerPhase::Down, {300, 1000}); // canvas (300, 920)
        EXPECT_EQ(joystick->StartPoint(), (Vector2{300, 920}));
        EXPECT_EQ(joystick->BackgroundPosition(), (Vector2{300 - 540, 920 - 960}));
        // The finger goes 150 to the right but the knob stops at 75, which is an axis of 1. A
        // moveable base follows by the remaining 75, so its start point goes from 300 to 375,
        // while a fixed one stays at 300.
        Touch(PointerPhase::Move, {450, 1000});
        EXPECT_EQ(joystick->handler->AnchoredPosition(), (Vector2{75, 0}));
        EXPECT_EQ(joystick->InputData(), (Vector2{1, 0}));
        EXPECT_EQ(joystick->StartPoint().x, moveable ? 375.0f : 300.0f) << moveable;
        Touch(PointerPhase::Up, {450, 1000});
        EXPECT_EQ(joystick->InputData(), (Vector2{0, 0}));

        ASSERT_EQ(journal.Names(), (std::vector<std::string>{"Start", "Drag", "Finish"}));
        EXPECT_FLOAT_EQ(journal.entries[1].x, 1.0f);
        EXPECT_FLOAT_EQ(journal.entries[1].y, 0.0f);
        // The joystick of this round still covers the screen in the next one. Left on, it could
        // add its own events to the journal.
        joystick->SetInput(false);
    }
}

TEST_F(TouchControllersTest, AJoystickAxisPointsUpWhenTheFingerMovesUp) {
    Joystick* joystick = MakeJoystick();
    SwitchOn(joystick);
    Touch(PointerPhase::Down, {500, 1000});
    // The window y falls by 30, which is upwards: 30 of the 75 range gives +0.4.
    Touch(PointerPhase::Move, {500, 970});
    EXPECT_EQ(joystick->InputData(), (Vector2{0, 0.4f}));
}

TEST_F(TouchControllersTest, AHiddenJoystickStillRaisesTheHoldEvents) {
    Joystick* joystick = MakeJoystick();
    joystick->showGraphics = false;
    SwitchOn(joystick);
    // Alpha is 0 as soon as the joystick is switched on, and the touch below must not raise it,
    // though the hold events still come.
    EXPECT_FLOAT_EQ(joystick->background->Alpha(), 0.0f);
    Touch(PointerPhase::Down, {100, 100});
    Touch(PointerPhase::Up, {100, 100});
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"Start", "Finish"}));
    EXPECT_FLOAT_EQ(joystick->background->Alpha(), 0.0f);
}

TEST_F(TouchControllersTest, AnAnimatedJoystickGrowsInRealTimeAndShrinksAgain) {
    Joystick* joystick = MakeJoystick();
    joystick->animated = true;
    joystick->showDuration = 0.5f;
    SwitchOn(joystick);
    engine::Transform& base = joystick->background->Owner().GetTransform();
    EXPECT_EQ(base.LocalScale(), (engine::Vector3{0, 0, 0}));
    // At time scale 0 an animation on game time would stand still, so the growth checked below has
    // to run on real time.
    harness.runtime.GetTime().SetTimeScale(0); // a paused game still shows its stick
    Touch(PointerPhase::Down, {100, 100});
    // 30 frames of 0.05 s make 1.5 s, three times the show duration, so the animation is over when
    // the scale is checked.
    for (int i = 0; i < 30; ++i)
        harness.Step(0.05f);
    EXPECT_EQ(base.LocalScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(joystick->background->Alpha(), 1.0f);
    Touch(PointerPhase::Up, {100, 100});
    for (int i = 0; i < 30; ++i)
        harness.Step(0.05f);
    EXPECT_EQ(base.LocalScale(), (engine::Vector3{0, 0, 0}));
}

TEST_F(TouchControllersTest, ASwerveDragGivesTheMoveInScreenWidths) {
    SwerveInput* swerve = Area<SwerveInput>();
    // A sensitivity of 1 leaves the axis as the plain share of the screen width.
    swerve->sensitivity = 1;
    SwitchOn(swerve);
    Touch(PointerPhase::Down, {100, 500});
    Touch(PointerPhase::Move, {370, 500}); // a quarter of 1080
    // 500 - 392 = 108 pixels, and 108 / 1080 = 0.1: the vertical move is divided by the width as
    // well. The height would give about 0.056.
    Touch(PointerPhase::Move, {370, 392}); // a tenth of the width upwards
    Touch(PointerPhase::Up, {370, 392});
    ASSERT_EQ(journal.Names(), (std::vector<std::string>{"Start", "Drag", "Drag", "Finish"}));
    EXPECT_FLOAT_EQ(journal.entries[1].x, 0.25f);
    EXPECT_FLOAT_EQ(journal.entries[1].y, 0.0f);
    // A drag carries the move since the previous event, not since the press, so the earlier 0.25
    // does not come back here.
    EXPECT_FLOAT_EQ(journal.entries[2].x, 0.0f);
    EXPECT_FLOAT_EQ(journal.entries[2].y, 0.1f);
    EXPECT_FLOAT_EQ(journal.entries[3].x, 0.0f);
}

TEST_F(TouchControllersTest, ControllersHearNothingTheButtonsTookNorWhileSwitchedOff) {
    SwerveInput* swerve = Area<SwerveInput>();
    engine::SceneObject* button = engine::CreateObject("Button", &canvas->GetTransform());
    auto* rect = button->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({200, 200});
    button->AddComponent<engine::Image>();

    // The area and its controller exist already, but until SwitchOn runs this press must leave no
    // entry.
    Touch(PointerPhase::Down, {500, 500}); // not switched on yet
    Touch(PointerPhase::Up, {500, 500});
    SwitchOn(swerve);
    // The button and the full-screen area both cover (50, 50), and the button takes the press, so
    // the swerve input hears nothing.
    Touch(PointerPhase::Down, {50, 50}); // on the button
    Touch(PointerPhase::Up, {50, 50});
    EXPECT_TRUE(journal.entries.empty());
    Touch(PointerPhase::Down, {500, 500});
    // Switched off in the middle of a hold: the release that follows is not heard, so the journal
    // ends with Start and has no Finish.
    swerve->SetInput(false);
    Touch(PointerPhase::Up, {500, 500});
    EXPECT_EQ(journal.Names(), std::vector<std::string>{"Start"});
}

TEST_F(TouchControllersTest, AnInputManagerWithoutAControllerSaysSo) {
    // Created before Initialize so that the error it logs is captured.
    engine::LogCapture log;
    engine::CreateObject("Input")->AddComponent<Managers::InputManager>()->Initialize();
    EXPECT_TRUE(log.Contains("no input control", engine::LogLevel::Error));
}

} // namespace
} // namespace Kel::InputSystem
