#pragma once

namespace Kel::Managers::Game {

class KelBehaviour;

/// Orders KelBehaviour components by their initialisation rank.
class KelMonoComparetor {
public:
    /// 1 when x ranks after y, -1 when before, 0 for the same rank.
    int Compare(const KelBehaviour& x, const KelBehaviour& y) const;
};

} // namespace Kel::Managers::Game
