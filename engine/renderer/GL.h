// The one place the engine includes the OpenGL ES 2 headers, so a later switch of loader or
// version touches a single file.
#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
