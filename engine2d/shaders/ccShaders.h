// GLSL sources of the built-in programs (OpenGL ES 2.0 shading language).
// Every fragment shader runs at low precision; under GL ES the colour varying
// is lowp and the texture-coordinate varying mediump. Programs that differ
// only in one stage share the other stage's source.
#pragma once

#include <GLES2/gl2.h>

namespace engine2d {

extern const GLchar* const ccPositionTextureColor_vert;
extern const GLchar* const ccPositionTextureColor_frag;
extern const GLchar* const ccPositionTextureColorAlphaTest_frag;
extern const GLchar* const ccPositionColor_vert;
extern const GLchar* const ccPositionColor_frag;
extern const GLchar* const ccPositionTexture_vert;
extern const GLchar* const ccPositionTexture_frag;
extern const GLchar* const ccPositionTexture_uColor_frag;
extern const GLchar* const ccPositionTextureA8Color_frag;
extern const GLchar* const ccPosition_uColor_vert;

} // namespace engine2d
