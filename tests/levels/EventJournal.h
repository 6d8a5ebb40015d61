/*
 * Records the level events raised on the bus, so that a test can compare their order, time and
 * loaded scenes after the frames have run. Listen binds three handlers, each of which goes through
 * Write to take a snapshot of the current runtime, and tests read the result back through Names
 * and Nth. Clear starts a new recording without registering again.
 */
#pragma once

#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/IntArgs.h"
#include "core/LevelLoadedArgs.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Kel::Managers::testing {

/// Everything loaded, by name, in load order.
inline std::vector<std::string> LoadedNames() {
    std::vector<std::string> names;
    for (engine::Scene* scene : engine::Runtime::Current().Scenes().LoadedScenes())
        names.push_back(scene->Name());
    return names;
}

/// Writes down what the level flow announces, with the frame it came in and the scenes that
/// were loaded at that moment.
class EventJournal {
public:
    struct Entry {
        std::string event;
        std::uint64_t frame = 0;
        double time = 0;
        std::vector<std::string> scenes;
        std::string activeScene;
        int level = -1; // LevelStart's stored level number
    };

    // The callbacks are bound to this journal, so it has to stay at its address for as long as the
    // bus can raise events.
    void Listen(Events::EventManager& bus) {
        bus.Register(EventTypes::LevelStart,
                     Events::Callback::Of<&EventJournal::LevelStart>(*this));
        bus.Register(EventTypes::LevelLoaded,
                     Events::Callback::Of<&EventJournal::LevelLoaded>(*this));
        bus.Register(EventTypes::LoadSceneFinish,
                     Events::Callback::Of<&EventJournal::LoadSceneFinish>(*this));
    }

    void LevelStart(const Events::EventArgs* args) {
        Entry& entry = Write("LevelStart");
        // The cast gives null for null or other arguments, and the level then keeps the -1 from
        // Write.
        if (const auto* level = dynamic_cast<const Events::IntArgs*>(args))
            entry.level = level->value;
    }
    void LevelLoaded(const Events::EventArgs* args) {
        // The entry is written before the arguments are looked at, so the event counts even when
        // their type does not match.
        Write("LevelLoaded");
        if (const auto* loaded = dynamic_cast<const Events::LevelLoadedArgs*>(args))
            loadedArgs.push_back(*loaded);
    }
    void LoadSceneFinish(const Events::EventArgs*) { Write("LoadSceneFinish"); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Entry& entry : entries)
            names.push_back(entry.event);
        return names;
    }
    /// The nth entry of that event; fails the test when there is none.
    const Entry& Nth(const std::string& event, int nth = 0) const {
        // The count goes down only on entries of that event: for nth = 1 the first match lowers it
        // to 0 and the second is returned.
        for (const Entry& entry : entries)
            if (entry.event == event && nth-- == 0)
                return entry;
        ADD_FAILURE() << "no " << event << " was raised";
        // ADD_FAILURE does not end the test, so the caller still needs a reference that outlives
        // this call.
        static const Entry none;
        return none;
    }
    void Clear() {
        entries.clear();
        loadedArgs.clear();
    }

    std::vector<Entry> entries;
    std::vector<Events::LevelLoadedArgs> loadedArgs;

private:
    // The reference points into entries and holds only until the next Write or Clear.
    Entry& Write(std::string event) {
        engine::Runtime& runtime = engine::Runtime::Current();
        engine::Scene* active = runtime.Scenes().ActiveScene();
        entries.push_back({std::move(event), runtime.GetTime().FrameCount(),
                           runtime.GetTime().GameTime(), LoadedNames(),
                           active ? active->Name() : std::string(), -1});
        return entries.back();
    }
};

} // namespace Kel::Managers::testing
