#pragma once

namespace engine {

/// The screen edge a standard-size banner sits against.
enum class BannerPosition { Bottom, Top };

} // namespace engine
