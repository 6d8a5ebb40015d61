#pragma once

namespace app {

/// The GLSL sources (without their version line, see ShaderProgram) of the scene's programs.
/// The lit one draws instanced meshes: a position and a normal per vertex (attributes 0 and 1),
/// then per instance model to clip space (2 to 5), the normal matrix (6 to 8) and the colour (9).
/// The faceted one takes the same and lights each corner, for meshes whose triangles each have
/// one normal: the same picture for far less work a pixel.
/// The unlit ones draw the streamed camera-facing geometry, one a shape: solid bands from position
/// and colour (0 and 1), soft discs and pictures from those and the uv (2). The gradient one
/// paints the background from one triangle over the whole screen.
struct SceneShaders {
    static const char* const LitVertex;
    static const char* const LitFragment;
    static const char* const FacetedVertex;
    static const char* const FacetedFragment;
    static const char* const SolidVertex;
    static const char* const SolidFragment;
    static const char* const UvVertex;
    static const char* const DiscFragment;
    static const char* const PictureFragment;
    static const char* const GradientVertex;
    static const char* const GradientFragment;
};

} // namespace app
