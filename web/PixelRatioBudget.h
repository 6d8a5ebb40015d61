#pragma once

#include <vector>

namespace web {

/// How many canvas pixels the page gives each of its points. A phone's ratio of 3 costs more
/// than twice the pixels of 2 and looks no sharper at arm's length, so the ratio starts at
/// most at 2; where frames stay slow even so (a weak phone, a software driver) it steps down
/// towards one pixel a point, measured over a second's frames. It never steps back up: a
/// picture that sharpens and blurs by turns is worse than one a little soft.
class PixelRatioBudget {
public:
    static constexpr double LargestRatio = 2.0;
    static constexpr double SmallestRatio = 1.0;
    static constexpr double RatioStep = 0.25;
    /// Slower than this (under 30 a second) at the median, the ratio steps down.
    static constexpr double SlowFrameSeconds = 1.0 / 30.0;
    /// Frames measured per decision.
    static constexpr int FramesPerDecision = 60;
    /// The first frames load the level and build the shaders: they say nothing of the pace.
    static constexpr int FramesIgnoredAtStart = 30;
    /// A frame this long is a hidden tab or a pause, not the drawing's pace.
    static constexpr double LongestMeasuredFrame = 0.25;

    explicit PixelRatioBudget(double deviceRatio);

    /// The ratio to draw at now.
    double Ratio() const { return ratio_; }
    /// Takes one frame's real duration; true when the ratio has just changed.
    bool Record(double frameSeconds);

private:
    double ratio_;
    double floor_;
    int ignored_ = 0;
    std::vector<double> frames_;
};

} // namespace web
