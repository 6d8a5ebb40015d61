#include "engine/physics/Collider.h"

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Collider::~Collider() {
    if (world_)
        world_->Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger_ == trigger)
        return;
    trigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCentre(Vector3 centre) {
    if (centre_ == centre)
        return;
    centre_ = centre;
    ShapeChanged();
}

Rigidbody* Collider::AttachedBody() const {
    for (const SceneObject* object = &Owner(); object; object = object->Parent())
        for (const auto& component : object->Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get());
                body && body->IsActiveAndEnabled())
                return body;
    return nullptr;
}

void Collider::ShapeChanged() {
    if (world_)
        world_->Rebuild(*this);
}

void Collider::OnEnable() {
    Runtime::Current().Physics().Register(*this);
}

void Collider::OnDisable() {
    if (world_)
        world_->Unregister(*this);
}

void Collider::OnDestroy() {
    if (world_)
        world_->Unregister(*this);
}

} // namespace engine
