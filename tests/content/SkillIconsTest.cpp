/*
 * Holds each skill icon to a recorded hash, so a change in how one is drawn shows up as a failure
 * here.
 */
#include "content/SkillIcons.h"

#include "tests/content/PaintedIcons.h"

#include <gtest/gtest.h>

namespace content {
namespace {

TEST(SkillIconsTest, EveryIconIsPaintedOnFirstUseExactlyAsDrawn) {
    // Each sprite name is paired with its own hash, so an intended redraw needs a new value in
    // this table.
    const Testing::IconHash icons[] = {
        {"skill_bomb", 0x67c4762b8a70f2bdull},      {"skill_fire", 0xa1c542e3880cf320ull},
        {"skill_lightning", 0xce710382a22adcf2ull}, {"skill_rain", 0x9b6fb7f208558b22ull},
        {"skill_turret", 0x1de2232e87232662ull},    {"skill_saw", 0xcc15044d130748ebull},
        {"skill_revive", 0x506c6721de215f81ull},    {"skill_cooldown", 0xd5cc5090c07eeaf2ull},
    };
    AssetSources sources;
    AddSkillIcons(sources);
    Testing::ExpectPaintedOnFirstUse(sources, icons, 256);
}

} // namespace
} // namespace content
