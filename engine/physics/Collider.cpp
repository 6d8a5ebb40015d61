/*
 * Keeps a collider's record in the physics world in step with its component. Enabling adds the
 * record and stores its id, shape changes rebuild it through that id, and disabling or destruction
 * removes it.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Collider::~Collider() {
    LeaveWorld();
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
    // An object whose body is not live is passed over, and the search goes on to its parent.
    for (const SceneObject* object = &Owner(); object; object = object->Parent())
        for (const auto& component : object->Components())
            if (auto* body = ComponentTypes::Cast<Rigidbody>(component.get());
                body && body->IsActiveAndEnabled())
                return body;
    return nullptr;
}

void Collider::ShapeChanged() {
    if (PhysicsWorld* world = PhysicsWorld::Holding(id_))
        world->Rebuild(id_);
}

void Collider::OnEnable() {
    id_ = Runtime::Current().Physics().Add(*this);
}

void Collider::LeaveWorld() {
    if (PhysicsWorld* world = PhysicsWorld::Holding(id_))
        world->Remove(id_);
    // OnDisable, OnDestroy and the destructor can each come here for the same collider; an empty
    // id marks that the record has already gone.
    id_ = {};
}

void Collider::OnDisable() {
    LeaveWorld();
}

void Collider::OnDestroy() {
    LeaveWorld();
}

} // namespace engine
