/*
 * Animates the width of one shape between 0 and the width it had at creation, and raises a level
 * event when a close completes. Both directions go through AnimateWidth, which keeps a single
 * tween, so a new request replaces the one in progress. OnCreate has to run before the first open,
 * because it supplies the width to grow back to.
 */
#include "ui/LooneyToonsScript.h"

#include "core/EventRunner.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tweens/Tweens.h"

#include <string>

void LooneyToonsScript::OnCreate() {
    engine::RectTransform* shape = looneyToonsTransition.Get();
    if (!shape) {
        engine::Log::Error("LooneyToonsScript: the circle shape (looneyToonsTransition) is not "
                           "set; the open width stays 0.");
        return;
    }
    // Read before a close has narrowed the shape: taken afterwards it would be 0 and the circle
    // could not open again.
    _ltTransitionWidth = shape->Width();
}

void LooneyToonsScript::CloseTheCircle(float appearTime, bool finishGame) {
    if (!AnimateWidth(0.0f, appearTime, "CloseTheCircle"))
        return;
    // Attached after AnimateWidth has put the new tween in place, so the event belongs to this
    // close and not to the one it replaced.
    _currentTransitionTween.OnComplete([finishGame] {
        if (finishGame)
            Kel::Managers::Events::EventRunner::LevelFinish();
        else
            Kel::Managers::Events::EventRunner::LevelRestart();
    });
}

void LooneyToonsScript::OpenTheCircle(float disappearTime) {
    AnimateWidth(_ltTransitionWidth, disappearTime, "OpenTheCircle");
}

bool LooneyToonsScript::AnimateWidth(float to, float duration, const char* operation) {
    // Cut short, the other animation must not raise its event.
    _currentTransitionTween.Kill(false);
    engine::RectTransform* shape = looneyToonsTransition.Get();
    if (!shape) {
        engine::Log::Error(std::string("LooneyToonsScript.") + operation +
                           ": the circle shape (looneyToonsTransition) is not set.");
        return false;
    }
    // The tween holds the shape by handle, so a destroyed shape is simply no longer written.
    _currentTransitionTween =
        engine::Tweens::Float(shape->Width(), to, duration,
                              [target = looneyToonsTransition](float width) {
                                  if (engine::RectTransform* circle = target.Get())
                                      circle->SetWidth(width);
                              })
            .SetLink(Owner());
    return true;
}
