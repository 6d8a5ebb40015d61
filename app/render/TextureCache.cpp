/*
 * Converts engine textures to 8-bit RGBA and keeps one GL copy per texture address, handing out
 * its name. Get reuses the copy while the stored version matches and otherwise uploads again into
 * the same name. The weak reference in an entry keeps no texture alive; it shows Get and DropFreed
 * when the texture behind the address is gone.
 */
#include "app/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app {

namespace {

std::uint8_t ToByte(float channel) {
    // NaN is replaced first, as clamp would pass it on and lround has no usable result for it. 0.5
    // gives 127.5, rounded to 128.
    const float clamped = std::clamp(std::isnan(channel) ? 0.0f : channel, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

} // namespace

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_)
        glDeleteTextures(1, &entry.name);
}

GLuint TextureCache::Get(const std::shared_ptr<const engine::Texture>& texture) {
    if (!texture)
        return 0;
    auto found = entries_.find(texture.get());
    // A new texture at the address of a freed one must not reuse the old copy.
    if (found != entries_.end() && found->second.texture.expired()) {
        glDeleteTextures(1, &found->second.name);
        entries_.erase(found);
        found = entries_.end();
    }
    if (found == entries_.end()) {
        Entry entry;
        entry.texture = texture;
        glGenTextures(1, &entry.name);
        found = entries_.emplace(texture.get(), entry).first;
    }
    Entry& entry = found->second;
    if (entry.version != texture->Version()) {
        Upload(*texture, entry.name);
        entry.version = texture->Version();
    }
    return entry.name;
}

void TextureCache::DropFreed() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Get notices an expired entry only when its address is asked for again, so the rest are
        // freed here.
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::Upload(const engine::Texture& texture, GLuint name) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(texture.Pixels().size() * 4);
    for (const engine::Color& pixel : texture.Pixels()) {
        bytes.push_back(ToByte(pixel.r));
        bytes.push_back(ToByte(pixel.g));
        bytes.push_back(ToByte(pixel.b));
        bytes.push_back(ToByte(pixel.a));
    }
    glBindTexture(GL_TEXTURE_2D, name);
    // The rows are packed without padding. The alignment is context-wide state, so it is set
    // before the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 of the texture is its top row; texture coordinate t = 0 is therefore the top.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, bytes.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

} // namespace app
