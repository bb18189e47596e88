/*
 * Gives the engine an offscreen framebuffer object at the device's pixel size and draws it,
 * stretched, over the window. create() builds a colour texture, an optional depth renderbuffer and
 * a small textured-quad program, and leaves the new framebuffer bound for the engine to draw into.
 * present() runs inside a SavedState, which records the GL state that present() changes and puts
 * it back on destruction, so the engine's cached state stays true.
 */
#include "engine2d/platform/linux/ScaledDrawable.h"

#include "engine2d/platform/GLVertexArrays.h"
#include "engine2d/platform/Report.h"

#include <GLES2/gl2ext.h>

#include <cstdio>

namespace engine2d {

namespace {

    const char* const kVertexShader = R"(
attribute vec2 a_position;
varying vec2 v_texCoord;
void main()
{
    v_texCoord = a_position * 0.5 + 0.5;
    gl_Position = vec4(a_position, 0.0, 1.0);
})";

    const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord);
})";

    // Returns 0 when compiling fails, so the caller can test each shader before linking.
    GLuint compile(GLenum type, const char* source)
    {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled == GL_TRUE) {
            return shader;
        }
        glDeleteShader(shader);
        return 0;
    }

    // The engine uses the lowest attribute slots; the drawable takes the highest.
    GLuint spareAttribute()
    {
        GLint count = 8;
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
        // For example, a device that reports 16 attribute slots gives slot 15. If the query fails,
        // 8 stays and gives slot 7.
        return static_cast<GLuint>(count - 1);
    }

    // The state present() changes, as it was before.
    class SavedState {
    public:
        // Unit 0 is made active before the texture binding is read, so the binding saved is unit
        // 0's, which is the unit present() draws with.
        explicit SavedState(bool vertexArrays)
            : m_vertexArrays(vertexArrays)
        {
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_framebuffer);
            glGetIntegerv(GL_CURRENT_PROGRAM, &m_program);
            glGetIntegerv(GL_ACTIVE_TEXTURE, &m_activeTexture);
            glActiveTexture(GL_TEXTURE0);
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture);
            glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &m_arrayBuffer);
            if (m_vertexArrays) {
                glGetIntegerv(GL_VERTEX_ARRAY_BINDING_OES, &m_vertexArray);
            }
            glGetIntegerv(GL_VIEWPORT, m_viewport);
            for (int i = 0; i < kCapabilityCount; ++i) {
                m_enabled[i] = glIsEnabled(kCapabilities[i]);
            }
        }

        ~SavedState()
        {
            // Only glEnable is called, because disableCapabilities() turned every listed
            // capability off. A capability that was off before therefore stays off.
            for (int i = 0; i < kCapabilityCount; ++i) {
                if (m_enabled[i]) {
                    glEnable(kCapabilities[i]);
                }
            }
            glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
            if (m_vertexArrays) {
                ccGLBindVertexArray(static_cast<GLuint>(m_vertexArray));
            }
            glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(m_arrayBuffer));
            // The texture is rebound while unit 0 is still active, and only then is the saved
            // active unit restored. Swapping these two steps would put the binding on the wrong
            // unit.
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture));
            glActiveTexture(static_cast<GLenum>(m_activeTexture));
            glUseProgram(static_cast<GLuint>(m_program));
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_framebuffer));
        }

        // Turns off every capability that would change the copy.
        static void disableCapabilities()
        {
            for (GLenum capability : kCapabilities) {
                glDisable(capability);
            }
        }

    private:
        static constexpr GLenum kCapabilities[]
            = { GL_BLEND, GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_DITHER };
        static constexpr int kCapabilityCount = sizeof kCapabilities / sizeof kCapabilities[0];

        bool m_vertexArrays;
        GLint m_framebuffer = 0;
        GLint m_program = 0;
        GLint m_activeTexture = GL_TEXTURE0;
        GLint m_texture = 0;
        GLint m_arrayBuffer = 0;
        GLint m_vertexArray = 0;
        GLint m_viewport[4] = {};
        GLboolean m_enabled[kCapabilityCount] = {};
    };

} // namespace

std::unique_ptr<ScaledDrawable> ScaledDrawable::create(int width, int height, bool rgb565, GLenum depthFormat)
{
    std::unique_ptr<ScaledDrawable> drawable(new ScaledDrawable());
    if (!drawable->make(width, height, rgb565, depthFormat)) {
        report("cannot make a %dx%d drawable to scale into the window", width, height);
        return nullptr;
    }
    return drawable;
}

bool ScaledDrawable::make(int width, int height, bool rgb565, GLenum depthFormat)
{
    m_width = width;
    m_height = height;
    // Read once here so that present() knows whether to save and clear a vertex-array binding.
    m_vertexArrays = ccGLVertexArraysSupported();
    m_attribute = spareAttribute();
    GLint texture = 0;
    // The caller's 2D texture binding is saved here and rebound after the new texture is set up.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Sizes that are not powers of two need edge clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (rgb565) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));

    glGenFramebuffers(1, &m_framebuffer);
    // The framebuffer is left bound on success, so the engine draws into it at once.
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    // A depthFormat of 0 makes no depth buffer and leaves m_depth at 0. The caller's renderbuffer
    // binding is restored afterwards.
    if (depthFormat != 0) {
        GLint renderbuffer = 0;
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
    }
    // An incomplete framebuffer, such as one with a colour format the device cannot render to,
    // fails creation before any shader is built.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return false;
    }

    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertex && fragment) {
        m_program = glCreateProgram();
        glAttachShader(m_program, vertex);
        glAttachShader(m_program, fragment);
        // The location has to be bound before linking to take effect, and it pins a_position to
        // the highest slot.
        glBindAttribLocation(m_program, m_attribute, "a_position");
        glLinkProgram(m_program);
    }
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    // If either shader failed, m_program stays 0 and linked stays GL_FALSE, so make() returns
    // false.
    if (m_program) {
        glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    }
    return linked == GL_TRUE;
}

ScaledDrawable::~ScaledDrawable()
{
    // Deleting the bound framebuffer leaves the window's own bound.
    glDeleteProgram(m_program);
    // GL ignores the name 0, so these deletes are harmless when creation stopped early or no depth
    // buffer was made.
    glDeleteRenderbuffers(1, &m_depth);
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteTextures(1, &m_texture);
}

void ScaledDrawable::present(int windowWidth, int windowHeight)
{
    // The four clip-space corners are given in triangle-strip order. The shader maps each corner
    // with a_position * 0.5 + 0.5, so (-1,-1) samples texel (0,0) and (1,1) samples (1,1), which
    // covers the whole texture.
    static const GLfloat corners[] = { -1, -1, 1, -1, -1, 1, 1, 1 };
    SavedState saved(m_vertexArrays);
    // Binds framebuffer 0, the window's default framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SavedState::disableCapabilities();
    glViewport(0, 0, windowWidth, windowHeight);
    glUseProgram(m_program);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // With vertex array 0 and array buffer 0 bound, the attribute pointer below reads the
    // client-side corners array and leaves the engine's vertex-array objects untouched.
    if (m_vertexArrays) {
        ccGLBindVertexArray(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(m_attribute);
    glVertexAttribPointer(m_attribute, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(m_attribute);
}

} // namespace engine2d
