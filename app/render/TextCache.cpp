/*
 * Turns UTF-8 strings into OpenGL textures, one per combination of text, clamped pixel size and
 * weight. Create loads both faces up front, so later calls use them without a check. Get looks a
 * string up and, on a miss, measures it, draws its glyphs into one coverage picture and uploads
 * that. It stamps the entry with the frame counter that EndFrame compares and then advances. Get,
 * EndFrame and the destructor need the GL context current.
 */
#include "app/render/TextCache.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace app {

/// One font file in memory and stb_truetype's view of it; the view points into the bytes.
struct TextCache::Face {
    // Must not change once stbtt_InitFont has run: growing the vector could move the bytes that
    // info points into.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0;
    // Negative when it lies below the baseline, so ascent - descent is the full height; these
    // metrics are in unscaled font units.
    int descent = 0;
    int lineGap = 0;

    // The pixel size is the font's em, as a point size at 72 dots per inch gives it.
    float Scale(int pixelSize) const {
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    }
};

namespace {

bool ReadFile(const char* path, std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    unsigned char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // fread returns 0 at the end and on an error alike; ferror tells them apart and has to be
    // asked before the file is closed.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// UTF-8 to code points; a broken sequence stands for U+FFFD, as the font shows it.
std::vector<int> CodePoints(std::string_view text) {
    std::vector<int> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length; a continuation byte, or one from 0xF8 up,
        // cannot start a sequence and gives 0.
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask leaves the lead byte's payload, and each following byte adds six bits: C3 A9
        // gives 3, then 3 << 6 | 0x29 = 0xE9.
        int point = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = valid && (next >> 6) == 2;
            point = (point << 6) | (next & 0x3F);
        }
        points.push_back(valid ? point : 0xFFFD);
        // A broken sequence skips one byte only, so good text after it survives: E2 41 42 gives
        // U+FFFD, A, B.
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return points;
}

} // namespace

TextCache::TextCache() = default;

std::unique_ptr<TextCache> TextCache::Create(std::string& error) {
    std::unique_ptr<TextCache> cache(new TextCache());
    for (const bool bold : {false, true}) {
        const char* path = bold ? BoldFontFile : RegularFontFile;
        auto face = std::make_unique<Face>();
        if (!ReadFile(path, face->bytes)) {
            error = std::string("the UI font '") + path +
                    "' cannot be read (install fonts-dejavu-core): " + std::strerror(errno);
            return nullptr;
        }
        const int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
            error = std::string("the UI font '") + path + "' is not a font file";
            return nullptr;
        }
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        // Moving the pointer leaves the Face itself where it is, so info stays valid.
        cache->faces_[bold ? 1 : 0] = std::move(face);
    }
    return cache;
}

TextCache::~TextCache() {
    for (auto& [key, entry] : pieces_)
        glDeleteTextures(1, &entry.piece.texture);
}

// Get and LineHeight both clamp here, so they agree on out-of-range sizes: 0 becomes 1, and 600
// and 700 share the entries for 512.
int TextCache::ClampSize(int pixelSize) {
    return std::clamp(pixelSize, MinPixelSize, MaxPixelSize);
}

const TextCache::Piece* TextCache::Get(std::string_view text, int pixelSize, bool bold) {
    if (text.empty())
        return nullptr;
    pixelSize = ClampSize(pixelSize);
    auto found = pieces_.find(std::make_tuple(text, pixelSize, bold));
    if (found != pieces_.end()) {
        found->second.lastUsed = frame_;
        return &found->second.piece;
    }
    const Face& face = FontFace(bold);
    const stbtt_fontinfo* info = &face.info;
    const float scale = face.Scale(pixelSize);
    const std::vector<int> points = CodePoints(text);

    // Pen positions first, so the picture is as wide as the advances and the ink need.
    std::vector<float> pens(points.size());
    // Ink may reach past the advance: with the last pen at 10.4, an advance of 5.2 and ink ending
    // at 7, the pen stops at 15.6 but the picture must be 17 wide.
    float pen = 0.0f;
    float right = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        pens[i] = pen;
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(info, points[i], &advance, &bearing);
        int x1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(info, points[i], scale, scale, pen - std::floor(pen),
                                            0.0f, nullptr, nullptr, &x1, nullptr);
        right = std::max(right, std::floor(pen) + static_cast<float>(x1));
        pen += static_cast<float>(advance) * scale;
        if (i + 1 < points.size())
            pen +=
                static_cast<float>(stbtt_GetCodepointKernAdvance(info, points[i], points[i + 1])) *
                scale;
    }
    const int width = std::max(1, static_cast<int>(std::ceil(std::max(pen, right))));
    // Height and baseline come from the face, not from the ink, so strings of one size and weight
    // line up side by side. Ascent 1900 and descent -480 at a scale of 1/128 give height 19 and
    // baseline 15.
    const int height = std::max(
        1, static_cast<int>(std::ceil(static_cast<float>(face.ascent - face.descent) * scale)));
    const int baseline = static_cast<int>(std::lround(static_cast<float>(face.ascent) * scale));

    // Each glyph is drawn on its own and kept where it is the darker, so overlapping
    // neighbours (kerned pairs, italics of the font) do not cut into each other.
    std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * height, 0);
    std::vector<unsigned char> glyph;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The same fraction as in the measuring pass, so the glyph's box matches the width found
        // there.
        const float shift = pens[i] - std::floor(pens[i]);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(info, points[i], scale, scale, shift, 0.0f, &x0, &y0,
                                            &x1, &y1);
        const int w = x1 - x0;
        const int h = y1 - y0;
        if (w <= 0 || h <= 0)
            continue;
        glyph.assign(static_cast<std::size_t>(w) * h, 0);
        stbtt_MakeCodepointBitmapSubpixel(info, glyph.data(), w, h, w, scale, scale, shift, 0.0f,
                                          points[i]);
        // x0 is negative when ink starts left of the pen; whatever falls outside the picture is
        // cut below.
        const int left = static_cast<int>(std::floor(pens[i])) + x0;
        const int top = baseline + y0;
        for (int y = 0; y < h; ++y) {
            const int row = top + y;
            if (row < 0 || row >= height)
                continue;
            for (int x = 0; x < w; ++x) {
                const int column = left + x;
                if (column < 0 || column >= width)
                    continue;
                unsigned char& into = coverage[static_cast<std::size_t>(row) * width + column];
                into = std::max(into, glyph[static_cast<std::size_t>(y) * w + x]);
            }
        }
    }
    // White glyphs with their coverage in alpha, as the drawing tints them. The outlines are
    // not hinted to the pixel grid, so a thin stroke spreads over two half-covered pixels;
    // lifting the coverage a little keeps small text as solid as hinted text.
    std::vector<unsigned char> rgba(coverage.size() * 4, 255);
    // The product is an int, so it is capped rather than wrapped: 100 becomes 150, and 170 and
    // more become 255.
    for (std::size_t i = 0; i < coverage.size(); ++i)
        rgba[i * 4 + 3] = static_cast<unsigned char>(std::min(255, coverage[i] * 3 / 2));

    Entry entry;
    entry.piece.width = width;
    entry.piece.height = height;
    entry.lastUsed = frame_;
    glGenTextures(1, &entry.piece.texture);
    glBindTexture(GL_TEXTURE_2D, entry.piece.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    // Only level 0 exists; the default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Map nodes do not move, so a Piece pointer stays good through later Get calls, until EndFrame
    // erases the entry or the cache is destroyed.
    auto placed = pieces_.emplace(std::make_tuple(std::string(text), pixelSize, bold), entry).first;
    return &placed->second.piece;
}

int TextCache::LineHeight(int pixelSize, bool bold) {
    pixelSize = ClampSize(pixelSize);
    const Face& face = FontFace(bold);
    return static_cast<int>(std::lround(
        static_cast<float>(face.ascent - face.descent + face.lineGap) * face.Scale(pixelSize)));
}

void TextCache::EndFrame() {
    for (auto it = pieces_.begin(); it != pieces_.end();) {
        // With KeepFrames at 120, a string last used in frame 10 survives frame 130 and goes in
        // frame 131. lastUsed is never ahead of frame_, so the unsigned difference cannot wrap.
        if (frame_ - it->second.lastUsed > KeepFrames) {
            glDeleteTextures(1, &it->second.piece.texture);
            it = pieces_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

} // namespace app
