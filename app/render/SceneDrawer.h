#pragma once

#include "app/render/Gl.h"
#include "app/render/MeshCache.h"
#include "app/render/ShaderProgram.h"
#include "app/render/TextureCache.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class SkinnedMeshRenderer;
class SpriteRenderer;
class TrailRenderer;
} // namespace engine

namespace app {

/// Draws the world through the main camera: the gradient background, then the opaque meshes
/// lit by the one directional light and the ambient light (instanced per mesh), then
/// everything see-through back to front: transparent meshes, lines, trails, particles and
/// sprites, the last four as camera-facing geometry streamed every frame. Lives on one GL
/// context.
class SceneDrawer {
public:
    /// What the last frame drew, for the benchmark and the tests.
    struct Stats {
        int drawCalls = 0;
        int meshInstances = 0;
        int streamVertices = 0;
        bool background = false;
    };

    /// Builds the shaders and buffers; nullptr with `error` when the context cannot.
    static std::unique_ptr<SceneDrawer> Create(TextureCache& textures, std::string& error);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    /// Draws into the bound framebuffer, `width`×`height` pixels, already cleared. The
    /// background is `background` when set, else the first live mesh renderer whose material
    /// carries "_TopColor" and "_BottomColor" (that renderer's mesh is not drawn).
    void Draw(int width, int height, const std::shared_ptr<const engine::Material>& background);
    /// Frees the GL copies of meshes and deformed meshes that are gone; call once a frame.
    void DropFreed();
    const Stats& LastStats() const { return stats_; }

    /// True for a material the background gradient reads.
    static bool IsGradient(const engine::Material& material);

private:
    struct StreamVertex {
        float position[3];
        float colour[4];
        float uv[2];
        float shape; // 0 solid, 1 soft disc (uv from -1 to 1), 2 picture
    };
    /// One step of the see-through pass, in drawing order.
    struct Command {
        enum class Kind { Stream, Mesh };
        Kind kind = Kind::Stream;
        // Stream: a range of the streamed indices and the picture they sample (0: none).
        std::size_t first = 0;
        GLsizei count = 0;
        GLuint texture = 0;
        // Mesh: one instance of an uploaded mesh.
        const MeshCache::Uploaded* mesh = nullptr;
        std::size_t instance = 0;
        bool mirrored = false;
    };
    struct Deformed {
        engine::Ref<engine::SkinnedMeshRenderer> renderer;
        MeshCache::Uploaded uploaded;
        std::weak_ptr<const engine::Mesh> mesh;
        std::uint64_t version = 0;
        std::vector<float> weights;
        bool filled = false;
    };
    struct View {
        engine::Vector3 position;
        engine::Vector3 forward;
        engine::Vector3 right;
        engine::Vector3 up;
        engine::Matrix4x4 worldToClip;
        float viewProjection[16];
    };

    explicit SceneDrawer(TextureCache& textures) : textures_(textures) {}

    void DrawBackground(const engine::Material& material);
    void DrawOpaque(const View& view);
    void DrawTransparent(const View& view);
    /// The deformed copy of a skinned mesh, or the shared copy when no shape is applied.
    const MeshCache::Uploaded* SkinnedMesh(engine::SkinnedMeshRenderer& renderer);
    /// Adds one instance of a mesh placed by `model` (world to clip is worked out here, once
    /// per instance rather than once per vertex).
    void AddInstance(const View& view, const engine::Matrix4x4& model, engine::Color colour);
    void BindInstances(GLuint vertexArray, std::size_t instance);
    void UseLitShader();

    void StreamLine(const View& view, const engine::LineRenderer& line);
    void StreamTrail(const View& view, const engine::TrailRenderer& trail);
    void StreamParticles(const View& view, const engine::ParticleSystem& particles);
    void StreamSprite(const engine::SpriteRenderer& sprite);
    void StreamRibbon(const View& view, const std::vector<engine::Vector3>& points,
                      const std::vector<engine::Color>& colours, float width);
    void StreamDisc(const View& view, engine::Vector3 centre, float diameter, engine::Color colour);
    /// Adds a streamed vertex; its index is what StreamQuad takes.
    std::uint32_t StreamVertexAt(engine::Vector3 position, engine::Color colour, float u, float v,
                                 float shape);
    /// Two triangles over four streamed vertices, corners in order round the quad.
    void StreamQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    /// Starts or extends the streamed range that the next vertices go into.
    void UseStreamTexture(GLuint texture);

    TextureCache& textures_;
    MeshCache meshes_;
    std::map<const engine::SkinnedMeshRenderer*, Deformed> deformed_;
    std::unique_ptr<ShaderProgram> lit_;
    std::unique_ptr<ShaderProgram> unlit_;
    std::unique_ptr<ShaderProgram> gradient_;
    GLuint emptyArray_ = 0;
    GLuint instanceBuffer_ = 0;
    GLuint streamArray_ = 0;
    GLuint streamBuffer_ = 0;
    GLuint streamIndexBuffer_ = 0;
    GLuint whiteTexture_ = 0;
    // Kept between frames so that streaming thousands of trails allocates nothing.
    std::vector<engine::Vector3> trailPoints_;
    std::vector<engine::Color> trailColours_;
    std::vector<engine::Vector3> ribbonLeft_;
    std::vector<engine::Vector3> ribbonRight_;
    std::vector<float> instances_;
    std::vector<StreamVertex> stream_;
    std::vector<std::uint32_t> streamIndices_;
    std::vector<Command> commands_;
    Stats stats_;
};

} // namespace app
