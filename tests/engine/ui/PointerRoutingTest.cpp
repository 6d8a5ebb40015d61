/*
 * Checks which widget receives a pointer, what it is told, and which events are left for the game.
 * A test queues events with Push or Tap, lets Frame deliver them, then reads click counters, a
 * handler's log, or the events that reached the game. The recurring rule is that a press belongs
 * to whoever took it, UI or game, until that pointer is released, wherever the release happens.
 * Later tests change the screen, the canvas or the widget itself between or during presses, and
 * the last one checks the drawing order.
 */
#include "UiFixture.h"

#include "engine/scene/detail/Lifecycle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::UiFixture;

/// Writes every pointer call it gets, with the pixel it came at.
class PointerLog : public Component, public PointerHandler {
public:
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }

    // Both lists grow together in Note, so the same index names the same call in each; the text is
    // for comparing order, the event for its other fields.
    std::vector<std::string> calls;
    std::vector<PointerEventData> events;

private:
    void Note(const char* what, const PointerEventData& e) {
        std::ostringstream line;
        // Whole pixels print without decimals, which is why the tests can expect text such as
        // "down 150,410".
        line << what << " " << e.position.x << "," << e.position.y;
        calls.push_back(line.str());
        events.push_back(e);
    }
};

using Calls = std::vector<std::string>;

class PointerRoutingTest : public UiFixture {
protected:
    /// A button that counts its clicks.
    Button* CountingButton(const std::string& name, SceneObject* parent, Rect rect, int& clicks) {
        SceneObject* object = Panel(name, parent, rect);
        auto* button = object->AddComponent<Button>();
        // The counter is captured by reference, so it must live as long as the button can still be
        // clicked.
        button->OnClick().Add([&clicks] { ++clicks; });
        return button;
    }
    // The game's events add up over a whole test, so a later expectation includes the earlier
    // presses.
    std::size_t GameEvents(PointerPhase phase) const {
        std::size_t count = 0;
        for (const PointerEvent& event : game.events)
            count += event.phase == phase ? 1 : 0;
        return count;
    }
};

// Canvas units are two per pixel: the rect (100, 1000, 400, 200) spans pixels x 50..250,
// y 360..460 from the top.

TEST_F(PointerRoutingTest, ButtonCountsEveryClickAndIsPressedWhileHeld) {
    int clicks = 0;
    Button* button = CountingButton("play", canvasObject, {100, 1000, 400, 200}, clicks);
    const Vector2 at = CentreOf(&button->Owner());
    // Canvas y grows upwards and pixel y downwards: the centre at canvas (300, 1100) becomes 300 /
    // 2 = 150 and (1920 - 1100) / 2 = 410.
    EXPECT_EQ(at, (Vector2{150, 410}));

    Push(PointerPhase::Down, at);
    Frame();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(clicks, 0) << "a press alone is no click";
    Push(PointerPhase::Up, at);
    Frame();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks, 1);

    Tap(at);
    // Press and release within one frame still make a click.
    Push(PointerPhase::Down, at);
    Push(PointerPhase::Up, at);
    Frame();
    // One click from the separate press and release, one from the tap, and one from the pair
    // within a single frame.
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(game.events.empty()) << "the game never saw the presses the UI took";
}

TEST_F(PointerRoutingTest, TheLaterSiblingIsOnTop) {
    int under = 0, over = 0;
    CountingButton("under", canvasObject, {100, 1000, 400, 200}, under);
    Button* top = CountingButton("over", canvasObject, {300, 1000, 400, 200}, over);
    const Vector2 overlap{200, 410}; // canvas x 400, inside both

    Tap(overlap);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // Moves the upper button to the front of the sibling list, which puts it underneath without
    // changing either rectangle.
    top->GetTransform().SetAsFirstSibling();
    Tap(overlap);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
    Tap({100, 410}); // only the lower one is there
    EXPECT_EQ(under, 2);
}

TEST_F(PointerRoutingTest, TheCanvasWithTheHigherSortOrderIsOnTopWhicheverWentLiveFirst) {
    for (const bool higherFirst : {false, true}) {
        SCOPED_TRACE(higherFirst ? "higher canvas made first" : "higher canvas made second");
        SceneObject* otherObject = CreateObject("popup canvas");
        // Made inactive so that the test chooses when this canvas goes live.
        otherObject->SetActive(false);
        auto* other = otherObject->AddComponent<Canvas>();
        other->SetSortOrder(5);
        if (higherFirst) {
            otherObject->SetActive(true);
            // Switching the fixture's canvas off and on makes it go live after the popup canvas,
            // the reverse of the other round.
            canvasObject->SetActive(false);
            canvasObject->SetActive(true);
        }
        int below = 0, popup = 0;
        Button* belowButton = CountingButton("below", canvasObject, {100, 1000, 400, 200}, below);
        CountingButton("popup", otherObject, {100, 1000, 400, 200}, popup);
        otherObject->SetActive(true);

        Tap({150, 410});
        EXPECT_EQ(popup, 1);
        EXPECT_EQ(below, 0);
        // The fixture's canvas lies between the two orders, so going from 5 to -1 hands the same
        // spot to the button below.
        other->SetSortOrder(-1);
        Tap({150, 410});
        EXPECT_EQ(popup, 1);
        EXPECT_EQ(below, 1);

        // The fixture's canvas lasts for both rounds, so its button has to go too; otherwise it
        // would stay there with a reference to a counter that has gone out of scope.
        DestroyNow(otherObject);
        DestroyNow(&belowButton->Owner());
    }
}

TEST_F(PointerRoutingTest, PressesOnEmptyScreenReachTheGameWithTheirRelease) {
    int clicks = 0;
    CountingButton("restart", canvasObject, {100, 1000, 400, 200}, clicks);
    Push(PointerPhase::Down, {400, 800});
    Push(PointerPhase::Move, {420, 700});
    Frame();
    EXPECT_EQ(GameEvents(PointerPhase::Down), 1u);
    EXPECT_EQ(GameEvents(PointerPhase::Move), 1u);
    // Released over the button: the hold still ends in the game, and the button is not hit.
    Push(PointerPhase::Up, {150, 410});
    Frame();
    EXPECT_EQ(GameEvents(PointerPhase::Up), 1u);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRoutingTest, GraphicsThatAreNoRaycastTargetLetThePointerThrough) {
    // Both graphics cover the whole canvas, so the tap in the middle would be taken if either of
    // them still counted as a target.
    SceneObject* hint = Panel("tutorial hint", canvasObject, {0, 0, 1080, 1920});
    hint->GetComponent<Image>()->SetRaycastTarget(false);
    auto* label = Box("level", canvasObject, {0, 0, 1080, 1920})->AddComponent<Text>();
    label->SetRaycastTarget(false);
    Tap({270, 480});
    EXPECT_EQ(GameEvents(PointerPhase::Down), 1u);
    EXPECT_EQ(GameEvents(PointerPhase::Up), 1u);
}

TEST_F(PointerRoutingTest, ThePressedWidgetGetsDragsAndTheReleaseWhereverTheyHappen) {
    auto* log = Panel("knob", canvasObject, {100, 1000, 400, 200})->AddComponent<PointerLog>();
    Push(PointerPhase::Down, {150, 410}, 3);
    Frame();
    Push(PointerPhase::Move, {300, 600}, 3);
    Push(PointerPhase::Move, {310, 650}, 3);
    Push(PointerPhase::Up, {500, 900}, 3);
    Frame();

    // Two moves in one frame stay two drags, in order. The release is far outside the knob, so no
    // click follows it.
    EXPECT_EQ(log->calls, (Calls{"down 150,410", "drag 300,600", "drag 310,650", "up 500,900"}));
    // The delta runs from the previous move, (310 - 300, 650 - 600), not from the press.
    EXPECT_EQ(log->events[2].delta, (Vector2{10, 50}));
    EXPECT_EQ(log->events[3].pressPosition, (Vector2{150, 410}));
    EXPECT_EQ(log->events[3].pointerId, 3);
    EXPECT_TRUE(game.events.empty()) << "moves and the release of a press the UI took stay in it";
}

TEST_F(PointerRoutingTest, AClickNeedsTheReleaseOverTheWidgetThatWasPressed) {
    auto* left = Panel("left", canvasObject, {100, 1000, 400, 200})->AddComponent<PointerLog>();
    auto* right = Panel("right", canvasObject, {600, 1000, 400, 200})->AddComponent<PointerLog>();
    Push(PointerPhase::Down, {150, 410});
    Frame();
    Push(PointerPhase::Up, {400, 410}); // over the right one
    Frame();
    // The release goes to the pressed widget even though it happens over the other one, which
    // hears nothing at all.
    EXPECT_EQ(left->calls, (Calls{"down 150,410", "up 400,410"}));
    EXPECT_TRUE(right->calls.empty());

    // Leaving and coming back before the release still clicks.
    Push(PointerPhase::Down, {150, 410});
    Push(PointerPhase::Move, {400, 410});
    Push(PointerPhase::Move, {160, 420});
    Push(PointerPhase::Up, {160, 420});
    Frame();
    // Only the place of the release decides, and the click is the last call, after the up.
    EXPECT_EQ(left->calls.back(), "click 160,420");
    EXPECT_TRUE(right->calls.empty());
}

TEST_F(PointerRoutingTest, AGraphicWithoutAHandlerPassesThePointerToItsNearestAncestorWithOne) {
    int clicks = 0;
    Button* button = CountingButton("shop", canvasObject, {100, 1000, 400, 200}, clicks);
    SceneObject* label = Box("price", &button->Owner(), {0, 0, 400, 200});
    label->AddComponent<Text>()->SetString("<b>25</b>");
    SceneObject* icon = Box("coin", label, {0, 0, 100, 100});
    icon->AddComponent<Image>();
    // Pixel (60, 450) is 20 units in from the button's lower left corner, inside the icon. This
    // makes sure the tap below really starts two levels under the button.
    ASSERT_EQ(canvas->Raycast({60, 450}), icon->GetComponent<Image>());

    Tap({60, 450});
    // This one lands on the label to the right of the icon.
    Tap({200, 410});
    EXPECT_EQ(clicks, 2);
}

struct GroupCase {
    bool interactable;
    bool blocksRaycasts;
    int overClicks;
    int underClicks;
};

// Two buttons share one rectangle and the group sits above the upper one only. Blocking decides
// who is hit and comes first: without it the lower button gets the click whatever interactable
// says. With blocking but no interaction the press is swallowed and neither button counts it.
TEST_F(PointerRoutingTest, AGroupDecidesWhetherItsWidgetsBlockAndWhetherTheyReact) {
    const GroupCase cases[] = {
        {true, true, 1, 0},
        {false, true, 0, 0}, // blocks, does not click
        {true, false, 0, 1}, // the pointer goes through to what is below
        {false, false, 0, 1},
    };
    int under = 0, over = 0;
    CountingButton("under", canvasObject, {100, 1000, 400, 200}, under);
    // The panel is a plain box without a graphic, so it cannot take the pointer itself.
    SceneObject* panel = Box("win panel", canvasObject, {0, 0, 1080, 1920});
    auto* group = panel->AddComponent<CanvasGroup>();
    Button* overButton = CountingButton("next", panel, {100, 1000, 400, 200}, over);
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "interactable " << c.interactable << ", blocks " << c.blocksRaycasts);
        group->SetInteractable(c.interactable);
        group->SetBlocksRaycasts(c.blocksRaycasts);
        // The buttons stay for all four cases, so the counters start again each time.
        under = over = 0;
        Push(PointerPhase::Down, {150, 410});
        Frame();
        EXPECT_EQ(overButton->IsPressed(), c.interactable && c.blocksRaycasts);
        Push(PointerPhase::Up, {150, 410});
        Frame();
        EXPECT_EQ(over, c.overClicks);
        EXPECT_EQ(under, c.underClicks);
    }
    // In every case one of the two buttons took the press, including the one that did not react,
    // so nothing was left for the game.
    EXPECT_TRUE(game.events.empty());
}

TEST_F(PointerRoutingTest, ANonInteractableButtonBlocksButNeitherPressesNorClicks) {
    int clicks = 0;
    Button* button = CountingButton("locked skin", canvasObject, {100, 1000, 400, 200}, clicks);
    button->SetInteractable(false);
    Push(PointerPhase::Down, {150, 410});
    Frame();
    EXPECT_FALSE(button->IsPressed());
    Push(PointerPhase::Up, {150, 410});
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(game.events.empty());
    button->SetInteractable(true);
    Tap({150, 410});
    EXPECT_EQ(clicks, 1);
}

// Presses are kept per pointer id, so the second press does not end the first and the releases may
// come in any order, here all within one frame. With a shared id the second press would end the
// first instead.
TEST_F(PointerRoutingTest, TwoFingersPressTwoButtonsAtOnce) {
    int left = 0, right = 0;
    CountingButton("left", canvasObject, {100, 1000, 400, 200}, left);
    CountingButton("right", canvasObject, {600, 1000, 400, 200}, right);
    Push(PointerPhase::Down, {150, 410}, 1);
    Push(PointerPhase::Down, {400, 410}, 2);
    Push(PointerPhase::Up, {400, 410}, 2);
    Push(PointerPhase::Up, {150, 410}, 1);
    Frame();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
}

TEST_F(PointerRoutingTest, WidgetsAreHitWhereTheyAreDrawnAfterTheScreenChanges) {
    int clicks = 0;
    CountingButton("settings", canvasObject, {100, 1000, 400, 200}, clicks);
    // The button now spans pixels x 100..500 and y 720..920 from the top, so its old centre is
    // empty screen and the new one is (300, 820).
    Screen::SetSize(1080, 1920); // one pixel per unit now
    Tap({150, 410});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(GameEvents(PointerPhase::Down), 1u);
    Tap({300, 820});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, AnInactiveCanvasTakesNothing) {
    int clicks = 0;
    CountingButton("pause", canvasObject, {100, 1000, 400, 200}, clicks);
    canvas->SetEnabled(false);
    Tap({150, 410});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(GameEvents(PointerPhase::Down), 1u);
    canvas->SetEnabled(true);
    Tap({150, 410});
    EXPECT_EQ(clicks, 1);
    // Still one: this is the press from while the canvas was off, and the second tap was taken by
    // the button.
    EXPECT_EQ(GameEvents(PointerPhase::Down), 1u);
}

TEST_F(PointerRoutingTest, AClickMayHideOrDestroyItsOwnPanel) {
    SceneObject* panel = Box("fail panel", canvasObject, {0, 0, 1080, 1920});
    int clicks = 0;
    Button* retry = CountingButton("retry", panel, {100, 1000, 400, 200}, clicks);
    retry->OnClick().Add([panel] { panel->SetActive(false); });
    Tap({150, 410});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(panel->ActiveInHierarchy());
    Tap({150, 410}); // nothing is there now: the game gets it
    EXPECT_EQ(GameEvents(PointerPhase::Down), 1u);

    panel->SetActive(true);
    // This removes the counting handler as well, so from here on the test looks only at what
    // reaches the game.
    retry->OnClick().RemoveAll();
    // The handler belongs to a button inside the panel it destroys, so nothing that runs after it
    // may rely on either. The test does not touch panel or retry again.
    retry->OnClick().Add([panel] { DestroyNow(panel); });
    Tap({150, 410});
    Frame();
    Tap({150, 410});
    EXPECT_EQ(GameEvents(PointerPhase::Down), 2u);
}

TEST_F(PointerRoutingTest, TheReleaseOfAPressWhoseWidgetWentAwayIsStillTaken) {
    auto* log = Panel("hint", canvasObject, {100, 1000, 400, 200})->AddComponent<PointerLog>();
    Push(PointerPhase::Down, {150, 410});
    Frame();
    // The widget goes away while its press is held. Ownership of the press must outlast it, or the
    // game would see a move and a release without a press. The log is gone as well, so only the
    // game's side can be checked.
    DestroyNow(&log->Owner());
    Push(PointerPhase::Move, {160, 410});
    Push(PointerPhase::Up, {160, 410});
    Frame();
    EXPECT_TRUE(game.events.empty());
}

TEST_F(PointerRoutingTest, APressWhoseReleaseWasLostEndsWhenThatPointerPressesAgain) {
    auto* first = Panel("a", canvasObject, {100, 1000, 400, 200})->AddComponent<PointerLog>();
    auto* second = Panel("b", canvasObject, {600, 1000, 400, 200})->AddComponent<PointerLog>();
    Push(PointerPhase::Down, {150, 410});
    Push(PointerPhase::Down, {400, 410}); // the window never sent the release
    Push(PointerPhase::Up, {400, 410});
    Frame();
    // The second press ends the first one at its own position and without a click, since that
    // position is not over the first widget. The new press then runs its normal course.
    EXPECT_EQ(first->calls, (Calls{"down 150,410", "up 400,410"}));
    EXPECT_EQ(second->calls, (Calls{"down 400,410", "up 400,410", "click 400,410"}));
}

TEST_F(PointerRoutingTest, TheDrawListFollowsTheHierarchyOrder) {
    Panel("background", canvasObject, {0, 0, 1080, 1920});
    SceneObject* hud = Box("hud", canvasObject, {0, 0, 1080, 1920});
    Panel("coin", hud, {0, 0, 10, 10});
    Box("count", hud, {0, 0, 10, 10})->AddComponent<Text>();
    SceneObject* hidden = Panel("hidden", hud, {0, 0, 10, 10});
    hidden->SetActive(false);
    Panel("top", canvasObject, {0, 0, 10, 10});

    std::vector<std::string> order;
    for (const CanvasDrawItem& item : canvas->DrawList())
        order.push_back(item.graphic->Owner().Name());
    // A parent comes before its children and siblings keep their order, so the whole of hud
    // precedes top. Hud itself has no graphic and hidden is inactive, so neither is listed.
    EXPECT_EQ(order, (std::vector<std::string>{"background", "coin", "count", "top"}));
}

} // namespace
} // namespace engine
