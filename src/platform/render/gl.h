// The OpenGL entry points and the few helpers the renderer shares. Include only from this folder.
// Shaders stay within what OpenGL ES 3.0 offers, so one header line switches them to a phone.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#endif

#include <string>

namespace iron::gl {

#ifdef __EMSCRIPTEN__
// WebGL 2 is OpenGL ES 3.0, which has no default precision for shadow samplers.
inline constexpr const char* kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\nprecision highp float;\n";
#endif

/// Links a program from vertex and fragment sources (without the header); throws
/// std::runtime_error with the compiler's log on failure.
GLuint program(const std::string& vertex, const std::string& fragment);

}  // namespace iron::gl
