/*
 * Builds the three presets the bot can play with and finds one by name; from novice to expert both
 * reaction bounds and the aim error shrink.
 */
#include "app/BotSkill.h"

namespace app {

BotSkill BotSkill::Novice() {
    return {"novice", 0.3, 0.7, 2.0f};
}

BotSkill BotSkill::Steady() {
    return {"steady", 0.15, 0.35, 0.8f};
}

BotSkill BotSkill::Expert() {
    return {"expert", 0.05, 0.15, 0.25f};
}

std::optional<BotSkill> BotSkill::Named(std::string_view name) {
    for (BotSkill skill : {Novice(), Steady(), Expert()})
        if (skill.name == name)
            return skill;
    return std::nullopt;
}

std::string BotSkill::Names() {
    return "novice, steady or expert";
}

} // namespace app
