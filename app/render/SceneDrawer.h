#pragma once

#include "app/render/Gl.h"
#include "app/render/MeshCache.h"
#include "app/render/SceneDrawList.h"
#include "app/render/SceneView.h"
#include "app/render/ShaderProgram.h"
#include "app/render/StreamBuffer.h"
#include "app/render/StreamedGeometry.h"
#include "app/render/TextureCache.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SkinnedMeshRenderer;
} // namespace engine

namespace app {

/// Draws the world through the main camera: the gradient background, then the opaque meshes
/// lit by the one directional light and the ambient light (instanced per mesh; faceted meshes
/// are lit once a corner), then
/// everything see-through back to front: transparent meshes, lines, trails, particles and
/// sprites, the last four as camera-facing geometry streamed every frame. What is drawn and in
/// which order comes from the SceneDrawList, the streamed vertices from StreamedGeometry; this
/// puts them into buffers and draws them. Lives on one GL context.
class SceneDrawer {
public:
    /// What the last frame drew (since BeginFrame), for the benchmark and the tests.
    struct Stats {
        int drawCalls = 0;
        int meshInstances = 0;
        /// Vertices of the meshes drawn, once an instance.
        int meshVertices = 0;
        /// Renderers left out for lying wholly outside the view.
        int outsideView = 0;
        int streamVertices = 0;
        bool background = false;
    };

    /// Builds the shaders and buffers; nullptr with `error` when the context cannot.
    static std::unique_ptr<SceneDrawer> Create(TextureCache& textures, std::string& error);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    /// Starts the counters of a frame.
    void BeginFrame() { stats_ = {}; }
    /// Paints the viewport with the background gradient: `background` when set, else the
    /// first live mesh renderer whose material carries "_TopColor" and "_BottomColor" (that
    /// renderer's mesh is not drawn). The viewport is the part of the window's gradient from
    /// `spanBottom` up by `spanHeight` (fractions of the window's height). False without one.
    bool DrawBackdrop(const std::shared_ptr<const engine::Material>& background,
                      float spanBottom = 0.0f, float spanHeight = 1.0f);
    /// Draws the world into the viewport of the bound framebuffer, `width`×`height` pixels,
    /// already cleared, as it stands at `gameTime` (trails fade by it).
    void Draw(int width, int height, double gameTime);
    /// Frees the GL copies of meshes and deformed meshes that are gone; call once a frame.
    void DropFreed();
    const Stats& LastStats() const { return stats_; }

private:
    /// One step of the see-through pass, in drawing order.
    struct Command {
        enum class Kind { Stream, Mesh };
        Kind kind = Kind::Stream;
        // Stream: a batch of the streamed geometry.
        std::size_t batch = 0;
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

    explicit SceneDrawer(TextureCache& textures) : textures_(textures) {}

    void DrawBackground(const engine::Material& material, float spanBottom, float spanHeight);
    void DrawOpaque();
    void DrawTransparent(const SceneView& view, double gameTime);
    /// The GL copy a draw uses: the shared one, or the renderer's own deformed one.
    const MeshCache::Uploaded* Upload(const SceneDrawList::MeshDraw& draw);
    /// The deformed copy of a skinned mesh, made again when its mesh or weights change.
    const MeshCache::Uploaded* DeformedMesh(engine::SkinnedMeshRenderer& renderer,
                                            const std::shared_ptr<const engine::Mesh>& mesh);
    /// Adds one instance of a mesh placed by `model` (world to clip is worked out here, once
    /// per instance rather than once per vertex).
    void AddInstance(const engine::Matrix4x4& model, engine::Color colour);
    void BindInstances(GLuint vertexArray, const StreamBuffer& buffer, std::size_t instance);
    /// The program that lights `mesh`, made current with the light when it is not already.
    void UseLitShader(const MeshCache::Uploaded& mesh);
    /// The program that draws a streamed batch of `shape`, made current when it is not.
    void UseStreamShader(float shape);

    TextureCache& textures_;
    MeshCache meshes_;
    std::map<const engine::SkinnedMeshRenderer*, Deformed> deformed_;
    std::unique_ptr<ShaderProgram> lit_;
    std::unique_ptr<ShaderProgram> faceted_;
    const ShaderProgram* current_ = nullptr;
    std::unique_ptr<ShaderProgram> solid_;
    std::unique_ptr<ShaderProgram> disc_;
    std::unique_ptr<ShaderProgram> picture_;
    std::unique_ptr<ShaderProgram> gradient_;
    GLuint emptyArray_ = 0;
    // The opaque and the see-through instances apart, so that the second upload of a frame
    // never overwrites what the first one's draws read.
    StreamBuffer opaqueInstances_;
    StreamBuffer seeThroughInstances_;
    GLuint streamArray_ = 0;
    StreamBuffer streamVertices_;
    StreamBuffer streamIndices_;
    // Kept between frames so that a busy frame allocates nothing.
    SceneDrawList list_;
    StreamedGeometry streamed_;
    engine::Matrix4x4 worldToClip_;
    std::vector<float> instances_;
    std::vector<const MeshCache::Uploaded*> opaqueMeshes_;
    std::vector<Command> commands_;
    std::vector<GLuint> batchTextures_;
    Stats stats_;
};

} // namespace app
