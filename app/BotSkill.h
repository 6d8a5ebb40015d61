#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

/// How well the bot's hand plays: how long it takes to act on what it sees and how far its
/// aim strays. Every skill makes the same choices (cards, upgrades); only the hand differs, so
/// a balance run measures the levels against a kind of player, not against a strategy.
struct BotSkill {
    /// "novice", "steady" or "expert".
    std::string name;
    /// Seconds from seeing the moment to let go (or to press again after a volley) to doing
    /// it: each time drawn between the two.
    double shortestReaction = 0.0;
    double longestReaction = 0.0;
    /// The depth it lets go at strays from the right one by up to this many world units, drawn
    /// afresh for every hold.
    float aimError = 0.0f;

    /// A first-time player: slow to react and often short or long.
    static BotSkill Novice();
    /// A player who knows the game: the plain --bot.
    static BotSkill Steady();
    /// Quick and precise.
    static BotSkill Expert();
    /// The skill of that name; nothing for any other text.
    static std::optional<BotSkill> Named(std::string_view name);
    /// The names, for messages: "novice, steady or expert".
    static std::string Names();

    bool operator==(const BotSkill&) const = default;
};

} // namespace app
