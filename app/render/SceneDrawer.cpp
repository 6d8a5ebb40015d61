#include "app/render/SceneDrawer.h"

#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app {

namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

constexpr const char* TopColour = "_TopColor";
constexpr const char* BottomColour = "_BottomColor";

// Per instance: model to clip space (16), the normal matrix (9) and the colour (4).
constexpr std::size_t InstanceFloats = 29;
constexpr GLsizei InstanceStride = InstanceFloats * sizeof(float);

constexpr const char* LitVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 clip0;
layout(location = 3) in vec4 clip1;
layout(location = 4) in vec4 clip2;
layout(location = 5) in vec4 clip3;
layout(location = 6) in vec3 normal0;
layout(location = 7) in vec3 normal1;
layout(location = 8) in vec3 normal2;
layout(location = 9) in vec4 colour;
out vec3 worldNormal;
out vec4 tint;
void main() {
    gl_Position = mat4(clip0, clip1, clip2, clip3) * vec4(position, 1.0);
    worldNormal = mat3(normal0, normal1, normal2) * normal;
    tint = colour;
}
)";

constexpr const char* LitFragment = R"(#version 330 core
in vec3 worldNormal;
in vec4 tint;
uniform vec3 towardsLight;
uniform vec3 lightColour;
uniform vec3 ambient;
out vec4 result;
void main() {
    float length = length(worldNormal);
    vec3 normal = length > 0.0 ? worldNormal / length : vec3(0.0, 1.0, 0.0);
    float diffuse = max(dot(normal, towardsLight), 0.0);
    result = vec4(tint.rgb * (ambient + lightColour * diffuse), tint.a);
}
)";

constexpr const char* UnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec3 uvShape;
uniform mat4 viewProjection;
out vec4 tint;
out vec2 uv;
flat out float shape;
void main() {
    gl_Position = viewProjection * vec4(position, 1.0);
    tint = colour;
    uv = uvShape.xy;
    shape = uvShape.z;
}
)";

constexpr const char* UnlitFragment = R"(#version 330 core
in vec4 tint;
in vec2 uv;
flat in float shape;
uniform sampler2D picture;
out vec4 result;
void main() {
    if (shape < 0.5) {
        result = tint;
    } else if (shape < 1.5) {
        float edge = 1.0 - smoothstep(0.55, 1.0, length(uv));
        if (edge <= 0.0)
            discard;
        result = vec4(tint.rgb, tint.a * edge);
    } else {
        result = tint * texture(picture, uv);
    }
    if (result.a <= 0.0)
        discard;
}
)";

constexpr const char* GradientVertex = R"(#version 330 core
out float height;
void main() {
    // One triangle that covers the whole screen.
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    height = corner.y * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

constexpr const char* GradientFragment = R"(#version 330 core
in float height;
uniform vec4 top;
uniform vec4 bottom;
out vec4 result;
void main() {
    result = vec4(mix(bottom.rgb, top.rgb, clamp(height, 0.0, 1.0)), 1.0);
}
)";

void CopyMatrix(const Matrix4x4& matrix, float out[16]) {
    std::memcpy(out, matrix.m, sizeof(matrix.m));
}

float Determinant3(const float m[16]) {
    const Vector3 a{m[0], m[1], m[2]};
    const Vector3 b{m[4], m[5], m[6]};
    const Vector3 c{m[8], m[9], m[10]};
    return Vector3::Dot(a, Vector3::Cross(b, c));
}

Color MaterialColour(const std::shared_ptr<engine::Material>& material) {
    return material ? material->Colour() : Color::White();
}

int QueueOf(const std::shared_ptr<engine::Material>& material, int fallback) {
    return material ? material->RenderQueue() : fallback;
}

bool IsSeeThrough(const std::shared_ptr<engine::Material>& material) {
    return material && (material->Transparent() ||
                        material->RenderQueue() >= engine::Material::TransparentQueue);
}

float DepthAlong(const Vector3& point, const Vector3& eye, const Vector3& forward) {
    return Vector3::Dot(point - eye, forward);
}

/// A see-through renderer waiting to be sorted back to front.
struct TransparentItem {
    enum class Kind { Mesh, Skinned, Line, Trail, Particles, Sprite };
    Kind kind;
    int queue;
    int order;
    float depth;
    engine::Component* renderer;
};

} // namespace

std::unique_ptr<SceneDrawer> SceneDrawer::Create(TextureCache& textures, std::string& error) {
    std::unique_ptr<SceneDrawer> drawer(new SceneDrawer(textures));
    drawer->lit_ = ShaderProgram::Build("lit mesh", LitVertex, LitFragment, error);
    drawer->unlit_ = ShaderProgram::Build("unlit stream", UnlitVertex, UnlitFragment, error);
    drawer->gradient_ = ShaderProgram::Build("background", GradientVertex, GradientFragment, error);
    if (!drawer->lit_ || !drawer->unlit_ || !drawer->gradient_)
        return nullptr;

    glGenVertexArrays(1, &drawer->emptyArray_);
    glGenBuffers(1, &drawer->instanceBuffer_);

    glGenVertexArrays(1, &drawer->streamArray_);
    glGenBuffers(1, &drawer->streamBuffer_);
    glGenBuffers(1, &drawer->streamIndexBuffer_);
    glBindVertexArray(drawer->streamArray_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, drawer->streamIndexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, drawer->streamBuffer_);
    constexpr GLsizei stride = sizeof(StreamVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, colour)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, uv)));
    glBindVertexArray(0);

    // Bound for streamed ranges that sample no picture, so the sampler always has one.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &drawer->whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, drawer->whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return drawer;
}

SceneDrawer::~SceneDrawer() {
    for (auto& [key, entry] : deformed_)
        MeshCache::Destroy(entry.uploaded);
    glDeleteVertexArrays(1, &emptyArray_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &streamArray_);
    glDeleteBuffers(1, &streamBuffer_);
    glDeleteBuffers(1, &streamIndexBuffer_);
    glDeleteTextures(1, &whiteTexture_);
}

bool SceneDrawer::IsGradient(const engine::Material& material) {
    return material.HasColour(TopColour) && material.HasColour(BottomColour);
}

void SceneDrawer::Draw(int width, int height,
                       const std::shared_ptr<const engine::Material>& background) {
    stats_ = {};
    if (width <= 0 || height <= 0)
        return;

    const engine::Material* gradient = background.get();
    if (!gradient)
        for (engine::MeshRenderer* renderer :
             engine::RenderRegistry::Shared().All<engine::MeshRenderer>())
            if (const auto& material = renderer->GetMaterial(); material && IsGradient(*material)) {
                gradient = material.get();
                break;
            }
    if (gradient)
        DrawBackground(*gradient);

    engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return;
    const engine::Transform& placement = camera->GetTransform();
    View view;
    view.position = placement.Position();
    view.forward = placement.Forward();
    view.right = placement.Right();
    view.up = placement.Up();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    view.worldToClip = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    CopyMatrix(view.worldToClip, view.viewProjection);

    instances_.clear();
    stream_.clear();
    streamIndices_.clear();
    commands_.clear();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    DrawOpaque(view);
    DrawTransparent(view);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

void SceneDrawer::DrawBackground(const engine::Material& material) {
    const Color top = material.GetColour(TopColour).value_or(Color::Black());
    const Color bottom = material.GetColour(BottomColour).value_or(Color::Black());
    gradient_->Use();
    glUniform4f(gradient_->Uniform("top"), top.r, top.g, top.b, top.a);
    glUniform4f(gradient_->Uniform("bottom"), bottom.r, bottom.g, bottom.b, bottom.a);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    stats_.background = true;
    ++stats_.drawCalls;
}

void SceneDrawer::AddInstance(const View& view, const Matrix4x4& placement, Color colour) {
    const float* model = placement.m;
    // The normal matrix is the inverse transpose of the model's 3×3 part; its cofactor matrix
    // is that up to a positive factor once the determinant's sign is put back, and the shader
    // normalises anyway.
    const Vector3 a{model[0], model[1], model[2]};
    const Vector3 b{model[4], model[5], model[6]};
    const Vector3 c{model[8], model[9], model[10]};
    const float sign = Vector3::Dot(a, Vector3::Cross(b, c)) < 0.0f ? -1.0f : 1.0f;
    const Vector3 columns[3] = {Vector3::Cross(b, c) * sign, Vector3::Cross(c, a) * sign,
                                Vector3::Cross(a, b) * sign};
    const Matrix4x4 clip = view.worldToClip * placement;
    instances_.insert(instances_.end(), clip.m, clip.m + 16);
    for (const Vector3& column : columns)
        instances_.insert(instances_.end(), {column.x, column.y, column.z});
    instances_.insert(instances_.end(), {colour.r, colour.g, colour.b, colour.a});
}

void SceneDrawer::BindInstances(GLuint vertexArray, std::size_t instance) {
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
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

void SceneDrawer::UseLitShader() {
    const engine::RenderSettings& settings = engine::RenderSettings::Current();
    const Vector3 towardsLight = -settings.LightDirection();
    const Color light = settings.LightColour();
    const Color ambient = settings.AmbientColour();
    lit_->Use();
    glUniform3f(lit_->Uniform("towardsLight"), towardsLight.x, towardsLight.y, towardsLight.z);
    glUniform3f(lit_->Uniform("lightColour"), light.r, light.g, light.b);
    glUniform3f(lit_->Uniform("ambient"), ambient.r, ambient.g, ambient.b);
}

const MeshCache::Uploaded* SceneDrawer::SkinnedMesh(engine::SkinnedMeshRenderer& renderer) {
    const std::shared_ptr<const engine::Mesh>& mesh = renderer.GetMesh();
    if (!mesh || mesh->TriangleCount() == 0)
        return nullptr;
    std::vector<float> weights = renderer.Weights();
    if (std::all_of(weights.begin(), weights.end(), [](float w) { return w == 0.0f; }))
        return meshes_.Get(mesh);

    auto found = deformed_.find(&renderer);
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
    if (entry.filled && entry.mesh.lock() == mesh && entry.version == mesh->Version() &&
        entry.weights == weights)
        return &entry.uploaded;

    const std::vector<Vector3> positions = mesh->BlendedPositions(weights);
    // The shapes move faces, so their normals are worked out again from the moved corners;
    // a corner shared by faces gets their average.
    std::vector<Vector3> normals(positions.size(), Vector3::Zero());
    const std::vector<std::uint32_t>& indices = mesh->Indices();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector3 p0 = positions[indices[i]];
        const Vector3 face =
            Vector3::Cross(positions[indices[i + 1]] - p0, positions[indices[i + 2]] - p0);
        for (std::size_t k = 0; k < 3; ++k)
            normals[indices[i + k]] += face;
    }
    for (std::size_t i = 0; i < normals.size(); ++i) {
        const Vector3 normal = normals[i].Normalized();
        normals[i] = normal == Vector3::Zero() ? mesh->Normals()[i] : normal;
    }
    MeshCache::Fill(entry.uploaded, positions, normals, indices, true);
    entry.mesh = mesh;
    entry.version = mesh->Version();
    entry.weights = std::move(weights);
    entry.filled = true;
    return &entry.uploaded;
}

void SceneDrawer::DrawOpaque(const View& view) {
    struct Opaque {
        int queue;
        const MeshCache::Uploaded* mesh;
        bool mirrored;
        std::size_t instance;
    };
    std::vector<Opaque> opaque;
    const engine::RenderRegistry& registry = engine::RenderRegistry::Shared();
    auto add = [&](const MeshCache::Uploaded* mesh,
                   const std::shared_ptr<engine::Material>& material,
                   const engine::Transform& transform) {
        const Matrix4x4& model = transform.LocalToWorld();
        const std::size_t instance = instances_.size() / InstanceFloats;
        AddInstance(view, model, MaterialColour(material));
        opaque.push_back({QueueOf(material, engine::Material::OpaqueQueue), mesh,
                          Determinant3(model.m) < 0.0f, instance});
    };
    for (engine::MeshRenderer* renderer : registry.All<engine::MeshRenderer>()) {
        const auto& material = renderer->GetMaterial();
        if ((material && IsGradient(*material)) || IsSeeThrough(material))
            continue;
        if (const MeshCache::Uploaded* mesh = meshes_.Get(renderer->GetMesh()))
            add(mesh, material, renderer->GetTransform());
    }
    for (engine::SkinnedMeshRenderer* renderer : registry.All<engine::SkinnedMeshRenderer>()) {
        if (IsSeeThrough(renderer->GetMaterial()))
            continue;
        if (const MeshCache::Uploaded* mesh = SkinnedMesh(*renderer))
            add(mesh, renderer->GetMaterial(), renderer->GetTransform());
    }
    if (opaque.empty())
        return;
    // One draw per run of the same mesh: the order within a queue only saves work, depth
    // testing keeps the picture right whatever it is.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Opaque& a, const Opaque& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.mesh != b.mesh)
            return std::less<const MeshCache::Uploaded*>()(a.mesh, b.mesh);
        return a.mirrored < b.mirrored;
    });
    // Instances are regrouped in drawing order so that each run is contiguous.
    std::vector<float> ordered;
    ordered.reserve(opaque.size() * InstanceFloats);
    for (const Opaque& item : opaque) {
        const float* source = instances_.data() + item.instance * InstanceFloats;
        ordered.insert(ordered.end(), source, source + InstanceFloats);
    }
    instances_ = std::move(ordered);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)),
                 instances_.data(), GL_STREAM_DRAW);

    UseLitShader();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (std::size_t start = 0; start < opaque.size();) {
        std::size_t end = start + 1;
        while (end < opaque.size() && opaque[end].mesh == opaque[start].mesh &&
               opaque[end].mirrored == opaque[start].mirrored)
            ++end;
        // Seen through the camera, outward faces run clockwise; a mirroring scale turns them.
        glFrontFace(opaque[start].mirrored ? GL_CCW : GL_CW);
        BindInstances(opaque[start].mesh->vertexArray, start);
        glDrawElementsInstanced(GL_TRIANGLES, opaque[start].mesh->indexCount, GL_UNSIGNED_INT,
                                nullptr, static_cast<GLsizei>(end - start));
        ++stats_.drawCalls;
        stats_.meshInstances += static_cast<int>(end - start);
        start = end;
    }
}

void SceneDrawer::DrawTransparent(const View& view) {
    using Kind = TransparentItem::Kind;
    std::vector<TransparentItem> items;
    const engine::RenderRegistry& registry = engine::RenderRegistry::Shared();
    auto depthOf = [&](const engine::Component& renderer) {
        return DepthAlong(renderer.GetTransform().Position(), view.position, view.forward);
    };
    constexpr int transparent = engine::Material::TransparentQueue;
    for (engine::MeshRenderer* renderer : registry.All<engine::MeshRenderer>())
        if (IsSeeThrough(renderer->GetMaterial()) && !IsGradient(*renderer->GetMaterial()))
            items.push_back({Kind::Mesh, QueueOf(renderer->GetMaterial(), transparent), 0,
                             depthOf(*renderer), renderer});
    for (engine::SkinnedMeshRenderer* renderer : registry.All<engine::SkinnedMeshRenderer>())
        if (IsSeeThrough(renderer->GetMaterial()))
            items.push_back({Kind::Skinned, QueueOf(renderer->GetMaterial(), transparent), 0,
                             depthOf(*renderer), renderer});
    for (engine::LineRenderer* line : registry.All<engine::LineRenderer>()) {
        const std::vector<Vector3> points = line->WorldPositions();
        if (points.empty())
            continue;
        Vector3 centre = Vector3::Zero();
        for (const Vector3& point : points)
            centre += point;
        centre /= static_cast<float>(points.size());
        items.push_back({Kind::Line, QueueOf(line->GetMaterial(), transparent), 0,
                         DepthAlong(centre, view.position, view.forward), line});
    }
    for (engine::TrailRenderer* trail : registry.All<engine::TrailRenderer>())
        if (!trail->Points().empty())
            items.push_back({Kind::Trail, QueueOf(trail->GetMaterial(), transparent), 0,
                             depthOf(*trail), trail});
    for (engine::ParticleSystem* system : registry.All<engine::ParticleSystem>())
        if (system->ParticleCount() > 0)
            items.push_back({Kind::Particles, QueueOf(system->GetMaterial(), transparent), 0,
                             depthOf(*system), system});
    for (engine::SpriteRenderer* sprite : registry.All<engine::SpriteRenderer>())
        if (sprite->GetSprite() && sprite->GetSprite()->GetTexture())
            items.push_back({Kind::Sprite, QueueOf(sprite->GetMaterial(), transparent),
                             sprite->SortingOrder(), depthOf(*sprite), sprite});
    if (items.empty())
        return;
    std::stable_sort(items.begin(), items.end(),
                     [](const TransparentItem& a, const TransparentItem& b) {
                         if (a.queue != b.queue)
                             return a.queue < b.queue;
                         if (a.order != b.order)
                             return a.order < b.order;
                         return a.depth > b.depth;
                     });

    // Everything is gathered first, so the streamed vertices and the instances go up in one
    // upload each; the commands then replay the sorted order.
    for (const TransparentItem& item : items) {
        switch (item.kind) {
        case Kind::Mesh:
        case Kind::Skinned: {
            const MeshCache::Uploaded* mesh = nullptr;
            std::shared_ptr<engine::Material> material;
            if (item.kind == Kind::Mesh) {
                auto* renderer = static_cast<engine::MeshRenderer*>(item.renderer);
                mesh = meshes_.Get(renderer->GetMesh());
                material = renderer->GetMaterial();
            } else {
                auto* renderer = static_cast<engine::SkinnedMeshRenderer*>(item.renderer);
                mesh = SkinnedMesh(*renderer);
                material = renderer->GetMaterial();
            }
            if (!mesh)
                break;
            const Matrix4x4& model = item.renderer->GetTransform().LocalToWorld();
            Command command;
            command.kind = Command::Kind::Mesh;
            command.mesh = mesh;
            command.instance = instances_.size() / InstanceFloats;
            command.mirrored = Determinant3(model.m) < 0.0f;
            AddInstance(view, model, MaterialColour(material));
            commands_.push_back(command);
            break;
        }
        case Kind::Line:
            StreamLine(view, *static_cast<engine::LineRenderer*>(item.renderer));
            break;
        case Kind::Trail:
            StreamTrail(view, *static_cast<engine::TrailRenderer*>(item.renderer));
            break;
        case Kind::Particles:
            StreamParticles(view, *static_cast<engine::ParticleSystem*>(item.renderer));
            break;
        case Kind::Sprite:
            StreamSprite(*static_cast<engine::SpriteRenderer*>(item.renderer));
            break;
        }
    }
    if (commands_.empty())
        return;

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)),
                 instances_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream_.size() * sizeof(StreamVertex)),
                 stream_.data(), GL_STREAM_DRAW);
    glBindVertexArray(streamArray_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(streamIndices_.size() * sizeof(std::uint32_t)),
                 streamIndices_.data(), GL_STREAM_DRAW);
    stats_.streamVertices = static_cast<int>(stream_.size());

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    const ShaderProgram* current = nullptr;
    for (const Command& command : commands_) {
        if (command.kind == Command::Kind::Mesh) {
            if (current != lit_.get())
                UseLitShader();
            current = lit_.get();
            glEnable(GL_CULL_FACE);
            glFrontFace(command.mirrored ? GL_CCW : GL_CW);
            BindInstances(command.mesh->vertexArray, command.instance);
            glDrawElementsInstanced(GL_TRIANGLES, command.mesh->indexCount, GL_UNSIGNED_INT,
                                    nullptr, 1);
            ++stats_.meshInstances;
        } else {
            if (command.count == 0)
                continue;
            if (current != unlit_.get()) {
                unlit_->Use();
                glUniformMatrix4fv(unlit_->Uniform("viewProjection"), 1, GL_FALSE,
                                   view.viewProjection);
                glUniform1i(unlit_->Uniform("picture"), 0);
            }
            current = unlit_.get();
            // Ribbons and discs are seen from either side.
            glDisable(GL_CULL_FACE);
            glBindTexture(GL_TEXTURE_2D, command.texture ? command.texture : whiteTexture_);
            glBindVertexArray(streamArray_);
            glDrawElements(GL_TRIANGLES, command.count, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(command.first * sizeof(std::uint32_t)));
        }
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneDrawer::UseStreamTexture(GLuint texture) {
    if (!commands_.empty()) {
        Command& last = commands_.back();
        if (last.kind == Command::Kind::Stream &&
            (texture == 0 || last.texture == 0 || last.texture == texture)) {
            if (texture != 0)
                last.texture = texture;
            return;
        }
    }
    Command command;
    command.kind = Command::Kind::Stream;
    command.first = streamIndices_.size();
    command.texture = texture;
    commands_.push_back(command);
}

std::uint32_t SceneDrawer::StreamVertexAt(Vector3 position, Color colour, float u, float v,
                                          float shape) {
    stream_.push_back({{position.x, position.y, position.z},
                       {colour.r, colour.g, colour.b, colour.a},
                       {u, v},
                       shape});
    return static_cast<std::uint32_t>(stream_.size() - 1);
}

void SceneDrawer::StreamQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    streamIndices_.insert(streamIndices_.end(), {a, b, c, a, c, d});
    commands_.back().count += 6;
}

void SceneDrawer::StreamDisc(const View& view, Vector3 centre, float diameter, Color colour) {
    const float half = diameter * 0.5f;
    const Vector3 right = view.right * half;
    const Vector3 up = view.up * half;
    const Vector3 corners[4] = {centre - right - up, centre + right - up, centre + right + up,
                                centre - right + up};
    const float us[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    const float vs[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    std::uint32_t at[4];
    for (int i = 0; i < 4; ++i)
        at[i] = StreamVertexAt(corners[i], colour, us[i], vs[i], 1.0f);
    StreamQuad(at[0], at[1], at[2], at[3]);
}

void SceneDrawer::StreamRibbon(const View& view, const std::vector<Vector3>& points,
                               const std::vector<Color>& colours, float width) {
    if (points.size() < 2 || !(width > 0.0f))
        return;
    const float half = width * 0.5f;
    std::vector<Vector3>& left = ribbonLeft_;
    std::vector<Vector3>& right = ribbonRight_;
    left.resize(points.size());
    right.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3 before = points[i == 0 ? 0 : i - 1];
        const Vector3 after = points[i + 1 < points.size() ? i + 1 : i];
        const Vector3 along = (after - before).Normalized();
        // Across the line and square to the view, so the band always faces the camera.
        Vector3 across =
            Vector3::Cross(along, (view.position - points[i]).Normalized()).Normalized();
        if (across == Vector3::Zero())
            across = view.right;
        left[i] = points[i] - across * half;
        right[i] = points[i] + across * half;
    }
    // Two vertices a point, shared by the segments on either side.
    const std::uint32_t first = StreamVertexAt(left[0], colours[0], 0, 0, 0);
    StreamVertexAt(right[0], colours[0], 0, 0, 0);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::uint32_t l = StreamVertexAt(left[i], colours[i], 0, 0, 0);
        StreamVertexAt(right[i], colours[i], 0, 0, 0);
        const std::uint32_t previous = first + static_cast<std::uint32_t>(2 * (i - 1));
        StreamQuad(previous, previous + 1, l + 1, l);
    }
}

void SceneDrawer::StreamLine(const View& view, const engine::LineRenderer& line) {
    const Color colour = line.Colour() * MaterialColour(line.GetMaterial());
    UseStreamTexture(0);
    if (line.Dotted()) {
        for (const Vector3& dot : line.DotPositions())
            StreamDisc(view, dot, line.Width(), colour);
        return;
    }
    const std::vector<Vector3> points = line.WorldPositions();
    StreamRibbon(view, points, std::vector<Color>(points.size(), colour), line.Width());
}

void SceneDrawer::StreamTrail(const View& view, const engine::TrailRenderer& trail) {
    const auto& recorded = trail.Points();
    if (recorded.empty() || !(trail.Time() > 0.0f))
        return;
    const Color colour = trail.Colour() * MaterialColour(trail.GetMaterial());
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    const double now = runtime ? runtime->GetTime().GameTime() : recorded.back().time;
    std::vector<Vector3>& points = trailPoints_;
    std::vector<Color>& colours = trailColours_;
    points.clear();
    colours.clear();
    // Older points fade out: a point is gone once it has lived the trail's time.
    for (const engine::TrailRenderer::Point& point : recorded) {
        const float life =
            1.0f - static_cast<float>((now - point.time) / static_cast<double>(trail.Time()));
        Color faded = colour;
        faded.a *= std::clamp(life, 0.0f, 1.0f);
        points.push_back(point.position);
        colours.push_back(faded);
    }
    // The streak reaches the object itself, not only its last recorded point.
    const Vector3 head = trail.GetTransform().Position();
    if (trail.Emitting() && Vector3::Distance(head, points.back()) > 1e-4f) {
        points.push_back(head);
        colours.push_back(colour);
    }
    UseStreamTexture(0);
    StreamRibbon(view, points, colours, trail.Width());
}

void SceneDrawer::StreamParticles(const View& view, const engine::ParticleSystem& system) {
    const Color tint = MaterialColour(system.GetMaterial());
    struct Placed {
        Vector3 position;
        float depth;
        const engine::ParticleSystem::Particle* particle;
    };
    std::vector<Placed> placed;
    placed.reserve(system.Particles().size());
    for (const auto& particle : system.Particles()) {
        const Vector3 position = system.WorldPosition(particle);
        placed.push_back({position, DepthAlong(position, view.position, view.forward), &particle});
    }
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.depth > b.depth; });
    UseStreamTexture(0);
    for (const Placed& item : placed)
        StreamDisc(view, item.position, item.particle->size,
                   system.ColourOf(*item.particle) * tint);
}

void SceneDrawer::StreamSprite(const engine::SpriteRenderer& renderer) {
    const engine::Sprite& sprite = *renderer.GetSprite();
    const std::shared_ptr<const engine::Texture>& texture = sprite.GetTexture();
    const GLuint name = textures_.Get(texture);
    if (!name)
        return;
    const Color colour = renderer.Colour() * MaterialColour(renderer.GetMaterial());
    const engine::Vector2 size = renderer.Size();
    const engine::Vector2 pivot = sprite.Pivot();
    const engine::Rect pixels = sprite.PixelRect();
    const float textureWidth = static_cast<float>(texture->Width());
    const float textureHeight = static_cast<float>(texture->Height());
    // The sprite's rect counts texture rows from the top, as the texture does.
    const float u0 = pixels.XMin() / textureWidth;
    const float u1 = pixels.XMax() / textureWidth;
    const float vTop = pixels.YMin() / textureHeight;
    const float vBottom = pixels.YMax() / textureHeight;
    const float x0 = -pivot.x * size.x;
    const float x1 = (1.0f - pivot.x) * size.x;
    const float y0 = -pivot.y * size.y;
    const float y1 = (1.0f - pivot.y) * size.y;
    const engine::Transform& transform = renderer.GetTransform();
    const Vector3 corners[4] = {
        transform.TransformPoint({x0, y0, 0}), transform.TransformPoint({x1, y0, 0}),
        transform.TransformPoint({x1, y1, 0}), transform.TransformPoint({x0, y1, 0})};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {vBottom, vBottom, vTop, vTop};
    UseStreamTexture(name);
    std::uint32_t at[4];
    for (int i = 0; i < 4; ++i)
        at[i] = StreamVertexAt(corners[i], colour, us[i], vs[i], 2.0f);
    StreamQuad(at[0], at[1], at[2], at[3]);
}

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
