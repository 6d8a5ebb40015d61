#pragma once

namespace content {

/// Where things stand on the field of a level (the stage is 12 units wide, x from -6 to 6,
/// and runs from z -6 to z 34). The camera looks from behind the archers, so small z is the
/// bottom of the screen.
namespace LevelLayout {

inline constexpr float FieldHalfWidth = 6.0f;
inline constexpr float FieldNearZ = -6.0f;
inline constexpr float FieldFarZ = 34.0f;

/// The archer rows, in the order of the standard volley's depth offsets (Back -1, Mid 0,
/// Front +1, First +2), so the rows' arrows land staggered as the rows stand.
inline constexpr float BackRowZ = -1.3f;
inline constexpr float MidRowZ = 0.0f;
inline constexpr float FrontRowZ = 1.3f;
inline constexpr float FirstRowZ = 2.6f;
/// Four tiles a row.
inline constexpr int TilesPerRow = 4;
inline constexpr float TileSpacing = 1.35f;
inline constexpr int MaxArcherTiles = 4 * TilesPerRow;

/// Enemies walk to this depth, then leap onto an archer tile.
inline constexpr float AttackLineZ = 4.0f;
/// Spawn positions lie at least this far beyond the attack line, so every enemy walks in.
inline constexpr float NearestSpawnZ = AttackLineZ + 4.0f;

/// The marker sweeps between these depths while the player aims.
inline constexpr float SweepNearZ = 5.0f;
inline constexpr float SweepFarZ = 24.0f;
/// Enemies inside this box (centre depth and depth span; it spans the field's width) draw
/// homing volleys.
inline constexpr float TargetBoxCentreZ = 11.5f;
inline constexpr float TargetBoxDepth = 15.0f;

} // namespace LevelLayout

} // namespace content
