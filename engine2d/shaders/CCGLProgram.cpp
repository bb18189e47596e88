/*
 * Manages one GL program from creation to deletion. initWithVertexShaderByteArray creates it and
 * compiles and attaches the shaders, addAttribute binds locations, link links it and frees the
 * shader objects, and updateUniforms looks up the two standard uniforms. The uniform setters share
 * m_uniformValues, a byte copy of the last value sent to each location, and call GL only when that
 * copy changes. glUniform* writes to whichever program is current, so use() must come before any
 * setter.
 */
#include "engine2d/shaders/CCGLProgram.h"

#include "engine2d/platform/CCCommon.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/support/MatrixStack.h"

#include <cstring>

namespace engine2d {

CCGLProgram::~CCGLProgram()
{
    // Shader objects outlive init only when the program was never linked.
    CCAssert(m_uVertShader == 0, "vertex shader not deleted: program never linked");
    CCAssert(m_uFragShader == 0, "fragment shader not deleted: program never linked");
    // Frees whatever shader objects are left and zeroes both fields before the program itself is
    // deleted.
    deleteShaders();
    // Deleting through ccGLDeleteProgram makes the state cache forget this name if it was current,
    // so a later program that GL gives the same name is still made current.
    if (m_uProgram) {
        ccGLDeleteProgram(m_uProgram);
    }
}

bool CCGLProgram::initWithVertexShaderByteArray(const GLchar* vertexSource, const GLchar* fragmentSource)
{
    // Both fields are zeroed after creation so that only a source that was given leads to an
    // attach below.
    m_uProgram = glCreateProgram();
    m_uVertShader = 0;
    m_uFragShader = 0;
    if (vertexSource) {
        compileShader(&m_uVertShader, GL_VERTEX_SHADER, vertexSource);
    }
    if (fragmentSource) {
        compileShader(&m_uFragShader, GL_FRAGMENT_SHADER, fragmentSource);
    }
    if (m_uVertShader) {
        glAttachShader(m_uProgram, m_uVertShader);
    }
    if (m_uFragShader) {
        glAttachShader(m_uProgram, m_uFragShader);
    }
    // The cached values belong to the locations of an earlier program; kept, they could suppress
    // the first uploads to this one.
    m_uniformValues.clear();
    return true;
}

bool CCGLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source)
{
    // A null source leaves *shader untouched, so the zero set by the caller keeps that stage from
    // being attached.
    if (!source) {
        return false;
    }
    *shader = glCreateShader(type);
    // A null length array tells GL the source is null-terminated.
    glShaderSource(*shader, 1, &source, nullptr);
    glCompileShader(*shader);
    GLint status = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
}

void CCGLProgram::addAttribute(const char* name, GLuint location)
{
    // GL applies bound locations only at the next link, so these calls must come between init and
    // link().
    glBindAttribLocation(m_uProgram, location, name);
}

bool CCGLProgram::link()
{
    glLinkProgram(m_uProgram);
    // A linked program keeps working after its shader objects are deleted, and zeroing them here
    // is what lets the destructor's checks pass.
    deleteShaders();
    return true;
}

void CCGLProgram::deleteShaders()
{
    if (m_uVertShader) {
        glDeleteShader(m_uVertShader);
    }
    if (m_uFragShader) {
        glDeleteShader(m_uFragShader);
    }
    // Zeroing makes a second call, such as the one in the destructor, delete nothing twice.
    m_uVertShader = 0;
    m_uFragShader = 0;
}

void CCGLProgram::updateUniforms()
{
    // GL returns -1 for a name the program lacks, and uploads to -1 are ignored by GL.
    m_nMVPMatrixLocation = glGetUniformLocation(m_uProgram, kCCUniformMVPMatrix);
    m_nSamplerLocation = glGetUniformLocation(m_uProgram, kCCUniformSampler);
    // glUniform1i writes to the current program, so this program is made current first.
    use();
    setUniformLocationWith1i(m_nSamplerLocation, 0);
}

void CCGLProgram::use() { ccGLUseProgram(m_uProgram); }

bool CCGLProgram::updateUniformLocation(GLint location, const void* bytes, unsigned int length)
{
    const unsigned char* begin = static_cast<const unsigned char*>(bytes);
    auto found = m_uniformValues.find(location);
    if (found == m_uniformValues.end()) {
        m_uniformValues.emplace(location, std::vector<unsigned char>(begin, begin + length));
        return true;
    }
    std::vector<unsigned char>& stored = found->second;
    // Same length and same bytes means GL already holds the value. A different length, such as a
    // change from one matrix to two, replaces the stored copy whole.
    if (stored.size() == length && std::memcmp(stored.data(), bytes, length) == 0) {
        return false;
    }
    stored.assign(begin, begin + length);
    return true;
}

void CCGLProgram::setUniformLocationWith1i(GLint location, GLint value)
{
    if (updateUniformLocation(location, &value, sizeof value)) {
        glUniform1i(location, value);
    }
}

void CCGLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int count)
{
    // Each vector is four floats, so a count of 2 compares 32 bytes.
    if (updateUniformLocation(location, floats, count * 4 * sizeof(GLfloat))) {
        glUniform4fv(location, static_cast<GLsizei>(count), floats);
    }
}

void CCGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices, unsigned int count)
{
    // One 4x4 float matrix is 64 bytes, so a count of 1 compares 64 bytes.
    if (updateUniformLocation(location, matrices, count * 16 * sizeof(GLfloat))) {
        glUniformMatrix4fv(location, static_cast<GLsizei>(count), GL_FALSE, matrices);
    }
}

void CCGLProgram::setUniformForModelViewProjectionMatrix()
{
    Matrix4 projection, modelView, mvp;
    mat4Identity(&projection);
    mat4Identity(&modelView);
    matrixStackGet(GL_PROJECTION, &projection);
    matrixStackGet(GL_MODELVIEW, &modelView);
    // mvp is projection times model-view, so the model-view acts on a vertex first.
    mat4Multiply(&mvp, &projection, &modelView);
    setUniformLocationWithMatrix4fv(m_nMVPMatrixLocation, mvp.mat, 1);
}

} // namespace engine2d
