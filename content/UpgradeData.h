#pragma once

#include "engine/render/Sprite.h"
#include "game/economy/UpgradeItemData.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// The three upgrades the game sells, in this order.
enum class UpgradeKind { ArcherCount, Damage, Income };
inline constexpr std::array<std::string_view, 3> UpgradeKindNames = {"ArcherCount", "Damage",
                                                                     "Income"};

/// The authored upgrades: each with the words and the picture its button shows. The same
/// upgrade objects serve the buttons of the manager scene and the run bonuses of every level.
struct UpgradeData {
    struct Entry {
        std::shared_ptr<Kel::GameMechanics::IncrementalIdle::UpgradeItemData> item;
        /// The name on the button ("Archers").
        std::string title;
        std::shared_ptr<const engine::Sprite> icon;
    };
    /// In UpgradeKind order; empty when the game has no upgrades (a test's level).
    std::vector<Entry> entries;

    /// The upgrade of a kind, or null when there are none.
    std::shared_ptr<Kel::GameMechanics::IncrementalIdle::UpgradeItemData>
    Of(UpgradeKind kind) const {
        const auto index = static_cast<std::size_t>(kind);
        return index < entries.size() ? entries[index].item : nullptr;
    }
};

} // namespace content
