#pragma once

#include "app/render/Gl.h"
#include "app/render/ShaderProgram.h"
#include "app/render/StreamBuffer.h"
#include "app/render/TextCache.h"
#include "app/render/TextureCache.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/CanvasDrawItem.h"
#include "engine/ui/TextRun.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace app {

/// Draws the live canvases over the picture, in window pixels: images as coloured quads or
/// sprite pictures (horizontal and vertical fills clip the quad, radial fills are tested per
/// pixel with the same rule the engine hit-tests with) and texts from the text cache, every
/// colour multiplied by its canvas groups' alpha. Lives on one GL context.
class UiDrawer {
public:
    /// Builds the shaders and buffers; nullptr with `error` when the context cannot.
    static std::unique_ptr<UiDrawer> Create(TextureCache& textures, TextCache& texts,
                                            std::string& error);
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    /// Draws every live canvas, lowest sort order first, over the bound framebuffer of
    /// `width`×`height` pixels.
    void Draw(int width, int height);
    /// Draw calls of the last frame.
    int LastDrawCalls() const { return drawCalls_; }

    /// A text split at its line breaks: each line a list of (text, run index) pieces.
    using Lines = std::vector<std::vector<std::pair<std::string_view, std::size_t>>>;

private:
    struct Vertex {
        float position[2]; // window pixels
        float uv[2];       // into the bound picture
        float inRect[2];   // 0..1 across the image's rect from its bottom-left corner
        float colour[4];
        float fill[4]; // radial fill: on (1) or off (0), clockwise, amount, start angle
    };
    struct Range {
        GLint first;
        GLsizei count;
        GLuint texture;
        /// Radial fills test each pixel; the rest are drawn by the cheaper programs.
        bool radial;
    };

    UiDrawer(TextureCache& textures, TextCache& texts) : textures_(textures), texts_(texts) {}

    void AddImage(const engine::Image& image, const engine::CanvasDrawItem& item);
    void AddText(const engine::Text& text, const engine::CanvasDrawItem& item);
    /// Pixels across the widest line at a glyph height.
    int WidestLine(const std::vector<engine::TextRun>& runs, const Lines& lines, int pixelSize);
    /// A quad over `pixels` (x, y from the top left) showing the picture's part from (u0, v0)
    /// at the top left to (u1, v1) at the bottom right.
    void AddQuad(engine::Rect pixels, float u0, float v0, float u1, float v1, engine::Rect inRect,
                 engine::Color colour, GLuint texture, const float fill[4]);

    TextureCache& textures_;
    TextCache& texts_;
    std::unique_ptr<ShaderProgram> plain_;
    std::unique_ptr<ShaderProgram> picture_;
    std::unique_ptr<ShaderProgram> radial_;
    GLuint vertexArray_ = 0;
    StreamBuffer vertexBuffer_;
    GLuint whiteTexture_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Range> ranges_;
    int drawCalls_ = 0;
};

} // namespace app
