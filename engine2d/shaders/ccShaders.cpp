/*
 * Builds the GLSL text of the built-in programs by joining string literals. Small macros supply
 * the varying declarations and the fragment precision line, each wrapped in #ifdef GL_ES so that
 * one source compiles both under GL ES and under desktop GLSL, which has no precision qualifiers.
 * Each vertex stage multiplies a_position by u_MVPMatrix and passes colour and texture coordinates
 * on through varyings. A vertex stage and the fragment stage linked with it must declare the same
 * varyings with the same names and types. The shared macros let both stages take their
 * declarations from one place.
 */
#include "engine2d/shaders/ccShaders.h"

namespace engine2d {

// Colour and texture-coordinate varyings for programs that read both. Under GL ES the colour is
// lowp, which is enough for 8-bit channels. Coordinates are mediump, since lowp steps are too
// coarse to address single texels of a large texture.
#define CC_VARYINGS_COLOR_TEXCOORD                                                                           \
    "#ifdef GL_ES\n"                                                                                         \
    "varying lowp vec4 v_fragmentColor;\n"                                                                   \
    "varying mediump vec2 v_texCoord;\n"                                                                     \
    "#else\n"                                                                                                \
    "varying vec4 v_fragmentColor;\n"                                                                        \
    "varying vec2 v_texCoord;\n"                                                                             \
    "#endif\n"

// Colour varying alone, for programs that sample no texture.
#define CC_VARYING_COLOR                                                                                     \
    "#ifdef GL_ES\n"                                                                                         \
    "varying lowp vec4 v_fragmentColor;\n"                                                                   \
    "#else\n"                                                                                                \
    "varying vec4 v_fragmentColor;\n"                                                                        \
    "#endif\n"

// Texture-coordinate varying alone, for programs with no per-vertex colour.
#define CC_VARYING_TEXCOORD                                                                                  \
    "#ifdef GL_ES\n"                                                                                         \
    "varying mediump vec2 v_texCoord;\n"                                                                     \
    "#else\n"                                                                                                \
    "varying vec2 v_texCoord;\n"                                                                             \
    "#endif\n"

// A GL ES fragment shader must declare a default float precision before using floats. Desktop GLSL
// skips the line because the #ifdef hides it.
#define CC_FRAGMENT_PRECISION                                                                                \
    "#ifdef GL_ES\n"                                                                                         \
    "precision lowp float;\n"                                                                                \
    "#endif\n"

// The colour and texture coordinates pass through unchanged and are interpolated across each
// triangle before the fragment stage reads them.
const GLchar* const ccPositionTextureColor_vert
    = "attribute vec4 a_position;\n"
      "attribute vec2 a_texCoord;\n"
      "attribute vec4 a_color;\n"
      "uniform mat4 u_MVPMatrix;\n" CC_VARYINGS_COLOR_TEXCOORD "void main()\n"
      "{\n"
      "    gl_Position = u_MVPMatrix * a_position;\n"
      "    v_fragmentColor = a_color;\n"
      "    v_texCoord = a_texCoord;\n"
      "}\n";

// Multiplies the texel by the interpolated vertex colour. An opaque white vertex (1, 1, 1, 1)
// leaves the texel as it is; a vertex colour of (0.5, 0.5, 0.5, 0.5) halves every channel, which
// is the right fade for premultiplied texels.
const GLchar* const ccPositionTextureColor_frag = CC_FRAGMENT_PRECISION CC_VARYINGS_COLOR_TEXCOORD
    "uniform sampler2D u_texture;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);\n"
    "}\n";

// Drops a fragment whose texel alpha is at or below u_alpha_value before the colour is applied.
// With a threshold of 0.5, a texel of alpha 0.5 is discarded and one of 0.51 is drawn. A discarded
// fragment writes nothing to any buffer.
const GLchar* const ccPositionTextureColorAlphaTest_frag
    = CC_FRAGMENT_PRECISION CC_VARYINGS_COLOR_TEXCOORD "uniform sampler2D u_texture;\n"
                                                       "uniform float u_alpha_value;\n"
                                                       "void main()\n"
                                                       "{\n"
                                                       "    vec4 texel = texture2D(u_texture, v_texCoord);\n"
                                                       "    if (texel.a <= u_alpha_value)\n"
                                                       "        discard;\n"
                                                       "    gl_FragColor = texel * v_fragmentColor;\n"
                                                       "}\n";

// Position and per-vertex colour only; no texture coordinates are read or passed on.
const GLchar* const ccPositionColor_vert = "attribute vec4 a_position;\n"
                                           "attribute vec4 a_color;\n"
                                           "uniform mat4 u_MVPMatrix;\n" CC_VARYING_COLOR "void main()\n"
                                           "{\n"
                                           "    gl_Position = u_MVPMatrix * a_position;\n"
                                           "    v_fragmentColor = a_color;\n"
                                           "}\n";

// Writes the interpolated colour as it is.
const GLchar* const ccPositionColor_frag
    = CC_FRAGMENT_PRECISION CC_VARYING_COLOR "void main()\n"
                                             "{\n"
                                             "    gl_FragColor = v_fragmentColor;\n"
                                             "}\n";

// Position and texture coordinates only; there is no colour attribute.
const GLchar* const ccPositionTexture_vert = "attribute vec4 a_position;\n"
                                             "attribute vec2 a_texCoord;\n"
                                             "uniform mat4 u_MVPMatrix;\n" CC_VARYING_TEXCOORD "void main()\n"
                                             "{\n"
                                             "    gl_Position = u_MVPMatrix * a_position;\n"
                                             "    v_texCoord = a_texCoord;\n"
                                             "}\n";

// Writes the texel unchanged, with no colour multiply.
const GLchar* const ccPositionTexture_frag
    = CC_FRAGMENT_PRECISION CC_VARYING_TEXCOORD "uniform sampler2D u_texture;\n"
                                                "void main()\n"
                                                "{\n"
                                                "    gl_FragColor = texture2D(u_texture, v_texCoord);\n"
                                                "}\n";

// Tints every fragment of the draw with the single u_color uniform in place of per-vertex colours.
const GLchar* const ccPositionTexture_uColor_frag = CC_FRAGMENT_PRECISION CC_VARYING_TEXCOORD
    "uniform sampler2D u_texture;\n"
    "uniform vec4 u_color;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = texture2D(u_texture, v_texCoord) * u_color;\n"
    "}\n";

// For alpha-only textures. Red, green and blue come wholly from the vertex colour, and only alpha
// is scaled by the texel. A texel alpha of 0.25 under a vertex alpha of 1 gives the vertex colour
// at a quarter coverage.
const GLchar* const ccPositionTextureA8Color_frag = CC_FRAGMENT_PRECISION CC_VARYINGS_COLOR_TEXCOORD
    "uniform sampler2D u_texture;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(u_texture, v_texCoord).a);\n"
    "}\n";

// Every vertex takes the colour from u_color. u_pointSize sets gl_PointSize, which has an effect
// only when points are drawn.
const GLchar* const ccPosition_uColor_vert = "attribute vec4 a_position;\n"
                                             "uniform mat4 u_MVPMatrix;\n"
                                             "uniform vec4 u_color;\n"
                                             "uniform float u_pointSize;\n" CC_VARYING_COLOR "void main()\n"
                                             "{\n"
                                             "    gl_Position = u_MVPMatrix * a_position;\n"
                                             "    gl_PointSize = u_pointSize;\n"
                                             "    v_fragmentColor = u_color;\n"
                                             "}\n";

} // namespace engine2d
