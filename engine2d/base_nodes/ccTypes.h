// Plain records shared by the drawing code: colours, blend functions and the
// textured quad that texture atlases, sprites and labels hand to GL.
#pragma once

#include <GLES2/gl2.h>

namespace engine2d {

struct ccColor3B {
    GLubyte r = 0, g = 0, b = 0;
    bool operator==(const ccColor3B&) const = default;
};

struct ccColor4B {
    GLubyte r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ccColor4B&) const = default;
};

// Channels from 0 to 1.
struct ccColor4F {
    GLfloat r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ccColor4F&) const = default;
};

inline constexpr ccColor3B ccWHITE = {255, 255, 255};

struct ccBlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;
    bool operator==(const ccBlendFunc&) const = default;
};

struct ccVertex3F {
    GLfloat x = 0, y = 0, z = 0;
};

struct ccTex2F {
    GLfloat u = 0, v = 0;
};

// 24 bytes, the layout the atlas's vertex buffer is described with.
struct ccQuadVertex {
    ccVertex3F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};

// 96 bytes; the order matches the index pattern of CCTextureAtlas.
struct ccQuad {
    ccQuadVertex tl;
    ccQuadVertex bl;
    ccQuadVertex tr;
    ccQuadVertex br;
};

static_assert(sizeof(ccQuadVertex) == 24);
static_assert(sizeof(ccQuad) == 96);

} // namespace engine2d
