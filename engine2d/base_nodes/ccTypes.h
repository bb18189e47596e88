// Plain records shared by the drawing code: colours, blend functions and the
// textured quad that texture atlases, sprites and labels hand to GL. The
// colour and vertex records are trivial, so arrays of them can live in
// malloc'd memory; initialise them with {} where zero is wanted.
#pragma once

#include <GLES2/gl2.h>

#include <type_traits>

namespace engine2d {

struct ccColor3B {
    GLubyte r, g, b;
    bool operator==(const ccColor3B&) const = default;
};

struct ccColor4B {
    GLubyte r, g, b, a;
    bool operator==(const ccColor4B&) const = default;
};

// Channels from 0 to 1.
struct ccColor4F {
    GLfloat r, g, b, a;
    bool operator==(const ccColor4F&) const = default;
};

inline constexpr ccColor3B ccWHITE = { 255, 255, 255 };

struct ccBlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;
    bool operator==(const ccBlendFunc&) const = default;
};

struct ccVertex3F {
    GLfloat x, y, z;
};

struct ccTex2F {
    GLfloat u, v;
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
static_assert(std::is_trivial_v<ccQuad>);

} // namespace engine2d
