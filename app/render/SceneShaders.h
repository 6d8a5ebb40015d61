#pragma once

namespace app {

/// The GLSL sources (without their version line, see ShaderProgram) of the scene's three programs.
/// The lit one draws instanced meshes: a position and a normal per vertex (attributes 0 and 1),
/// then per instance model to clip space (2 to 5), the normal matrix (6 to 8) and the colour (9).
/// The unlit one draws the streamed camera-facing geometry: position, colour and uv with the shape
/// (0 to 2). The gradient one paints the background from one triangle over the whole screen.
struct SceneShaders {
    static const char* const LitVertex;
    static const char* const LitFragment;
    static const char* const UnlitVertex;
    static const char* const UnlitFragment;
    static const char* const GradientVertex;
    static const char* const GradientFragment;
};

} // namespace app
