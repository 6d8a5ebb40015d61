#include "content/PoolTemplates.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "services/PoolElement.h"
#include "services/PoolID.h"

#include <memory>
#include <string>

namespace content {

namespace {

using Kel::Managers::Pool::PoolID;

bool IsEffect(PoolID kind) {
    switch (kind) {
    case PoolID::BombExplosion:
    case PoolID::FireExplosion:
    case PoolID::Lightning:
    case PoolID::FireArrowHit:
    case PoolID::FireContinuousFx:
    case PoolID::ArrowHit:
        return true;
    default:
        return false;
    }
}

// A small puff that the pool starts when it hands the effect out; the burning effect keeps
// going until its enemy puts it out.
engine::ParticleSystem::Settings EffectSettings(PoolID kind) {
    engine::ParticleSystem::Settings settings;
    settings.playOnEnable = false;
    settings.startSpeed = {1.0f, 3.0f};
    settings.startSize = {0.1f, 0.3f};
    settings.shape.kind = engine::ParticleSystem::Shape::Kind::Sphere;
    settings.shape.radius = 0.2f;
    if (kind == PoolID::FireContinuousFx) {
        settings.duration = 1.0f;
        settings.startLifetime = {0.3f, 0.6f};
        settings.emissionRate = 20.0f;
    } else {
        settings.duration = 0.5f;
        settings.looping = false;
        settings.startLifetime = {0.2f, 0.4f};
        settings.emissionRate = 0.0f;
        settings.bursts = {{0.0f, 12}};
        // Back to its pool once the puff is over.
        settings.disableWhenDone = true;
    }
    return settings;
}

} // namespace

void AddPoolTemplates(AssetSources& sources) {
    for (std::size_t i = 0; i < Kel::Managers::Pool::PoolIDNames.size(); ++i) {
        const auto kind = static_cast<PoolID>(i);
        const std::string name(Kel::Managers::Pool::PoolIDNames[i]);
        if (sources.templates.contains(name))
            continue;
        // Copies start inactive: a pool hands them out by activating them.
        sources.templates.emplace(
            name, std::make_shared<const engine::ObjectTemplate>(
                      name,
                      [kind](engine::SceneObject& root) {
                          root.AddComponent<Kel::Managers::Pool::PoolElement>();
                          if (IsEffect(kind))
                              root.AddComponent<engine::ParticleSystem>()->SetSettings(
                                  EffectSettings(kind));
                      },
                      false));
    }
}

} // namespace content
