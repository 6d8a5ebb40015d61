/*
 * Passes ad events to the main manager's bus, looked up anew for each raise.
 */
#include "ads/FullScreenAdLoader.h"

#include "core/EventManager.h"
#include "core/MainManager.h"

void FullScreenAdLoader::Raise(EventTypes type) {
    if (Kel::Managers::Events::EventManager* bus =
            Kel::Managers::MainManager::Instance()->EventManager())
        bus->InvokeEvent(type);
}
