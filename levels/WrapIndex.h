#pragma once

namespace Kel::Managers {

/// `value` mod `count` as an index into `count` entries (`count` > 0). Equal to the plain
/// remainder for the values the game stores; a negative value, which only a damaged save
/// holds, still lands inside the entries instead of before them.
constexpr int WrapIndex(long long value, int count) {
    const long long remainder = value % count;
    return static_cast<int>(remainder < 0 ? remainder + count : remainder);
}

} // namespace Kel::Managers
