#pragma once

// The one place the OpenGL declarations come from: the 3.3 core profile, with the functions
// declared directly, since the system's GL library exports every core entry point.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
