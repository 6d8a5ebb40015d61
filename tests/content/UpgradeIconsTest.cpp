/*
 * Registers the upgrade icons and hands three names, each with its expected hash, to
 * ExpectPaintedOnFirstUse, so a change in how one is drawn shows up as a different hash.
 */
#include "content/UpgradeIcons.h"

#include "tests/content/PaintedIcons.h"

#include <gtest/gtest.h>

namespace content {
namespace {

TEST(UpgradeIconsTest, EveryIconIsPaintedOnFirstUseExactlyAsDrawn) {
    const Testing::IconHash icons[] = {
        {"upgrade_archer", 0x9b09685525d1f885ull},
        {"upgrade_damage", 0xf0acb308c1468794ull},
        {"upgrade_income", 0x2019feafa36a6fd5ull},
    };
    AssetSources sources;
    AddUpgradeIcons(sources);
    Testing::ExpectPaintedOnFirstUse(sources, icons, 128);
}

} // namespace
} // namespace content
