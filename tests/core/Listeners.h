#pragma once

#include "ArgsText.h"
#include "core/EventArgs.h"
#include "engine/scene/Component.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace CoreTests {

using Journal = std::vector<std::string>;

/// A plain receiver: writes "<name>.<operation>" for each call.
class Listener {
public:
    Listener(Journal& journal, std::string name) : journal(journal), name(std::move(name)) {}

    void A(const Kel::Managers::Events::EventArgs*) { journal.push_back(name + ".A"); }
    void B(const Kel::Managers::Events::EventArgs*) { journal.push_back(name + ".B"); }
    /// Writes what it received: "<name>:<record>".
    void Record(const Kel::Managers::Events::EventArgs* args) {
        journal.push_back(name + ":" + ArgsText(args));
    }
    void Fail(const Kel::Managers::Events::EventArgs*) {
        journal.push_back(name + ".Fail");
        throw std::runtime_error("the bow string snapped");
    }

private:
    Journal& journal;
    std::string name;
};

/// A component receiver, for the callbacks whose receiver can be destroyed.
class ListenerComponent : public engine::Component {
public:
    ListenerComponent(Journal& journal, std::string name)
        : journal(journal), name(std::move(name)) {}

    void A(const Kel::Managers::Events::EventArgs*) { journal.push_back(name + ".A"); }

private:
    Journal& journal;
    std::string name;
};

} // namespace CoreTests
