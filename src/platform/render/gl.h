// The OpenGL entry points and the few helpers the renderer shares. Include only from this folder.
// Shaders stay within what OpenGL ES 3.0 offers, so one header line switches them to a phone.
#pragma once

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <string>

namespace iron::gl {

inline constexpr const char* kShaderHeader = "#version 330 core\nprecision highp float;\n";

/// Links a program from vertex and fragment sources (without the header); throws
/// std::runtime_error with the compiler's log on failure.
GLuint program(const std::string& vertex, const std::string& fragment);

}  // namespace iron::gl
