#pragma once

#include "app/render/Gl.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace app {

/// Renders strings with the UI font (DejaVu Sans, regular and bold) through stb_truetype, the
/// same on the desktop and in the browser, and
/// keeps each rendered string as a GL texture while it is being drawn: a string not drawn for
/// `KeepFrames` frames is dropped, so counters that change every frame do not pile up.
/// Glyphs are white with their coverage in alpha; the drawing tints them. Lives on one GL
/// context.
class TextCache {
public:
    static constexpr const char* RegularFontFile =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BoldFontFile =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int KeepFrames = 120;
    static constexpr int MinPixelSize = 1;
    static constexpr int MaxPixelSize = 512;

    /// A rendered string: its texture and size in pixels.
    struct Piece {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
    };

    /// Reads both fonts; nullptr with `error` naming the font file that cannot be read or is
    /// not a font.
    static std::unique_ptr<TextCache> Create(std::string& error);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The string rendered at a glyph height of `pixelSize` (clamped to the limits above);
    /// nullptr for an empty string or one the font cannot render. Transient: valid until the
    /// next EndFrame.
    const Piece* Get(std::string_view text, int pixelSize, bool bold);
    /// Pixels from one line's top to the next line's top.
    int LineHeight(int pixelSize, bool bold);
    /// Ends a frame: drops the strings that have not been drawn for a while.
    void EndFrame();
    std::size_t Count() const { return pieces_.size(); }

private:
    struct Entry {
        Piece piece;
        std::uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, bool>;
    // Orders keys by their text's characters, so a lookup needs no copy of the text.
    struct KeyOrder {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return std::tuple<std::string_view, int, bool>(std::get<0>(a), std::get<1>(a),
                                                           std::get<2>(a)) <
                   std::tuple<std::string_view, int, bool>(std::get<0>(b), std::get<1>(b),
                                                           std::get<2>(b));
        }
    };

    struct Face;

    TextCache();
    const Face& FontFace(bool bold) const { return *faces_[bold ? 1 : 0]; }
    static int ClampSize(int pixelSize);

    std::unique_ptr<Face> faces_[2];
    std::map<Key, Entry, KeyOrder> pieces_;
    std::uint64_t frame_ = 0;
};

} // namespace app
