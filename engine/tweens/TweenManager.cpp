#include "engine/tweens/TweenManager.h"

namespace engine {

void TweenManager::Advance(TweenUpdate, float) {}
void TweenManager::ObjectDeactivated(const SceneObject&) {}
void TweenManager::ObjectDestroyed(const SceneObject&) {}

} // namespace engine
