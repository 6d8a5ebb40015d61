/*
 * Draws the engine's UI canvases as coloured quads, grouping neighbouring quads into shared draw
 * calls. Draw walks the canvases in draw order; AddImage and AddText turn image and text items
 * into quads, and other graphics are skipped. AddQuad appends to the vertices and to a list of
 * ranges, each with one texture and one shader choice. Draw then uploads the vertices once and
 * issues the ranges in order.
 */
#include "app/render/UiDrawer.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace app {

namespace {

using engine::Color;
using engine::Image;
using engine::Rect;

// The vertex stage for radial fills. Positions arrive in window pixels with y down: on an 800 by
// 600 screen, (200, 150) becomes (-0.5, 0.5). The fill values are equal on a quad's corners, so
// they are passed flat, while rectPoint is interpolated to give the fragment its place in the
// rect.
constexpr const char* UiVertex = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec2 inRect;
layout(location = 3) in vec4 colour;
layout(location = 4) in vec4 fill;
uniform vec2 screenSize;
out vec2 pictureUv;
out vec2 rectPoint;
out vec4 tint;
flat out vec4 radial;
void main() {
    gl_Position = vec4(position.x / screenSize.x * 2.0 - 1.0,
                       1.0 - position.y / screenSize.y * 2.0, 0.0, 1.0);
    pictureUv = uv;
    rectPoint = inRect;
    tint = colour;
    radial = fill;
}
)";

// Most of the UI is plain colour or a picture; only radial fills pay for the angle test, and
// only pictures for the sample (the quads are blended, so a pixel without alpha changes
// nothing and needs no discard).
constexpr const char* PlainVertex = R"(
layout(location = 0) in vec2 position;
layout(location = 3) in vec4 colour;
uniform vec2 screenSize;
out vec4 tint;
void main() {
    gl_Position = vec4(position.x / screenSize.x * 2.0 - 1.0,
                       1.0 - position.y / screenSize.y * 2.0, 0.0, 1.0);
    tint = colour;
}
)";

constexpr const char* PlainFragment = R"(
in vec4 tint;
out vec4 result;
void main() {
    result = tint;
}
)";

constexpr const char* PictureVertex = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 3) in vec4 colour;
uniform vec2 screenSize;
out vec2 pictureUv;
out vec4 tint;
void main() {
    gl_Position = vec4(position.x / screenSize.x * 2.0 - 1.0,
                       1.0 - position.y / screenSize.y * 2.0, 0.0, 1.0);
    pictureUv = uv;
    tint = colour;
}
)";

constexpr const char* PictureFragment = R"(
in vec2 pictureUv;
in vec4 tint;
uniform sampler2D picture;
out vec4 result;
void main() {
    result = tint * texture(picture, pictureUv);
    if (result.a <= 0.0)
        discard;
}
)";

// The radial rule is the engine's: the angle from the start direction to the point, turned
// the fill's way and wrapped into 0..360 degrees, must be below amount × 360.
constexpr const char* UiFragment = R"(
in vec2 pictureUv;
in vec2 rectPoint;
in vec4 tint;
flat in vec4 radial;
uniform sampler2D picture;
out vec4 result;
void main() {
    if (radial.x > 0.5) {
        vec2 fromCentre = rectPoint - vec2(0.5);
        if (dot(fromCentre, fromCentre) > 0.0) {
            float turned = degrees(atan(fromCentre.y, fromCentre.x)) - radial.w;
            if (radial.y > 0.5)
                turned = -turned;
            if (mod(turned, 360.0) >= radial.z * 360.0)
                discard;
        }
    }
    result = tint * texture(picture, pictureUv);
    if (result.a <= 0.0)
        discard;
}
)";

/// The start direction of a radial fill as an angle, counter-clockwise from +x with +y up.
float StartAngle(Image::FillOrigin origin) {
    // The fragment shader subtracts this angle. From the bottom, clockwise, with amount 0.25, a
    // point at -135 degrees turns to -45, negated 45, which is below 90 and kept. A point at 0
    // turns to 90, negated -90, wrapped to 270 and dropped. So the quarter from bottom to left is
    // filled.
    switch (origin) {
    case Image::FillOrigin::Bottom:
        return -90.0f;
    case Image::FillOrigin::Right:
        return 0.0f;
    case Image::FillOrigin::Top:
        return 90.0f;
    case Image::FillOrigin::Left:
        return 180.0f;
    }
    return -90.0f;
}

/// Splits runs at line breaks: each line is a list of (text, run index) pieces.
UiDrawer::Lines SplitLines(const std::vector<engine::TextRun>& runs) {
    // Starts with one line, so even an empty list of runs gives one. A break opens a new line but
    // keeps the run's index: a first run of a, break, b and a second run c give (a, 0) and then
    // (b, 0), (c, 1). The views point into the runs' text, so the runs must outlive the lines.
    std::vector<std::vector<std::pair<std::string_view, std::size_t>>> lines(1);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        std::string_view rest = runs[i].text;
        for (;;) {
            const std::size_t lineBreak = rest.find('\n');
            // Empty pieces are left out but their line stays, so a blank line keeps its height.
            if (!rest.substr(0, lineBreak).empty())
                lines.back().emplace_back(rest.substr(0, lineBreak), i);
            if (lineBreak == std::string_view::npos)
                break;
            lines.emplace_back();
            rest.remove_prefix(lineBreak + 1);
        }
    }
    return lines;
}

} // namespace

// Returns nullptr if one of the programs is missing, before the vertex array and the white texture
// are made. The drawer refers to both caches, so they must outlive it.
std::unique_ptr<UiDrawer> UiDrawer::Create(TextureCache& textures, TextCache& texts,
                                           std::string& error) {
    std::unique_ptr<UiDrawer> drawer(new UiDrawer(textures, texts));
    drawer->plain_ = ShaderProgram::Build("UI colour", PlainVertex, PlainFragment, error);
    drawer->picture_ = ShaderProgram::Build("UI picture", PictureVertex, PictureFragment, error);
    drawer->radial_ = ShaderProgram::Build("UI radial fill", UiVertex, UiFragment, error);
    if (!drawer->plain_ || !drawer->picture_ || !drawer->radial_)
        return nullptr;
    glGenVertexArrays(1, &drawer->vertexArray_);
    glBindVertexArray(drawer->vertexArray_);
    // The attribute pointers below record this buffer in the vertex array, so Draw binds only the
    // array to read it. Locations and sizes must match the shaders' layout lines and the Vertex
    // fields.
    glBindBuffer(GL_ARRAY_BUFFER, drawer->vertexBuffer_.Name());
    constexpr GLsizei stride = sizeof(Vertex);
    auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 2, offsetof(Vertex, inRect));
    attribute(3, 4, offsetof(Vertex, colour));
    attribute(4, 4, offsetof(Vertex, fill));
    glBindVertexArray(0);

    // Radial fills without a picture sample this one white pixel, which leaves the tint unchanged.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &drawer->whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, drawer->whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return drawer;
}

UiDrawer::~UiDrawer() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteTextures(1, &whiteTexture_);
}

// Gathering the quads can upload textures and so change the bound texture, which is why the ranges
// bind their own while drawing. With nothing to draw, or a window without area, the draw count
// stays 0.
void UiDrawer::Draw(int width, int height) {
    drawCalls_ = 0;
    vertices_.clear();
    ranges_.clear();
    for (const engine::Canvas* canvas : engine::Canvas::LiveInDrawOrder())
        for (const engine::CanvasDrawItem& item : canvas->DrawList()) {
            if (const auto* image = dynamic_cast<const Image*>(item.graphic))
                AddImage(*image, item);
            else if (const auto* text = dynamic_cast<const engine::Text*>(item.graphic))
                AddText(*text, item);
        }
    if (vertices_.empty() || width <= 0 || height <= 0)
        return;

    glBindVertexArray(vertexArray_);
    vertexBuffer_.Fill(GL_ARRAY_BUFFER, vertices_.data(), vertices_.size() * sizeof(Vertex));
    for (const auto* program : {plain_.get(), picture_.get(), radial_.get()}) {
        program->Use();
        glUniform2f(program->Uniform("screenSize"), static_cast<float>(width),
                    static_cast<float>(height));
        if (program != plain_.get())
            glUniform1i(program->Uniform("picture"), 0);
    }
    // The loop above ended with the radial program in use. Reordering its list means changing this
    // start value too, or the first range may draw with the wrong program.
    const ShaderProgram* current = radial_.get();
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha is blended apart from colour, so half-transparent UI over an opaque pixel keeps it
    // opaque: 0.5 + 0.5 × 1 = 1. The colour's source factor would give 0.5 × 0.5 + 0.5 × 1 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The ranges run in the order the quads were added, so later items cover earlier ones without
    // a depth test.
    for (const Range& range : ranges_) {
        const ShaderProgram* program = range.radial    ? radial_.get()
                                       : range.texture ? picture_.get()
                                                       : plain_.get();
        if (program != current)
            program->Use();
        current = program;
        if (program != plain_.get())
            glBindTexture(GL_TEXTURE_2D, range.texture ? range.texture : whiteTexture_);
        glDrawArrays(GL_TRIANGLES, range.first, range.count);
        ++drawCalls_;
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void UiDrawer::AddImage(const Image& image, const engine::CanvasDrawItem& item) {
    Color colour = image.Colour();
    colour.a *= item.groupAlpha;
    if (!(colour.a > 0.0f))
        return;
    GLuint texture = 0;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (const auto& sprite = image.GetSprite(); sprite && sprite->GetTexture()) {
        texture = textures_.Get(sprite->GetTexture());
        const Rect pixels = sprite->PixelRect();
        const float w = static_cast<float>(sprite->GetTexture()->Width());
        const float h = static_cast<float>(sprite->GetTexture()->Height());
        // Picture coordinates are fractions of the whole texture: pixels 16 to 48 of a 64 wide one
        // give 0.25 to 0.75.
        u0 = pixels.XMin() / w;
        u1 = pixels.XMax() / w;
        v0 = pixels.YMin() / h;
        v1 = pixels.YMax() / h;
    }
    const Rect rect = item.screenRect;
    // In the order the radial shader reads it: switch, clockwise, amount, start angle. The default
    // is switched off.
    float fill[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    // The part of the rect drawn, as 0..1 of its width and height from the bottom left.
    Rect shown{0.0f, 0.0f, 1.0f, 1.0f};
    if (image.GetType() == Image::Type::Filled) {
        const float amount = image.FillAmount();
        if (!(amount > 0.0f))
            return;
        const Image::FillOrigin origin = image.GetFillOrigin();
        switch (image.GetFillMethod()) {
        case Image::FillMethod::Horizontal:
            // Rect and picture are cut by the same fractions, so a fill reveals the picture
            // instead of squeezing it. An amount of 0.25 from the right shows x from 0.75 to 1; an
            // origin other than Right counts as left.
            shown = origin == Image::FillOrigin::Right ? Rect{1.0f - amount, 0.0f, amount, 1.0f}
                                                       : Rect{0.0f, 0.0f, amount, 1.0f};
            break;
        case Image::FillMethod::Vertical:
            shown = origin == Image::FillOrigin::Top ? Rect{0.0f, 1.0f - amount, 1.0f, amount}
                                                     : Rect{0.0f, 0.0f, 1.0f, amount};
            break;
        case Image::FillMethod::Radial360:
            // A full circle needs no angle test, so it goes out as an ordinary quad and can share
            // a draw call with its neighbours.
            if (amount < 1.0f) {
                fill[0] = 1.0f;
                fill[1] = image.FillClockwise() ? 1.0f : 0.0f;
                fill[2] = amount;
                fill[3] = StartAngle(origin);
            }
            break;
        }
    }
    // From the rect's bottom-left fractions to window pixels (y down) and picture coordinates
    // (v down from the picture's top).
    const Rect pixels{rect.x + shown.x * rect.width,
                      rect.y + (1.0f - shown.y - shown.height) * rect.height,
                      shown.width * rect.width, shown.height * rect.height};
    // A vertical fill of 0.25 from the bottom has shown.y 0 and height 0.25, so 1 - 0 - 0.25 =
    // 0.75: the quad begins three quarters down the rect, and sv0 lies three quarters of the way
    // from v0 to v1.
    const float su0 = u0 + (u1 - u0) * shown.x;
    const float su1 = u0 + (u1 - u0) * (shown.x + shown.width);
    const float sv0 = v0 + (v1 - v0) * (1.0f - shown.y - shown.height);
    const float sv1 = v0 + (v1 - v0) * (1.0f - shown.y);
    AddQuad(pixels, su0, sv0, su1, sv1, shown, colour, texture, fill);
}

// Measures by rendering through the text cache, so the measured size is cached like a drawn one
// and the widths are those AddText would place. Pieces the cache returns as null add nothing.
int UiDrawer::WidestLine(const std::vector<engine::TextRun>& runs, const Lines& lines,
                         int pixelSize) {
    int widest = 0;
    for (const auto& line : lines) {
        int width = 0;
        for (const auto& [part, runIndex] : line)
            if (const TextCache::Piece* piece = texts_.Get(part, pixelSize, runs[runIndex].bold))
                width += piece->width;
        widest = std::max(widest, width);
    }
    return widest;
}

void UiDrawer::AddText(const engine::Text& text, const engine::CanvasDrawItem& item) {
    int pixelSize =
        static_cast<int>(std::lround(text.FontSize() * item.scaleFactor * item.localScale));
    if (pixelSize <= 0 || !(text.Colour().a * item.groupAlpha > 0.0f))
        return;
    const std::vector<engine::TextRun> runs = text.Runs();
    const Lines lines = SplitLines(runs);
    if (text.ShrinkToFit() && item.screenRect.width > 0.0f) {
        // Glyph widths scale with the size, so one measurement gives the size that fits.
        const int widest = WidestLine(runs, lines, pixelSize);
        // A widest line of 300 at size 24 in a rect 200 wide gives 24 × 200 / 300 = 16. Fractions
        // are cut off, towards the smaller size, and 1 is the floor.
        if (static_cast<float>(widest) > item.screenRect.width)
            pixelSize =
                std::max(1, static_cast<int>(static_cast<float>(pixelSize) * item.screenRect.width /
                                             static_cast<float>(widest)));
    }
    const int lineHeight = texts_.LineHeight(pixelSize, text.Bold());

    using Alignment = engine::Text::Alignment;
    const Alignment alignment = text.GetAlignment();
    // Relies on the enum running row by row, three to a row: 5 gives column 2 and row 1, right and
    // middle.
    const int column = static_cast<int>(alignment) % 3; // left, centre, right
    const int row = static_cast<int>(alignment) / 3;    // upper, middle, lower
    const Rect rect = item.screenRect;
    const float blockHeight = static_cast<float>(lineHeight) * static_cast<float>(lines.size());
    float top = rect.y;
    // A block of 60 in a rect of 100 starts 20 down; one taller than the rect gets a negative
    // offset and sticks out equally at both ends.
    if (row == 1)
        top = rect.y + (rect.height - blockHeight) * 0.5f;
    else if (row == 2)
        top = rect.y + rect.height - blockHeight;

    const float noFill[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    for (const auto& line : lines) {
        // Null pieces are stored as well, so pieces[i] still belongs to line[i] and its run's
        // colour. The line's full width has to be known before its first piece can be placed.
        std::vector<const TextCache::Piece*> pieces;
        int lineWidth = 0;
        for (const auto& [part, runIndex] : line) {
            const TextCache::Piece* piece = texts_.Get(part, pixelSize, runs[runIndex].bold);
            pieces.push_back(piece);
            lineWidth += piece ? piece->width : 0;
        }
        float x = rect.x;
        if (column == 1)
            x = rect.x + (rect.width - static_cast<float>(lineWidth)) * 0.5f;
        else if (column == 2)
            x = rect.x + rect.width - static_cast<float>(lineWidth);
        // Whole pixels keep the glyphs sharp.
        x = std::round(x);
        const float y = std::round(top);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (!pieces[i])
                continue;
            Color colour = runs[line[i].second].colour;
            colour.a *= item.groupAlpha;
            const Rect placed{x, y, static_cast<float>(pieces[i]->width),
                              static_cast<float>(pieces[i]->height)};
            AddQuad(placed, 0.0f, 0.0f, 1.0f, 1.0f, {0.0f, 0.0f, 1.0f, 1.0f}, colour,
                    pieces[i]->texture, noFill);
            x += static_cast<float>(pieces[i]->width);
        }
        top += static_cast<float>(lineHeight);
    }
}

// Appends one quad with its colour and fill repeated on each vertex. inRect measures y upwards
// while pixels measures it downwards, so the top corners get the larger inRect y.
void UiDrawer::AddQuad(Rect pixels, float u0, float v0, float u1, float v1, Rect inRect,
                       Color colour, GLuint texture, const float fill[4]) {
    const bool radial = fill[0] > 0.5f;
    // Only the last range can be extended, since joining an earlier one would change the painting
    // order: textures A, A, B, A give three ranges. The fill values sit in the vertices, so radial
    // quads with different amounts can share a range.
    if (ranges_.empty() || ranges_.back().texture != texture || ranges_.back().radial != radial)
        ranges_.push_back({static_cast<GLint>(vertices_.size()), 0, texture, radial});
    const float left = pixels.x;
    const float right = pixels.x + pixels.width;
    const float top = pixels.y;
    const float bottom = pixels.y + pixels.height;
    const float rectLeft = inRect.x;
    const float rectRight = inRect.x + inRect.width;
    const float rectBottom = inRect.y;
    const float rectTop = inRect.y + inRect.height;
    const Vertex corners[4] = {
        {{left, top}, {u0, v0}, {rectLeft, rectTop}, {}, {}},
        {{right, top}, {u1, v0}, {rectRight, rectTop}, {}, {}},
        {{right, bottom}, {u1, v1}, {rectRight, rectBottom}, {}, {}},
        {{left, bottom}, {u0, v1}, {rectLeft, rectBottom}, {}, {}},
    };
    // Two triangles share the diagonal from top left to bottom right; Draw turns culling off, so
    // their winding does not matter.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        Vertex vertex = corners[i];
        vertex.colour[0] = colour.r;
        vertex.colour[1] = colour.g;
        vertex.colour[2] = colour.b;
        vertex.colour[3] = colour.a;
        std::copy(fill, fill + 4, vertex.fill);
        vertices_.push_back(vertex);
    }
    ranges_.back().count += 6;
}

} // namespace app
