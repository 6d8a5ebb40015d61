/*
 * Copies the source label's string to the Text on this object each late frame, but only when the
 * two differ.
 */
#include "presentation/TextShadow.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace Kel::Bowline {

void TextShadow::OnLateFrame() {
    const engine::Text* label = source.Get();
    auto* shadow = Owner().GetComponent<engine::Text>();
    if (label && shadow && shadow->String() != label->String())
        shadow->SetString(label->String());
}

} // namespace Kel::Bowline
