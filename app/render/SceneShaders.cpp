/*
 * Holds the GLSL text for the scene's draws, with no version line, so a string compiles only after
 * ShaderProgram::VersionHeader. A vertex string and its fragment string are joined by the names
 * and types of their `out` and `in` variables, so renaming one side alone breaks the link.
 * UvVertex feeds both DiscFragment and PictureFragment, which read the same uv differently. The
 * lit and faceted pairs hold the same light formula in two places, and a change to one must be
 * made in the other for their pictures to match.
 */
#include "app/render/SceneShaders.h"

namespace app {

// The four clip attributes are matrix columns, so clip3 carries the translation. The normal leaves
// here at whatever length the matrix gives it, because interpolation changes its length again and
// the fragment shader has to normalise it anyway.
const char* const SceneShaders::LitVertex = R"(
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

// A zero normal falls back to up instead of dividing by zero. `towardsLight` is used as it comes,
// so it must already be of unit length. With ambient 0.2, light 0.8 and a dot product of 0.5 the
// tint is scaled by 0.6; a surface facing away gets the ambient alone.
const char* const SceneShaders::LitFragment = R"(
in vec3 worldNormal;
in vec4 tint;
uniform vec3 towardsLight;
uniform vec3 lightColour;
uniform vec3 ambient;
out vec4 result;
void main() {
    float size = length(worldNormal);
    vec3 normal = size > 0.0 ? worldNormal / size : vec3(0.0, 1.0, 0.0);
    float diffuse = max(dot(normal, towardsLight), 0.0);
    result = vec4(tint.rgb * (ambient + lightColour * diffuse), tint.a);
}
)";

// The same light as the lit program's, worked out once a corner: a faceted triangle's corners
// share their normal, so every pixel of it would get this one colour anyway.
const char* const SceneShaders::FacetedVertex = R"(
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
uniform vec3 towardsLight;
uniform vec3 lightColour;
uniform vec3 ambient;
flat out vec4 shade;
void main() {
    gl_Position = mat4(clip0, clip1, clip2, clip3) * vec4(position, 1.0);
    vec3 worldNormal = mat3(normal0, normal1, normal2) * normal;
    float size = length(worldNormal);
    vec3 unit = size > 0.0 ? worldNormal / size : vec3(0.0, 1.0, 0.0);
    float diffuse = max(dot(unit, towardsLight), 0.0);
    shade = vec4(colour.rgb * (ambient + lightColour * diffuse), colour.a);
}
)";

// `flat` takes the shade of the triangle's provoking corner without blending. SharedCorners
// depends on this, as its other corners may carry a different face's normal.
const char* const SceneShaders::FacetedFragment = R"(
flat in vec4 shade;
out vec4 result;
void main() {
    result = shade;
}
)";

// The streamed geometry: one program a shape, so a pixel of a band never pays for a disc's
// edge or a picture's sample.
const char* const SceneShaders::SolidVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
uniform mat4 viewProjection;
out vec4 tint;
void main() {
    gl_Position = viewProjection * vec4(position, 1.0);
    tint = colour;
}
)";

// Drawn blended without depth writes, where a pixel without alpha changes nothing.
const char* const SceneShaders::SolidFragment = R"(
in vec4 tint;
out vec4 result;
void main() {
    result = tint;
}
)";

const char* const SceneShaders::UvVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 corner;
uniform mat4 viewProjection;
out vec4 tint;
out vec2 uv;
void main() {
    gl_Position = viewProjection * vec4(position, 1.0);
    tint = colour;
    uv = corner;
}
)";

// Alpha is full up to 0.55 of the radius and falls to none at 1: at 0.775 the edge is 0.5. The
// quad's corners lie at about 1.41 and are discarded.
const char* const SceneShaders::DiscFragment = R"(
in vec4 tint;
in vec2 uv;
out vec4 result;
void main() {
    float edge = 1.0 - smoothstep(0.55, 1.0, length(uv));
    if (edge <= 0.0)
        discard;
    result = vec4(tint.rgb, tint.a * edge);
    if (result.a <= 0.0)
        discard;
}
)";

const char* const SceneShaders::PictureFragment = R"(
in vec4 tint;
in vec2 uv;
uniform sampler2D picture;
out vec4 result;
void main() {
    result = tint * texture(picture, uv);
    if (result.a <= 0.0)
        discard;
}
)";

// Needs no vertex attributes: vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3). A `span`
// of (0, 1) runs the full gradient, while (0.5, 0.5) gives a viewport on the window's upper half
// heights 0.5 to 1.
const char* const SceneShaders::GradientVertex = R"(
uniform vec2 span;
out float height;
void main() {
    // One triangle that covers the whole viewport; `span` places the viewport's bottom and
    // height within the window's gradient, so a part drawn apart matches the rest.
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    height = span.x + (corner.y * 0.5 + 0.5) * span.y;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

const char* const SceneShaders::GradientFragment = R"(
in float height;
uniform vec4 top;
uniform vec4 bottom;
out vec4 result;
void main() {
    result = vec4(mix(bottom.rgb, top.rgb, clamp(height, 0.0, 1.0)), 1.0);
}
)";

} // namespace app
