#include "app/render/TextCache.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace app {

std::unique_ptr<TextCache> TextCache::Create(std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("the text renderer cannot start: ") + TTF_GetError();
        return nullptr;
    }
    std::unique_ptr<TextCache> cache(new TextCache());
    cache->started_ = true;
    for (const bool bold : {false, true}) {
        if (!cache->Font(36, bold)) {
            error = std::string("the UI font '") + (bold ? BoldFontFile : RegularFontFile) +
                    "' cannot be opened (install fonts-dejavu-core): " + TTF_GetError();
            return nullptr;
        }
    }
    return cache;
}

TextCache::~TextCache() {
    for (auto& [key, entry] : pieces_)
        glDeleteTextures(1, &entry.piece.texture);
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(font);
    if (started_)
        TTF_Quit();
}

int TextCache::ClampSize(int pixelSize) {
    return std::clamp(pixelSize, MinPixelSize, MaxPixelSize);
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    pixelSize = ClampSize(pixelSize);
    const auto key = std::make_pair(pixelSize, bold);
    if (auto found = fonts_.find(key); found != fonts_.end())
        return found->second;
    TTF_Font* font = TTF_OpenFont(bold ? BoldFontFile : RegularFontFile, pixelSize);
    if (font)
        fonts_.emplace(key, font);
    return font;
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
    TTF_Font* font = Font(pixelSize, bold);
    if (!font)
        return nullptr;
    const std::string owned(text);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, owned.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        if (!reportedFailure_)
            engine::Log::Error("text '" + owned + "' cannot be drawn: " + TTF_GetError());
        reportedFailure_ = true;
        return nullptr;
    }
    // Bytes in R, G, B, A order whatever the machine's byte order, as GL_RGBA reads them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba)
        return nullptr;
    Entry entry;
    entry.piece.width = rgba->w;
    entry.piece.height = rgba->h;
    entry.lastUsed = frame_;
    glGenTextures(1, &entry.piece.texture);
    glBindTexture(GL_TEXTURE_2D, entry.piece.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    SDL_LockSurface(rgba);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
    SDL_UnlockSurface(rgba);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    auto placed = pieces_.emplace(std::make_tuple(owned, pixelSize, bold), entry).first;
    return &placed->second.piece;
}

int TextCache::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    return font ? TTF_FontLineSkip(font) : ClampSize(pixelSize);
}

void TextCache::EndFrame() {
    for (auto it = pieces_.begin(); it != pieces_.end();) {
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
