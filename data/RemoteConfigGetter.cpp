/*
 * Keeps a list of variables up to date by asking each to refresh itself, once from Initialize and
 * again whenever LevelLoaded arrives.
 */
#include "data/RemoteConfigGetter.h"

#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"

namespace Kel::Utility {

void RemoteConfigGetter::Initialize() {
    if (Managers::Events::EventManager* bus = Managers::MainManager::Instance()->EventManager())
        bus->Register(EventTypes::LevelLoaded,
                      Managers::Events::Callback::Of<&RemoteConfigGetter::OnLevelLoaded>(*this),
                      false);
    else
        engine::Log::Error("RemoteConfigGetter: there is no event bus; the variables are "
                           "refreshed only now.");
    // This runs with or without a bus, so the variables get their first refresh even when
    // subscribing was impossible.
    GetVariablesFromRemote();
}

void RemoteConfigGetter::OnLevelLoaded(const Managers::Events::EventArgs* /*args*/) {
    GetVariablesFromRemote();
}

void RemoteConfigGetter::GetVariablesFromRemote() {
    // Empty entries in the list are skipped.
    for (const auto& variable : variables)
        if (variable)
            variable->GetFromRemote();
}

} // namespace Kel::Utility
