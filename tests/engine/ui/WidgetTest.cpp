/*
 * Checks how a slider, a toggle and the listener list used for change events behave when touched
 * or set from code. The widget tests put a widget on the fixture's canvas, queue pointer events in
 * screen pixels with Push or Tap, and read the widget once the events have been handled. A
 * listener copies each reported value into `reported`, so the tests compare what was announced as
 * well as what is stored. The canvas counts two units per pixel with y upwards, while pointer
 * pixels count y downwards. The listener list is tested alone, without a canvas.
 */
#include "UiFixture.h"

#include "engine/ui/Callbacks.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::UiFixture;

class SliderTest : public UiFixture {
protected:
    /// A 0..10 slider spanning pixels x 70..470, y 460..510 (or, upright, x 250..290 and
    /// y 360..760), recording every value it reports.
    Slider* MakeSlider(Slider::Direction direction) {
        const bool upright = direction == Slider::Direction::BottomToTop ||
                             direction == Slider::Direction::TopToBottom;
        // The upright panel's y 400..1200 on a canvas 1920 units tall becomes pixels (1920 - 1200)
        // / 2 = 360 to (1920 - 400) / 2 = 760.
        SceneObject* object = Panel("volume", canvasObject,
                                    upright ? Rect{500, 400, 80, 800} : Rect{140, 900, 800, 100});
        auto* slider = object->AddComponent<Slider>();
        slider->SetDirection(direction);
        slider->SetRange(0, 10);
        slider->OnValueChanged().Add([this](float value) { reported.push_back(value); });
        return slider;
    }
    std::vector<float> reported;
};

TEST_F(SliderTest, DraggingAlongItsRectSetsTheValue) {
    Slider* slider = MakeSlider(Slider::Direction::LeftToRight);
    SceneObject* fillObject = CreateObject("fill", &slider->GetTransform());
    auto* fill = fillObject->AddComponent<RectTransform>();
    slider->SetFillRect(fill);

    // The bar starts at x 70 and is 400 pixels long, so x 170 gives (170 - 70) / 400 = 0.25, or
    // 2.5 in the range 0..10.
    Push(PointerPhase::Down, {170, 485}); // a quarter of the way
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
    Push(PointerPhase::Move, {370, 300}); // off the bar across, three quarters along
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
    EXPECT_EQ(fill->AnchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(fill->AnchorMax(), (Vector2{0.75f, 1}));
    // Both moves fall in one frame and still report separately, clamped to 10 and 0. The release
    // at the same spot adds no report because the value stays 0.
    Push(PointerPhase::Move, {600, 485}); // past the far end
    Push(PointerPhase::Move, {0, 485});   // past the start end
    Push(PointerPhase::Up, {0, 485});
    Frame();
    EXPECT_EQ(reported, (std::vector<float>{2.5f, 7.5f, 10.0f, 0.0f}));
    EXPECT_TRUE(game.events.empty());

    // Moves after the release do nothing.
    Push(PointerPhase::Move, {300, 485});
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

TEST_F(SliderTest, EachDirectionStartsAtItsOwnEnd) {
    struct Case {
        Slider::Direction direction;
        Vector2 quarterAlong;
    };
    // Each point lies 100 pixels from the end where its direction starts: x 470 - 370 for
    // RightToLeft, y 760 - 660 for BottomToTop, y 460 - 360 for TopToBottom.
    const Case cases[] = {
        {Slider::Direction::LeftToRight, {170, 485}},
        {Slider::Direction::RightToLeft, {370, 485}},
        {Slider::Direction::BottomToTop, {270, 660}},
        {Slider::Direction::TopToBottom, {270, 460}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        Slider* slider = MakeSlider(c.direction);
        Tap(c.quarterAlong);
        EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
        // The bars of the four directions overlap on screen, so a slider left standing could take
        // the tap meant for the next one.
        DestroyNow(&slider->Owner());
    }
}

TEST_F(SliderTest, WholeNumbersRoundAndTheRangeClamps) {
    Slider* slider = MakeSlider(Slider::Direction::LeftToRight);
    slider->SetWholeNumbers(true);
    Tap({202, 485}); // 3.3 of 10
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
    slider->SetValue(99.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    slider->SetRange(0, 5); // the value follows the range in
    EXPECT_FLOAT_EQ(slider->Value(), 5.0f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1.0f);
    EXPECT_EQ(reported, (std::vector<float>{3.0f, 4.0f, 10.0f, 5.0f}));
    // Moves the value to 1 silently, so the SetValue after it finds nothing to change and the list
    // keeps its four entries.
    slider->SetValueWithoutNotify(1.0f);
    slider->SetValue(1.0f); // no change, no call
    EXPECT_EQ(reported.size(), 4u);
}

TEST_F(SliderTest, ANonInteractableSliderStaysPut) {
    Slider* slider = MakeSlider(Slider::Direction::LeftToRight);
    slider->SetInteractable(false);
    Push(PointerPhase::Down, {370, 485});
    Push(PointerPhase::Move, {400, 485});
    Push(PointerPhase::Up, {400, 485});
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(game.events.empty()) << "it still blocks the pointer";
}

class ToggleTest : public UiFixture {
protected:
    // The panel covers pixels x 50..250 and y 360..460, so a tap at (150, 410) hits its centre.
    // The checkmark is no raycast target, which leaves the panel to receive the pointer.
    ToggleTest() {
        SceneObject* object = Panel("music", canvasObject, {100, 1000, 400, 200});
        toggle = object->AddComponent<Toggle>();
        checkmark = Box("check", object, {0, 0, 100, 100})->AddComponent<Image>();
        checkmark->SetRaycastTarget(false);
        toggle->SetCheckmark(checkmark);
        toggle->OnValueChanged().Add([this](bool on) { reported.push_back(on); });
    }
    Toggle* toggle = nullptr;
    Image* checkmark = nullptr;
    std::vector<bool> reported;
};

TEST_F(ToggleTest, EachClickFlipsItAndTellsTheListeners) {
    EXPECT_TRUE(toggle->IsOn());
    Tap({150, 410});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(checkmark->Enabled());
    Tap({150, 410});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(checkmark->Enabled());
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

TEST_F(ToggleTest, OnlyAClickFlipsIt) {
    Push(PointerPhase::Down, {150, 410});
    Push(PointerPhase::Up, {400, 800}); // released off it
    Frame();
    toggle->SetInteractable(false);
    Tap({150, 410});
    EXPECT_TRUE(toggle->IsOn());
    // The silent setter still has to hide the checkmark; it leaves out just the listeners.
    toggle->SetIsOnWithoutNotify(false); // loading the saved setting
    EXPECT_FALSE(checkmark->Enabled());
    EXPECT_TRUE(reported.empty());
    toggle->SetIsOn(false); // unchanged: nothing to tell
    EXPECT_TRUE(reported.empty());
}

TEST(Callbacks, ListenersChangedWhileCalledTakeEffectOnTheNextCall) {
    Callbacks<int> callbacks;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference and reads the id when
    // it runs, after the second Add has filled it in.
    std::uint64_t second = 0;
    const std::uint64_t first = callbacks.Add([&](int value) {
        calls.push_back("first " + std::to_string(value));
        callbacks.Remove(second);
        callbacks.Add([&](int v) { calls.push_back("late " + std::to_string(v)); });
    });
    second = callbacks.Add([&](int value) { calls.push_back("second " + std::to_string(value)); });
    // An empty function gets id 0 and is not stored, as the final count of 1 confirms.
    EXPECT_EQ(callbacks.Add(nullptr), 0u);

    // The first listener removes the second and adds a third during this call, yet the second
    // still runs and the third waits.
    callbacks.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    // Without this removal the first listener would run again and add another "late" one.
    callbacks.Remove(first);
    calls.clear();
    callbacks.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late 2"}));
    EXPECT_EQ(callbacks.Count(), 1u);
}

} // namespace
} // namespace engine
