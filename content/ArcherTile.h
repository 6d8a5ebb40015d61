#pragma once

#include "engine/math/Vector3.h"
#include "game/archery/ArcherBlockArea.h"

#include <vector>

namespace engine {
class SceneObject;
}
namespace Kel::Bowline {
class ArcherBlock;
}

namespace content {

/// One platform tile of the archers: its row and where it stands in the level.
struct ArcherTile {
    Kel::Bowline::ArcherBlockArea row = Kel::Bowline::ArcherBlockArea::Mid;
    engine::Vector3 position;
};

/// The first `count` tiles (at most LevelLayout::MaxArcherTiles) in the order they open: the
/// middle row from its centre out, then the front, back and first rows likewise.
std::vector<ArcherTile> ArcherTileLayout(int count);

/// Builds the tiles under `parent`, in the order given ("Archer Tile 1", ...). A tile is four
/// kinematic pieces that fly apart when its archer dies, and an archer figure with a bow
/// ("body", "head", "bowArm" holding the "bow", "drawArm") that plays "ArcherStrecth",
/// "ArcherThrow" and "Die". The figure sits under the tile's pop-in object, which stays at
/// scale 0 until the block opens. The rest poses of the pieces are recorded.
std::vector<Kel::Bowline::ArcherBlock*> BuildArcherTiles(engine::SceneObject& parent,
                                                         const std::vector<ArcherTile>& tiles);

} // namespace content
