#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace engine {

/// A fading streak behind a moving object (an arrow in flight): each frame, after everything
/// has moved, it records its object's world position and drops the points that have lived
/// Time() seconds of game time. The points go when the trail is disabled, so an object taken
/// from a pool does not streak from where it was before.
///
/// Aligned to a cache line, so that all a frame reads before the points sits on its first two.
class alignas(64) TrailRenderer final : public Renderer {
public:
    struct Point {
        Vector3 position;
        double time = 0.0; ///< game time when recorded
    };

    /// The recorded points, oldest first, in a ring that grows only while the trail gets
    /// longer: every arrow in flight records and drops a point each frame. A usual trail fits
    /// in the ring held inside the renderer itself, beside what else the frame reads.
    class PointList {
    public:
        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Point;
            using difference_type = std::ptrdiff_t;
            using pointer = const Point*;
            using reference = const Point&;

            Iterator() = default;
            const Point& operator*() const { return (*list_)[index_]; }
            const Point* operator->() const { return &(*list_)[index_]; }
            Iterator& operator++() {
                ++index_;
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++index_;
                return before;
            }
            bool operator==(const Iterator& other) const { return index_ == other.index_; }

        private:
            friend class PointList;
            Iterator(const PointList& list, std::size_t index) : list_(&list), index_(index) {}
            const PointList* list_ = nullptr;
            std::size_t index_ = 0;
        };

        bool empty() const { return count_ == 0; }
        std::size_t size() const { return count_; }
        /// The i-th oldest point; i below size().
        const Point& operator[](std::size_t i) const { return Slots()[(first_ + i) & mask_]; }
        const Point& front() const { return (*this)[0]; }
        const Point& back() const { return (*this)[count_ - 1]; }
        Iterator begin() const { return {*this, 0}; }
        Iterator end() const { return {*this, count_}; }

    private:
        friend class TrailRenderer;
        void PushBack(const Point& point);
        void PopFront() {
            first_ = (first_ + 1) & mask_;
            --count_;
            if (count_ > 0)
                oldestTime_ = Slots()[first_].time;
        }
        void Clear() { first_ = count_ = 0; }
        // Copies of the oldest point's time and the newest point's position, which is all a
        // frame asks of the points unless one expires or another is added; valid while not
        // empty.
        double OldestTime() const { return oldestTime_; }
        Vector3 NewestPosition() const { return newestPosition_; }

        static constexpr std::uint32_t HeldCapacity = 16; // a power of two
        // A grown ring is never the held size, so the mask tells which one is in use without
        // a look at the spill.
        bool Spilled() const { return mask_ != HeldCapacity - 1; }
        const Point* Slots() const { return Spilled() ? spill_.data() : held_.data(); }
        Point* Slots() { return Spilled() ? spill_.data() : held_.data(); }

        // Small counts and the copies, so that all a frame reads before the points shares
        // one line with the trail's settings.
        std::uint32_t first_ = 0;
        std::uint32_t count_ = 0;
        std::uint32_t mask_ = HeldCapacity - 1; // the ring's size less one
        Vector3 newestPosition_;
        double oldestTime_ = 0.0;
        std::vector<Point> spill_; // empty, or the ring (a power of two) of a longer trail
        std::array<Point, HeldCapacity> held_;
    };

    /// Seconds a point lives; 0 shows no trail.
    float Time() const { return time_; }
    /// A negative or non-finite time is logged and refused.
    void SetTime(float seconds);
    float Width() const { return width_; }
    void SetWidth(float width);
    Color Colour() const { return colour_; }
    void SetColour(Color colour) { colour_ = colour; }
    /// World units the object must move before another point is recorded.
    float MinVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float distance);

    /// While off, no new points are recorded; the old ones still fade out.
    bool Emitting() const { return emitting_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }
    void Clear() { points_.Clear(); }

    /// Oldest first, in world space.
    const PointList& Points() const { return points_; }

protected:
    void OnEnable() override;
    void OnLateFrame() override;
    void OnDisable() override;

private:
    // What each frame reads first, beside the points' counts.
    float time_ = 0.2f;
    float minVertexDistance_ = 0.05f;
    bool emitting_ = true;
    PointList points_;
    float width_ = 0.1f;
    Color colour_ = Color::White();
};

} // namespace engine
