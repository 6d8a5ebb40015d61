#pragma once

#include "engine/physics/TriggerContact.h"

#include <cstdint>
#include <vector>

class btCollisionDispatcher;
struct btBroadphasePair;
struct btDispatcherInfo;

namespace engine {
class Collider;
} // namespace engine

namespace engine::detail {

struct ColliderEntry;
struct Record;
struct WorldState;

/// Finds, during a step's collision pass, which triggers overlap which colliders by their
/// exact shapes, and after it which of those overlaps began in that step. Runs no game code:
/// the contacts are only collected, for the runtime to hand out.
class TriggerContacts {
public:
    explicit TriggerContacts(WorldState& state) : state_(state) {}

    /// The dispatcher's near callback: triggers get the shape test, all else Bullet's.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);

    /// Forgets the last step's starts; the collision pass that follows fills the overlaps.
    void BeginStep() {
        overlaps_.clear();
        started_.clear();
    }
    /// After the collision pass: the overlaps not there in the step before become the starts.
    void CollectStarts();
    const std::vector<TriggerContact>& Started() const { return started_; }

private:
    /// Two colliders found overlapping in a step, the one that joined first first.
    struct Overlap {
        std::uint64_t first;
        std::uint64_t second;
        Collider* a;
        Collider* b;
        bool operator<(const Overlap& other) const {
            return first != other.first ? first < other.first : second < other.second;
        }
        bool SamePair(const Overlap& other) const {
            return first == other.first && second == other.second;
        }
    };

    void FindTriggerOverlaps(btBroadphasePair& pair, const Record& a, const Record& b);
    /// Whether the trigger's bounds meet the other side's, where they are now.
    bool BoundsMeet(const ColliderEntry& trigger, const Record& other) const;
    void AddOverlap(const ColliderEntry& trigger, const ColliderEntry& touched);

    WorldState& state_;
    std::vector<Overlap> overlaps_;       // found by this step's collision pass
    std::vector<Overlap> previous_;       // those of the step before, sorted
    std::vector<TriggerContact> started_; // this step's starts, in order
};

} // namespace engine::detail
