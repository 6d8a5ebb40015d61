/*
 * Checks with a table of masks and layer numbers that Contains tests a single bit of the mask.
 */
#include "presentation/LayerMaskExtension.h"

#include <gtest/gtest.h>

namespace Kel::Extensions {
namespace {

// Layers outside 0 to 31 wrap round: 40 tests bit 8, 32 bit 0, and both -1 and 63 bit 31. C++
// leaves shifts by such counts undefined, so the number has to be reduced first.
TEST(LayerMaskExtensionTest, TestsTheLayersBitModulo32) {
    const engine::LayerMask enemyAndDefault = engine::LayerMask::Of({0, 8});
    const struct {
        engine::LayerMask mask;
        int layer;
        bool contains;
    } cases[] = {
        {enemyAndDefault, 8, true},
        {enemyAndDefault, 0, true},
        {enemyAndDefault, 7, false},
        {enemyAndDefault, 40, true},
        {enemyAndDefault, 32, true},
        {enemyAndDefault, 9, false},
        {engine::LayerMask::Of({31}), 31, true},
        {engine::LayerMask::Of({31}), -1, true},
        {engine::LayerMask::Of({31}), 63, true},
        {engine::LayerMask::None(), 8, false},
        {engine::LayerMask::All(), 17, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayerMaskExtension::Contains(c.mask, c.layer), c.contains)
            << "mask " << c.mask.Bits() << ", layer " << c.layer;
}

} // namespace
} // namespace Kel::Extensions
