#pragma once

#include "engine/input/PointerInput.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace engine::testing {

/// A test name made of the letters and digits of a case's description.
inline std::string CaseName(std::string text) {
    for (char& ch : text)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return text;
}

/// Stands in for the game's hold input: after the UI in receiver order, takes everything.
class GameInput : public PointerReceiver {
public:
    bool ReceivePointer(const PointerEvent& event) override {
        events.push_back(event);
        return true;
    }
    std::vector<PointerEvent> events;
};

/// A runtime with a 540×960 screen and one canvas at the default 1080×1920 reference size,
/// so one reference unit is half a pixel.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Screen::SetSize(540, 960);
        canvasObject = CreateObject("canvas");
        canvasObject->AddComponent<RectTransform>();
        canvas = canvasObject->AddComponent<Canvas>();
        runtime.Pointer().AddReceiver(&game, 10);
    }
    ~UiFixture() override {
        runtime.Pointer().RemoveReceiver(&game);
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    }

    /// An object whose rect is `rect` measured from its parent's bottom-left corner.
    static SceneObject* Box(const std::string& name, SceneObject* parent, Rect rect) {
        SceneObject* object = CreateObject(name, &parent->GetTransform());
        auto* layout = object->AddComponent<RectTransform>();
        layout->SetAnchors(Vector2::Zero(), Vector2::Zero());
        layout->SetPivot(Vector2::Zero());
        layout->SetAnchoredPosition({rect.x, rect.y});
        layout->SetSizeDelta({rect.width, rect.height});
        return object;
    }
    /// A box with an image that takes the pointer.
    static SceneObject* Panel(const std::string& name, SceneObject* parent, Rect rect) {
        SceneObject* object = Box(name, parent, rect);
        object->AddComponent<Image>();
        return object;
    }
    static Vector2 CentreOf(const SceneObject* object) {
        return object->GetComponent<RectTransform>()->ScreenRect().Center();
    }

    void Push(PointerPhase phase, Vector2 pixels, int pointerId = 0) {
        runtime.Pointer().Push({phase, pixels, pointerId});
    }
    void Frame() { runtime.Step(1.0f / 60.0f); }
    /// Press and release at one point over two frames.
    void Tap(Vector2 pixels, int pointerId = 0) {
        Push(PointerPhase::Down, pixels, pointerId);
        Frame();
        Push(PointerPhase::Up, pixels, pointerId);
        Frame();
    }

    Runtime runtime;
    GameInput game;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

} // namespace engine::testing
