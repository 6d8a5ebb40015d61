#pragma once

#include "engine/math/Color.h"

/// The colours the menus share: light text on dark, see-through plates over the field.
namespace content::UiColours {

inline constexpr engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color Pale{0.9f, 0.92f, 0.96f, 1.0f};
inline constexpr engine::Color Plate{0.07f, 0.09f, 0.16f, 0.62f};
inline constexpr engine::Color Card{0.12f, 0.15f, 0.25f, 1.0f};
inline constexpr engine::Color Dim{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr engine::Color Gold{1.0f, 0.78f, 0.22f, 1.0f};
inline constexpr engine::Color Ink{0.12f, 0.13f, 0.2f, 1.0f};

} // namespace content::UiColours
