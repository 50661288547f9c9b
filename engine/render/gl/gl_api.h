// The OpenGL entry points, through GLEW. Included by the .cpp files of this
// module only; nothing outside engine/render/gl sees GL.
#pragma once

#include <GL/glew.h>
