#pragma once

#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// How a surface looks: a main colour, named colour properties the drawing program's shaders
/// read (a gradient background reads "_TopColor" and "_BottomColor"), whether it is see-through
/// and where it falls in the drawing order. Shared and mutable: every renderer holding the same
/// material changes with it; copy it for a look of one object's own.
class Material {
public:
    /// Drawing order: lower queues first. Opaque surfaces draw front to back within a queue,
    /// transparent ones back to front.
    static constexpr int BackgroundQueue = 1000;
    static constexpr int OpaqueQueue = 2000;
    static constexpr int TransparentQueue = 3000;

    explicit Material(std::string name = {}, Color colour = Color::White())
        : name_(std::move(name)), colour_(colour) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Color Colour() const { return colour_; }
    void SetColour(Color colour) { colour_ = colour; }
    /// Sets a named colour property, adding it the first time; an empty name is logged and
    /// refused.
    void SetColour(std::string_view property, Color colour);
    /// The named colour, or nullopt when the material has no such property.
    std::optional<Color> GetColour(std::string_view property) const;
    bool HasColour(std::string_view property) const { return GetColour(property).has_value(); }
    /// Every named colour in the order first set.
    const std::vector<std::pair<std::string, Color>>& Colours() const { return colours_; }

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }
    int RenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

private:
    std::string name_;
    Color colour_;
    std::vector<std::pair<std::string, Color>> colours_;
    bool transparent_ = false;
    int renderQueue_ = OpaqueQueue;
};

} // namespace engine
