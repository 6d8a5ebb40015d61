#pragma once

#include "app/render/Gl.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>
#include <memory>

namespace app {

/// The GL copies of the textures the game makes in code. A texture is uploaded when first
/// drawn and again whenever its version changes; the copy goes once the texture is freed.
/// Lives on one GL context.
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The GL texture showing `texture` as it is now (0 for none).
    GLuint Get(const std::shared_ptr<const engine::Texture>& texture);
    /// Frees the copies of textures that no longer exist; call once a frame.
    void DropFreed();
    std::size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const engine::Texture> texture;
        GLuint name = 0;
        std::uint64_t version = 0;
    };
    static void Upload(const engine::Texture& texture, GLuint name);

    std::map<const engine::Texture*, Entry> entries_;
};

} // namespace app
