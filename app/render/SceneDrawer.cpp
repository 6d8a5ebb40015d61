/*
 * Paints a frame of the world with OpenGL: a gradient backdrop, then opaque meshes in instanced
 * runs, then see-through items in sorted order. Draw takes the view from the main camera, has
 * list_ gather and sort what is visible, and hands the result to DrawOpaque and DrawTransparent.
 * Both passes turn meshes into GL copies through Upload, pack per-instance floats into instances_
 * with AddInstance, and point the attributes at them with BindInstances. They share worldToClip_,
 * which must be set before any instance is added, and current_, which remembers the bound program
 * within a pass. DrawBackdrop is a separate call and belongs before Draw, since it ignores depth
 * and would cover the world.
 */
#include "app/render/SceneDrawer.h"

#include "app/render/SceneShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <cstddef>
#include <type_traits>
#include <variant>

namespace app {

namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;
using Vertex = StreamedGeometry::Vertex;

constexpr const char* TopColour = "_TopColor";
constexpr const char* BottomColour = "_BottomColor";

// Per instance: model to clip space (16), the normal matrix (9) and the colour (4).
constexpr std::size_t InstanceFloats = 29;
// 29 floats of 4 bytes make 116 bytes an instance. AddInstance's writing order and BindInstances'
// offsets must both change with this layout.
constexpr GLsizei InstanceStride = InstanceFloats * sizeof(float);

} // namespace

// Needs the GL context current. If any program fails to build, the half-made drawer is destroyed
// on return; its vertex array names are still 0 then, which glDeleteVertexArrays ignores.
std::unique_ptr<SceneDrawer> SceneDrawer::Create(TextureCache& textures, std::string& error) {
    std::unique_ptr<SceneDrawer> drawer(new SceneDrawer(textures));
    drawer->lit_ =
        ShaderProgram::Build("lit mesh", SceneShaders::LitVertex, SceneShaders::LitFragment, error);
    drawer->faceted_ = ShaderProgram::Build("faceted mesh", SceneShaders::FacetedVertex,
                                            SceneShaders::FacetedFragment, error);
    drawer->solid_ = ShaderProgram::Build("solid stream", SceneShaders::SolidVertex,
                                          SceneShaders::SolidFragment, error);
    drawer->disc_ = ShaderProgram::Build("disc stream", SceneShaders::UvVertex,
                                         SceneShaders::DiscFragment, error);
    drawer->picture_ = ShaderProgram::Build("picture stream", SceneShaders::UvVertex,
                                            SceneShaders::PictureFragment, error);
    drawer->gradient_ = ShaderProgram::Build("background", SceneShaders::GradientVertex,
                                             SceneShaders::GradientFragment, error);
    if (!drawer->lit_ || !drawer->faceted_ || !drawer->solid_ || !drawer->disc_ ||
        !drawer->picture_ || !drawer->gradient_)
        return nullptr;

    // The background has no vertex attributes, but a core-profile context still wants a vertex
    // array bound to draw.
    glGenVertexArrays(1, &drawer->emptyArray_);

    glGenVertexArrays(1, &drawer->streamArray_);
    glBindVertexArray(drawer->streamArray_);
    // The element buffer binding is stored in the bound vertex array, and each
    // glVertexAttribPointer below captures the array buffer bound at that moment, so both binds
    // come first. This is set up only once, so it relies on the stream buffers keeping their GL
    // names when they are refilled.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, drawer->streamIndices_.Name());
    glBindBuffer(GL_ARRAY_BUFFER, drawer->streamVertices_.Name());
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);

    return drawer;
}

// The context must still be current. The deformed copies belong to this map rather than to
// meshes_, so they are destroyed by hand.
SceneDrawer::~SceneDrawer() {
    for (auto& [key, entry] : deformed_)
        MeshCache::Destroy(entry.uploaded);
    glDeleteVertexArrays(1, &emptyArray_);
    glDeleteVertexArrays(1, &streamArray_);
}

// The registry is searched only when no background is passed in. With neither, nothing is painted
// and the viewport keeps what it held.
bool SceneDrawer::DrawBackdrop(const std::shared_ptr<const engine::Material>& background,
                               float spanBottom, float spanHeight) {
    const engine::Material* gradient =
        background ? background.get()
                   : SceneDrawList::FindBackground(engine::RenderRegistry::Shared());
    if (gradient)
        DrawBackground(*gradient, spanBottom, spanHeight);
    return gradient != nullptr;
}

// An empty viewport returns before the aspect ratio is worked out, which would otherwise divide by
// zero. Without a main camera nothing is drawn either, and the counters stay as they were.
void SceneDrawer::Draw(int width, int height, double gameTime) {
    if (width <= 0 || height <= 0)
        return;
    const engine::RenderRegistry& registry = engine::RenderRegistry::Shared();

    const engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return;
    const SceneView view =
        SceneView::Of(*camera, static_cast<float>(width) / static_cast<float>(height));
    worldToClip_ = view.worldToClip;
    list_.Gather(registry, view);
    stats_.outsideView = static_cast<int>(list_.OutsideView());
    instances_.clear();
    streamed_.Clear();
    commands_.clear();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Opaque meshes go first because they fill the depth buffer that the see-through pass tests
    // against.
    DrawOpaque();
    DrawTransparent(view, gameTime);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // glClear obeys the depth mask, so leaving it off would keep the next depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

void SceneDrawer::DrawBackground(const engine::Material& material, float spanBottom,
                                 float spanHeight) {
    // A material lacking one of the colours gets black for it, so a background passed in by the
    // caller is painted even when it carries neither.
    const Color top = material.GetColour(TopColour).value_or(Color::Black());
    const Color bottom = material.GetColour(BottomColour).value_or(Color::Black());
    gradient_->Use();
    glUniform2f(gradient_->Uniform("span"), spanBottom, spanHeight);
    glUniform4f(gradient_->Uniform("top"), top.r, top.g, top.b, top.a);
    glUniform4f(gradient_->Uniform("bottom"), bottom.r, bottom.g, bottom.b, bottom.a);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // With no attributes to read, the vertex shader has to make the three corners itself. Depth
    // testing and blending stay off afterwards; Draw turns on what it needs.
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    stats_.background = true;
    ++stats_.drawCalls;
}

void SceneDrawer::AddInstance(const Matrix4x4& placement, Color colour) {
    // The matrix is stored column by column, so floats 0–2, 4–6 and 8–10 are the three axes. The
    // translation is left out, as it must not affect normals.
    const float* model = placement.m;
    // The normal matrix is the inverse transpose of the model's 3×3 part; its cofactor matrix
    // is that up to a positive factor once the determinant's sign is put back, and the shader
    // normalises anyway.
    const Vector3 a{model[0], model[1], model[2]};
    const Vector3 b{model[4], model[5], model[6]};
    const Vector3 c{model[8], model[9], model[10]};
    // Scaling x by 2 gives the columns (1,0,0), (0,2,0), (0,0,2), which is twice the inverse
    // transpose (½,1,1). Mirroring x gives a determinant of -1; without the sign the result would
    // be (1,-1,-1) instead of (-1,1,1) and the normals would point inwards. Nothing is divided by
    // the determinant, so a scale flattened to zero yields no infinities.
    const float sign = Vector3::Dot(a, Vector3::Cross(b, c)) < 0.0f ? -1.0f : 1.0f;
    const Vector3 columns[3] = {Vector3::Cross(b, c) * sign, Vector3::Cross(c, a) * sign,
                                Vector3::Cross(a, b) * sign};
    const Matrix4x4 clip = worldToClip_ * placement;
    instances_.insert(instances_.end(), clip.m, clip.m + 16);
    for (const Vector3& column : columns)
        instances_.insert(instances_.end(), {column.x, column.y, column.z});
    instances_.insert(instances_.end(), {colour.r, colour.g, colour.b, colour.a});
}

// Makes `instance` the first one the next draw reads by moving the attribute pointers, so the draw
// call needs no base instance. The matrices take one location a column: 2–5 for clip space, 6–8
// for normals, then 9 for the colour. Locations 0 and 1 stay as the mesh's array has them, and
// that array is left bound for the draw.
void SceneDrawer::BindInstances(GLuint vertexArray, const StreamBuffer& buffer,
                                std::size_t instance) {
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.Name());
    // For instance 3 the base is 3 × 116 = 348 bytes, and its colour starts at 348 + 25 × 4 = 448.
    const std::size_t base = instance * InstanceStride;
    auto attribute = [&](GLuint location, GLint size, std::size_t floatOffset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, InstanceStride,
                              reinterpret_cast<const void*>(base + floatOffset * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    };
    for (GLuint column = 0; column < 4; ++column)
        attribute(2 + column, 4, column * 4);
    for (GLuint column = 0; column < 3; ++column)
        attribute(6 + column, 3, 16 + column * 3);
    attribute(9, 4, 25);
}

// The light is sent only when the program changes, which holds because each pass resets current_
// to nullptr first. Without that reset a program kept from the last frame would go on with the old
// light.
void SceneDrawer::UseLitShader(const MeshCache::Uploaded& mesh) {
    const ShaderProgram* program = mesh.faceted ? faceted_.get() : lit_.get();
    if (current_ == program)
        return;
    current_ = program;
    const engine::RenderSettings& settings = engine::RenderSettings::Current();
    const Vector3 towardsLight = -settings.LightDirection();
    const Color light = settings.LightColour();
    const Color ambient = settings.AmbientColour();
    program->Use();
    glUniform3f(program->Uniform("towardsLight"), towardsLight.x, towardsLight.y, towardsLight.z);
    glUniform3f(program->Uniform("lightColour"), light.r, light.g, light.b);
    glUniform3f(program->Uniform("ambient"), ambient.r, ambient.g, ambient.b);
}

// The shape is compared exactly, so batches must carry the very constants of StreamedGeometry; any
// other value falls through to the picture program.
void SceneDrawer::UseStreamShader(float shape) {
    const ShaderProgram* program = shape == StreamedGeometry::Solid      ? solid_.get()
                                   : shape == StreamedGeometry::SoftDisc ? disc_.get()
                                                                         : picture_.get();
    if (current_ == program)
        return;
    current_ = program;
    program->Use();
    glUniformMatrix4fv(program->Uniform("viewProjection"), 1, GL_FALSE, worldToClip_.m);
    if (program == picture_.get())
        glUniform1i(program->Uniform("picture"), 0);
}

const MeshCache::Uploaded* SceneDrawer::Upload(const SceneDrawList::MeshDraw& draw) {
    return draw.deformedBy ? DeformedMesh(*draw.deformedBy, draw.mesh) : meshes_.Get(draw.mesh);
}

// The returned pointer stays good while other renderers are added, because std::map does not move
// its entries. DrawOpaque and DrawTransparent rely on this, as they collect pointers for a whole
// pass before drawing.
const MeshCache::Uploaded*
SceneDrawer::DeformedMesh(engine::SkinnedMeshRenderer& renderer,
                          const std::shared_ptr<const engine::Mesh>& mesh) {
    auto found = deformed_.find(&renderer);
    // The map is keyed by address, and a new renderer may be given the address of one that is
    // gone. An entry whose reference has lapsed is therefore thrown away rather than reused.
    if (found != deformed_.end() && !found->second.renderer) {
        MeshCache::Destroy(found->second.uploaded);
        deformed_.erase(found);
        found = deformed_.end();
    }
    if (found == deformed_.end()) {
        Deformed entry;
        entry.renderer = &renderer;
        entry.uploaded = MeshCache::Create();
        found = deformed_.emplace(&renderer, std::move(entry)).first;
    }
    Deformed& entry = found->second;
    std::vector<float> weights = renderer.Weights();
    // Locking the weak pointer tells a live mesh from a freed one whose address was reused; the
    // version catches a mesh edited in place. Weights are compared exactly, so the smallest change
    // rebuilds the copy.
    if (entry.filled && entry.mesh.lock() == mesh && entry.version == mesh->Version() &&
        entry.weights == weights)
        return &entry.uploaded;

    const std::vector<Vector3> positions = mesh->BlendedPositions(weights);
    // The shapes move faces, so their normals are worked out again from the moved corners;
    // a corner shared by faces gets their average.
    std::vector<Vector3> normals(positions.size(), Vector3::Zero());
    const std::vector<std::uint32_t>& indices = mesh->Indices();
    // Leftover indices that make no whole triangle are skipped: with 7 indices, only the triangles
    // at 0 and 3 count.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector3 p0 = positions[indices[i]];
        // The cross product is left unnormalised; its length is twice the triangle's area, so
        // larger faces weigh more in a shared corner's average.
        const Vector3 face =
            Vector3::Cross(positions[indices[i + 1]] - p0, positions[indices[i + 2]] - p0);
        for (std::size_t k = 0; k < 3; ++k)
            normals[indices[i + k]] += face;
    }
    // Where the sum comes to zero, as for a corner no triangle uses, the modelled normal is kept.
    // The mesh must then have a normal for that position.
    for (std::size_t i = 0; i < normals.size(); ++i) {
        const Vector3 normal = normals[i].Normalized();
        normals[i] = normal == Vector3::Zero() ? mesh->Normals()[i] : normal;
    }
    MeshCache::Fill(entry.uploaded, positions, normals, indices, true);
    // Records what the GL copy now holds, for the next call's comparison. The weights are moved
    // away only here, after the blending has read them.
    entry.mesh = mesh;
    entry.version = mesh->Version();
    entry.weights = std::move(weights);
    entry.filled = true;
    return &entry.uploaded;
}

// Element i of the list, of opaqueMeshes_ and of the instance buffer all describe the same draw,
// so a run's start is also its first instance. This needs instances_ empty on entry, which Draw
// sees to.
void SceneDrawer::DrawOpaque() {
    const std::vector<SceneDrawList::MeshDraw>& opaque = list_.Opaque();
    if (opaque.empty())
        return;
    // The list keeps the instances of one mesh together, so each run is one draw.
    opaqueMeshes_.clear();
    for (const SceneDrawList::MeshDraw& draw : opaque) {
        opaqueMeshes_.push_back(Upload(draw));
        AddInstance(draw.model, draw.colour);
    }
    opaqueInstances_.Fill(GL_ARRAY_BUFFER, instances_.data(), instances_.size() * sizeof(float));

    // DrawBackground binds its program without recording it here, so the remembered one cannot be
    // trusted across passes.
    current_ = nullptr;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (std::size_t start = 0; start < opaque.size();) {
        // A run ends where the GL copy or the mirroring changes, as winding is set per draw call.
        // A, A, mirrored A, B becomes three draws: 0–1, 2 and 3. A deformed mesh has its own copy
        // and so never joins the shared one's run.
        std::size_t end = start + 1;
        while (end < opaque.size() && opaqueMeshes_[end] == opaqueMeshes_[start] &&
               opaque[end].mirrored == opaque[start].mirrored)
            ++end;
        // Seen through the camera, outward faces run clockwise; a mirroring scale turns them.
        glFrontFace(opaque[start].mirrored ? GL_CCW : GL_CW);
        UseLitShader(*opaqueMeshes_[start]);
        BindInstances(opaqueMeshes_[start]->vertexArray, opaqueInstances_, start);
        glDrawElementsInstanced(GL_TRIANGLES, opaqueMeshes_[start]->indexCount, GL_UNSIGNED_INT,
                                nullptr, static_cast<GLsizei>(end - start));
        ++stats_.drawCalls;
        stats_.meshInstances += static_cast<int>(end - start);
        stats_.meshVertices += opaqueMeshes_[start]->vertexCount * static_cast<int>(end - start);
        start = end;
    }
}

void SceneDrawer::DrawTransparent(const SceneView& view, double gameTime) {
    const std::vector<SceneDrawList::SeeThroughDraw>& items = list_.SeeThrough();
    if (items.empty())
        return;
    // Everything is gathered first, so the streamed vertices and the instances go up in one
    // upload each; the commands then replay the sorted order.
    instances_.clear();
    for (const SceneDrawList::SeeThroughDraw& item : items) {
        // Batches beyond this count after the visit were opened by this item, and each becomes a
        // command below.
        const std::size_t batches = streamed_.Batches().size();
        std::visit(
            [&](const auto& what) {
                using What = std::decay_t<decltype(what)>;
                if constexpr (std::is_same_v<What, SceneDrawList::MeshDraw>) {
                    Command command;
                    command.kind = Command::Kind::Mesh;
                    command.mesh = Upload(what);
                    // Taken before AddInstance, so it is the index of the instance about to be
                    // added: 58 floats already stored give 58 / 29 = 2.
                    command.instance = instances_.size() / InstanceFloats;
                    command.mirrored = what.mirrored;
                    AddInstance(what.model, what.colour);
                    commands_.push_back(command);
                    // Closes the running batch so that geometry streamed after this mesh cannot
                    // join one drawn before it, which would break the back to front order.
                    streamed_.EndBatch();
                } else if constexpr (std::is_same_v<What, const engine::LineRenderer*>) {
                    streamed_.AddLine(view, *what);
                } else if constexpr (std::is_same_v<What, const engine::TrailRenderer*>) {
                    streamed_.AddTrail(view, *what, gameTime);
                } else if constexpr (std::is_same_v<What, const engine::ParticleSystem*>) {
                    streamed_.AddParticles(view, *what);
                } else {
                    streamed_.AddSprite(*what);
                }
            },
            item);
        for (std::size_t batch = batches; batch < streamed_.Batches().size(); ++batch) {
            Command command;
            command.kind = Command::Kind::Stream;
            command.batch = batch;
            commands_.push_back(command);
        }
    }
    if (commands_.empty())
        return;
    // Kept parallel to the batches, so a command's batch number indexes both; 0 stands for no
    // texture.
    batchTextures_.clear();
    for (const StreamedGeometry::Batch& batch : streamed_.Batches())
        batchTextures_.push_back(batch.texture ? textures_.Get(batch.texture) : 0);

    const std::vector<Vertex>& vertices = streamed_.Vertices();
    const std::vector<std::uint32_t>& indices = streamed_.Indices();
    seeThroughInstances_.Fill(GL_ARRAY_BUFFER, instances_.data(),
                              instances_.size() * sizeof(float));
    streamVertices_.Fill(GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(Vertex));
    // The stream's array has to be bound before its indices are filled, because an element buffer
    // bound now is recorded in whichever array is current, possibly a mesh's from the opaque pass.
    glBindVertexArray(streamArray_);
    streamIndices_.Fill(GL_ELEMENT_ARRAY_BUFFER, indices.data(),
                        indices.size() * sizeof(std::uint32_t));
    stats_.streamVertices = static_cast<int>(vertices.size());

    glEnable(GL_BLEND);
    // Alpha is added with a factor of one so that the target keeps its coverage: half-transparent
    // over opaque gives 0.5 + 1 × 0.5 = 1. Using the source alpha there too would give 0.75 and
    // leave the picture partly transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through items are still hidden by nearer opaque meshes, but do not write depth and so
    // cannot cut holes in one another.
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    current_ = nullptr;
    for (const Command& command : commands_) {
        if (command.kind == Command::Kind::Mesh) {
            UseLitShader(*command.mesh);
            // Set for each mesh, as a stream command before it may have turned culling off.
            glEnable(GL_CULL_FACE);
            glFrontFace(command.mirrored ? GL_CCW : GL_CW);
            // Meshes are drawn one instance at a time here, even when neighbours share a mesh, so
            // each command keeps its place in the order.
            BindInstances(command.mesh->vertexArray, seeThroughInstances_, command.instance);
            glDrawElementsInstanced(GL_TRIANGLES, command.mesh->indexCount, GL_UNSIGNED_INT,
                                    nullptr, 1);
            ++stats_.meshInstances;
            stats_.meshVertices += command.mesh->vertexCount;
        } else {
            const StreamedGeometry::Batch& batch = streamed_.Batches()[command.batch];
            UseStreamShader(batch.shape);
            // Ribbons and discs are seen from either side.
            glDisable(GL_CULL_FACE);
            if (batch.shape == StreamedGeometry::Picture)
                glBindTexture(GL_TEXTURE_2D, batchTextures_[command.batch]);
            glBindVertexArray(streamArray_);
            // The offset is in bytes: a batch starting at index 6 begins at byte 24. No base
            // vertex is given, so indices count from the start of the whole frame's vertices.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(batch.first * sizeof(std::uint32_t)));
        }
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Invalidates pointers to the copies it frees, so it must not run in the middle of Draw. Those
// left in opaqueMeshes_ and commands_ from the last frame do no harm, since both lists are cleared
// before they are read again.
void SceneDrawer::DropFreed() {
    meshes_.DropFreed();
    for (auto it = deformed_.begin(); it != deformed_.end();) {
        if (!it->second.renderer) {
            MeshCache::Destroy(it->second.uploaded);
            it = deformed_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace app
