// One GLSL program: compiled from two sources, attributes bound to the fixed
// locations below before linking, the model-view-projection and sampler
// uniforms located after it, and a cache of the last value sent to each
// uniform location so that an unchanged value costs no GL call.
//
// A node makes its program current with use() and uploads the top of the
// matrix stacks with setUniformForModelViewProjectionMatrix() before it draws.
#pragma once

#include "engine2d/cocoa/CCObject.h"

#include <GLES2/gl2.h>

#include <unordered_map>
#include <vector>

namespace engine2d {

// Vertex attribute locations, the same in every program.
enum {
    AttribPosition = 0,
    AttribColor = 1,
    AttribTexCoords = 2,
};

inline constexpr const char* kCCAttributeNamePosition = "a_position";
inline constexpr const char* kCCAttributeNameColor = "a_color";
inline constexpr const char* kCCAttributeNameTexCoord = "a_texCoord";

inline constexpr const char* kCCUniformMVPMatrix = "u_MVPMatrix";
inline constexpr const char* kCCUniformSampler = "u_texture";
inline constexpr const char* kCCUniformColor = "u_color";
inline constexpr const char* kCCUniformAlphaTestValue = "u_alpha_value";
inline constexpr const char* kCCUniformPointSize = "u_pointSize";

class CCGLProgram : public CCObject {
public:
    CCGLProgram() = default;
    ~CCGLProgram() override;

    // Creates the program and compiles and attaches each source given (either
    // may be null). Compile errors are not detected here; always true.
    bool initWithVertexShaderByteArray(const GLchar* vertexSource, const GLchar* fragmentSource);
    void addAttribute(const char* name, GLuint location);
    // Links and deletes the shader objects; always true (the status is not read).
    bool link();
    // Locates u_MVPMatrix and u_texture, makes the program current and sets
    // the sampler to texture unit 0.
    void updateUniforms();
    void use();

    // Whether the value differs from the last one sent to the location; the
    // new value is remembered.
    bool updateUniformLocation(GLint location, const void* bytes, unsigned int length);
    void setUniformLocationWith1i(GLint location, GLint value);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int count);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices, unsigned int count);
    // Sends projection x model-view from the matrix stacks.
    void setUniformForModelViewProjectionMatrix();

    GLuint getProgram() const { return m_uProgram; }
    GLint getMVPMatrixLocation() const { return m_nMVPMatrixLocation; }
    GLint getSamplerLocation() const { return m_nSamplerLocation; }

private:
    bool compileShader(GLuint* shader, GLenum type, const GLchar* source);
    void deleteShaders();

    GLuint m_uProgram = 0;
    GLuint m_uVertShader = 0;
    GLuint m_uFragShader = 0;
    GLint m_nMVPMatrixLocation = 0;
    GLint m_nSamplerLocation = 0;
    std::unordered_map<GLint, std::vector<unsigned char>> m_uniformValues;
};

} // namespace engine2d
