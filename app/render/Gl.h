#pragma once

// The one place the OpenGL declarations come from: the 3.3 core profile on the desktop, with
// the functions declared directly, since the system's GL library exports every core entry
// point; OpenGL ES 3.0 (WebGL 2) in the browser, whose subset is all the renderer uses.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
