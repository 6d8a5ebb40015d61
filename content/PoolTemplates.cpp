#include "content/PoolTemplates.h"

#include "content/ModelParts.h"
#include "content/SoundClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "presentation/LightningBolt.h"
#include "services/EffectSound.h"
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

// A one-shot effect: one burst when the pool starts it, back to its pool once it is over.
engine::ParticleSystem::Settings Burst(int count, float duration) {
    engine::ParticleSystem::Settings settings;
    settings.playOnEnable = false;
    settings.duration = duration;
    settings.looping = false;
    settings.emissionRate = 0.0f;
    settings.bursts = {{0.0f, count}};
    settings.shape.kind = engine::ParticleSystem::Shape::Kind::Sphere;
    settings.simulationSpace = engine::ParticleSystem::Space::World;
    settings.disableWhenDone = true;
    return settings;
}

// How a kind's particles look and move: the spread of their start, their speed, size and
// lifetime, the colours they fade between and their gravity.
struct Look {
    float radius;
    engine::ParticleSystem::Range speed;
    engine::ParticleSystem::Range size;
    engine::ParticleSystem::Range lifetime;
    engine::Color startColour;
    engine::Color endColour;
    float gravity = 0.0f;
};

engine::ParticleSystem::Settings WithLook(engine::ParticleSystem::Settings settings,
                                          const Look& look) {
    settings.shape.radius = look.radius;
    settings.startSpeed = look.speed;
    settings.startSize = look.size;
    settings.startLifetime = look.lifetime;
    settings.startColour = look.startColour;
    settings.endColour = look.endColour;
    settings.gravity = look.gravity;
    return settings;
}

// Each kind looks its own, so that a player tells a bomb from lightning or fire at a
// glance: colour, size, spread and how the particles move.
engine::ParticleSystem::Settings EffectSettings(PoolID kind) {
    switch (kind) {
    case PoolID::BombExplosion:
        // A wide orange fireball burning down to red; its smoke is a part of its own.
        return WithLook(Burst(70, 1.0f), {.radius = 0.5f,
                                          .speed = {2.5f, 6.5f},
                                          .size = {0.35f, 0.8f},
                                          .lifetime = {0.4f, 0.9f},
                                          .startColour = {1.0f, 0.62f, 0.2f, 1.0f},
                                          .endColour = {0.7f, 0.12f, 0.04f, 0.0f},
                                          .gravity = -1.5f});
    case PoolID::FireExplosion:
        return WithLook(Burst(45, 0.8f), {.radius = 0.35f,
                                          .speed = {1.5f, 4.5f},
                                          .size = {0.25f, 0.55f},
                                          .lifetime = {0.35f, 0.7f},
                                          .startColour = {1.0f, 0.5f, 0.12f, 1.0f},
                                          .endColour = {0.7f, 0.08f, 0.02f, 0.0f},
                                          .gravity = -4.0f});
    case PoolID::Lightning: {
        // A bright blue-white column that shoots up from the strike, with sparks round it.
        engine::ParticleSystem::Settings settings =
            WithLook(Burst(40, 0.35f), {.radius = 0.12f,
                                        .speed = {0.2f, 1.2f},
                                        .size = {0.12f, 0.3f},
                                        .lifetime = {0.15f, 0.3f},
                                        .startColour = {0.8f, 0.92f, 1.0f, 1.0f},
                                        .endColour = {0.35f, 0.45f, 1.0f, 0.0f},
                                        .gravity = -90.0f});
        settings.bursts = {{0.0f, 40}, {0.08f, 30}, {0.16f, 20}};
        return settings;
    }
    case PoolID::FireArrowHit:
        // Flames licking up from the hit.
        return WithLook(Burst(25, 0.7f), {.radius = 0.15f,
                                          .speed = {0.8f, 2.2f},
                                          .size = {0.15f, 0.35f},
                                          .lifetime = {0.3f, 0.6f},
                                          .startColour = {1.0f, 0.45f, 0.08f, 1.0f},
                                          .endColour = {0.75f, 0.05f, 0.02f, 0.0f},
                                          .gravity = -5.0f});
    case PoolID::FireContinuousFx: {
        // Burns on its enemy until the enemy puts it out; rides along with it.
        engine::ParticleSystem::Settings settings =
            WithLook(Burst(0, 1.0f), {.radius = 0.25f,
                                      .speed = {0.3f, 1.0f},
                                      .size = {0.15f, 0.35f},
                                      .lifetime = {0.3f, 0.6f},
                                      .startColour = {1.0f, 0.6f, 0.15f, 1.0f},
                                      .endColour = {0.8f, 0.1f, 0.02f, 0.0f},
                                      .gravity = -4.0f});
        settings.looping = true;
        settings.bursts.clear();
        settings.emissionRate = 30.0f;
        settings.disableWhenDone = false;
        settings.simulationSpace = engine::ParticleSystem::Space::Local;
        return settings;
    }
    default:
        // ArrowHit: a few pale splinters.
        return WithLook(Burst(12, 0.5f), {.radius = 0.1f,
                                          .speed = {1.0f, 3.0f},
                                          .size = {0.08f, 0.2f},
                                          .lifetime = {0.2f, 0.4f},
                                          .startColour = {0.95f, 0.92f, 0.85f, 1.0f},
                                          .endColour = {0.6f, 0.5f, 0.4f, 0.0f},
                                          .gravity = 6.0f});
    }
}

// A part of an effect that plays by itself when the effect is handed out; it must be over
// before the effect's own emitter, which sends the whole effect back to its pool.
engine::ParticleSystem* AddPuff(engine::SceneObject& root, const char* name,
                                engine::ParticleSystem::Settings settings) {
    settings.playOnEnable = true;
    settings.disableWhenDone = false;
    auto* part = AddPart(root.GetTransform(), name, engine::Vector3::Zero())
                     ->AddComponent<engine::ParticleSystem>();
    part->SetSettings(std::move(settings));
    return part;
}

// The bomb's dark smoke, rolling up out of the fireball.
void AddSmoke(engine::SceneObject& root) {
    engine::ParticleSystem::Settings smoke =
        WithLook(Burst(0, 0.2f), {.radius = 0.6f,
                                  .speed = {0.4f, 1.4f},
                                  .size = {0.6f, 1.1f},
                                  .lifetime = {0.55f, 0.8f},
                                  .startColour = {0.3f, 0.28f, 0.27f, 0.85f},
                                  .endColour = {0.18f, 0.17f, 0.17f, 0.0f},
                                  .gravity = -1.2f});
    smoke.bursts = {{0.05f, 18}, {0.15f, 12}};
    AddPuff(root, "Smoke", std::move(smoke));
}

// Lightning: a jagged bolt from the sky and one blinding flash where it lands.
void AddBolt(engine::SceneObject& root) {
    engine::SceneObject* bolt = AddPart(root.GetTransform(), "Bolt", engine::Vector3::Zero());
    auto* line = bolt->AddComponent<engine::LineRenderer>();
    line->SetWidth(0.2f);
    bolt->AddComponent<Kel::Utility::LightningBolt>()->line = line;

    AddPuff(root, "Flash",
            WithLook(Burst(1, 0.05f), {.radius = 0.0f,
                                       .speed = 0.0f,
                                       .size = 2.2f,
                                       .lifetime = 0.12f,
                                       .startColour = {0.92f, 0.97f, 1.0f, 0.9f},
                                       .endColour = {0.5f, 0.65f, 1.0f, 0.0f}}));
}

// The strikes are heard too; a plain hit already has the enemy's hit sound.
const char* EffectClipName(PoolID kind) {
    switch (kind) {
    case PoolID::BombExplosion:
    case PoolID::FireExplosion:
        return "bomb_blast";
    case PoolID::Lightning:
        return "lightning_crack";
    case PoolID::FireArrowHit:
        return "fire_burst";
    default:
        return nullptr;
    }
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
            name,
            std::make_shared<const engine::ObjectTemplate>(
                name,
                [kind](engine::SceneObject& root) {
                    root.AddComponent<Kel::Managers::Pool::PoolElement>();
                    if (!IsEffect(kind))
                        return;
                    root.AddComponent<engine::ParticleSystem>()->SetSettings(EffectSettings(kind));
                    if (kind == PoolID::BombExplosion)
                        AddSmoke(root);
                    else if (kind == PoolID::Lightning)
                        AddBolt(root);
                    if (const char* clip = EffectClipName(kind)) {
                        static const auto clips = MakeSoundClips();
                        root.AddComponent<engine::AudioSource>();
                        root.AddComponent<Kel::Managers::Pool::EffectSound>()->clip =
                            clips.at(clip);
                    }
                },
                false));
    }
}

} // namespace content
