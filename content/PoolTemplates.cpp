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

// Each kind looks its own, so that a player tells a bomb from lightning or fire at a
// glance: colour, size, spread and how the particles move.
engine::ParticleSystem::Settings EffectSettings(PoolID kind) {
    using engine::Color;
    engine::ParticleSystem::Settings settings = Burst(12, 0.5f);
    switch (kind) {
    case PoolID::BombExplosion:
        // A wide orange fireball burning down to red; its smoke is a part of its own.
        settings = Burst(70, 1.0f);
        settings.shape.radius = 0.5f;
        settings.startSpeed = {2.5f, 6.5f};
        settings.startSize = {0.35f, 0.8f};
        settings.startLifetime = {0.4f, 0.9f};
        settings.startColour = {1.0f, 0.62f, 0.2f, 1.0f};
        settings.endColour = Color{0.7f, 0.12f, 0.04f, 0.0f};
        settings.gravity = -1.5f;
        break;
    case PoolID::FireExplosion:
        settings = Burst(45, 0.8f);
        settings.shape.radius = 0.35f;
        settings.startSpeed = {1.5f, 4.5f};
        settings.startSize = {0.25f, 0.55f};
        settings.startLifetime = {0.35f, 0.7f};
        settings.startColour = {1.0f, 0.5f, 0.12f, 1.0f};
        settings.endColour = Color{0.7f, 0.08f, 0.02f, 0.0f};
        settings.gravity = -4.0f;
        break;
    case PoolID::Lightning:
        // A bright blue-white column that shoots up from the strike, with sparks round it.
        settings = Burst(40, 0.35f);
        settings.bursts = {{0.0f, 40}, {0.08f, 30}, {0.16f, 20}};
        settings.shape.radius = 0.12f;
        settings.startSpeed = {0.2f, 1.2f};
        settings.startSize = {0.12f, 0.3f};
        settings.startLifetime = {0.15f, 0.3f};
        settings.startColour = {0.8f, 0.92f, 1.0f, 1.0f};
        settings.endColour = Color{0.35f, 0.45f, 1.0f, 0.0f};
        settings.gravity = -90.0f;
        break;
    case PoolID::FireArrowHit:
        // Flames licking up from the hit.
        settings = Burst(25, 0.7f);
        settings.shape.radius = 0.15f;
        settings.startSpeed = {0.8f, 2.2f};
        settings.startSize = {0.15f, 0.35f};
        settings.startLifetime = {0.3f, 0.6f};
        settings.startColour = {1.0f, 0.45f, 0.08f, 1.0f};
        settings.endColour = Color{0.75f, 0.05f, 0.02f, 0.0f};
        settings.gravity = -5.0f;
        break;
    case PoolID::FireContinuousFx:
        // Burns on its enemy until the enemy puts it out; rides along with it.
        settings = Burst(0, 1.0f);
        settings.looping = true;
        settings.bursts.clear();
        settings.emissionRate = 30.0f;
        settings.disableWhenDone = false;
        settings.simulationSpace = engine::ParticleSystem::Space::Local;
        settings.shape.radius = 0.25f;
        settings.startSpeed = {0.3f, 1.0f};
        settings.startSize = {0.15f, 0.35f};
        settings.startLifetime = {0.3f, 0.6f};
        settings.startColour = {1.0f, 0.6f, 0.15f, 1.0f};
        settings.endColour = Color{0.8f, 0.1f, 0.02f, 0.0f};
        settings.gravity = -4.0f;
        break;
    default:
        // ArrowHit: a few pale splinters.
        settings.shape.radius = 0.1f;
        settings.startSpeed = {1.0f, 3.0f};
        settings.startSize = {0.08f, 0.2f};
        settings.startLifetime = {0.2f, 0.4f};
        settings.startColour = {0.95f, 0.92f, 0.85f, 1.0f};
        settings.endColour = Color{0.6f, 0.5f, 0.4f, 0.0f};
        settings.gravity = 6.0f;
        break;
    }
    return settings;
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
    engine::ParticleSystem::Settings smoke = Burst(0, 0.2f);
    smoke.bursts = {{0.05f, 18}, {0.15f, 12}};
    smoke.shape.radius = 0.6f;
    smoke.startSpeed = {0.4f, 1.4f};
    smoke.startSize = {0.6f, 1.1f};
    smoke.startLifetime = {0.55f, 0.8f};
    smoke.startColour = {0.3f, 0.28f, 0.27f, 0.85f};
    smoke.endColour = engine::Color{0.18f, 0.17f, 0.17f, 0.0f};
    smoke.gravity = -1.2f;
    AddPuff(root, "Smoke", std::move(smoke));
}

// Lightning: a jagged bolt from the sky and one blinding flash where it lands.
void AddBolt(engine::SceneObject& root) {
    engine::SceneObject* bolt = AddPart(root.GetTransform(), "Bolt", engine::Vector3::Zero());
    auto* line = bolt->AddComponent<engine::LineRenderer>();
    line->SetWidth(0.2f);
    bolt->AddComponent<Kel::Utility::LightningBolt>()->line = line;

    engine::ParticleSystem::Settings flash = Burst(1, 0.05f);
    flash.shape.radius = 0.0f;
    flash.startSpeed = 0.0f;
    flash.startSize = 2.2f;
    flash.startLifetime = 0.12f;
    flash.startColour = {0.92f, 0.97f, 1.0f, 0.9f};
    flash.endColour = engine::Color{0.5f, 0.65f, 1.0f, 0.0f};
    AddPuff(root, "Flash", std::move(flash));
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
