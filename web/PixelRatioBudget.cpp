/*
 * Lowers the canvas pixel ratio step by step while the median of a batch of measured frames is
 * slow, down to a floor. Record takes the frame times, and when it returns true the caller has a
 * new Ratio to apply.
 */
#include "web/PixelRatioBudget.h"

#include <algorithm>
#include <cmath>

namespace web {

PixelRatioBudget::PixelRatioBudget(double deviceRatio) {
    // A page zoomed out below one pixel a point keeps its own ratio.
    const double device = std::isfinite(deviceRatio) && deviceRatio > 0 ? deviceRatio : 1.0;
    ratio_ = std::min(device, LargestRatio);
    floor_ = std::min(device, SmallestRatio);
    frames_.reserve(FramesPerDecision);
}

bool PixelRatioBudget::Record(double frameSeconds) {
    if (ignored_ < FramesIgnoredAtStart) {
        ++ignored_;
        return false;
    }
    if (!(frameSeconds > 0) || frameSeconds > LongestMeasuredFrame || ratio_ <= floor_)
        return false;
    frames_.push_back(frameSeconds);
    if (static_cast<int>(frames_.size()) < FramesPerDecision)
        return false;
    const auto middle = frames_.begin() + FramesPerDecision / 2;
    std::nth_element(frames_.begin(), middle, frames_.end());
    const bool slow = *middle > SlowFrameSeconds;
    frames_.clear();
    if (!slow)
        return false;
    // A device ratio of 1.6 goes to 1.35, 1.1 and then 1.0, where the floor holds it.
    ratio_ = std::max(floor_, ratio_ - RatioStep);
    return true;
}

} // namespace web
