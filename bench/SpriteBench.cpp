// Frame time of many moving sprites of one texture, drawn three ways in the
// same run on one offscreen 960x640 surface:
//   a  the engine's sprites under one batch node,
//   b  the same sprites drawn one by one,
//   c  plain OpenGL ES 2.0: every quad written into one vertex buffer and
//      drawn with one call.
// Each frame moves every sprite, draws and waits for glFinish. The figure per
// variant is the median of several runs of frames; the variants take turns
// frame by frame so that drift of the machine hits all three alike. The
// fill-free pass draws 1x1 sprites, so that what remains is the CPU cost per
// sprite. Software GL is bound by pixels: only the ratios mean anything.
//
//     velorin_bench [--runs R] [--frames F] [--sizes 500,2000,10000]
#include "engine2d/CCDirector.h"
#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/base_nodes/ccTypes.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/platform/GLSurface.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "engine2d/support/MatrixStack.h"
#include "engine2d/textures/CCTexture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine2d;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr int kTextureSize = 64;

struct Options {
    int runs = 5;
    int frames = 20;
    std::vector<unsigned> sizes { 500, 2000, 10000 };
};

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--runs" && value) {
            options.runs = std::max(1, std::atoi(value));
        } else if (arg == "--frames" && value) {
            options.frames = std::max(1, std::atoi(value));
        } else if (arg == "--sizes" && value) {
            options.sizes.clear();
            for (const char* p = value; *p;) {
                const unsigned n = static_cast<unsigned>(std::strtoul(p, nullptr, 10));
                if (n > 0) {
                    options.sizes.push_back(n);
                }
                p = std::strchr(p, ',');
                p = p ? p + 1 : "";
            }
        } else {
            std::fprintf(stderr, "usage: velorin_bench [--runs R] [--frames F] [--sizes 500,2000,10000]\n");
            return false;
        }
        ++i;
    }
    return !options.sizes.empty();
}

// The same bouncing motion drives all three variants.
struct Swarm {
    std::vector<float> x, y, vx, vy;

    explicit Swarm(unsigned count)
    {
        std::srand(12345);
        auto unit = [] { return static_cast<float>(std::rand()) / RAND_MAX; };
        for (unsigned i = 0; i < count; ++i) {
            x.push_back(unit() * kWidth);
            y.push_back(unit() * kHeight);
            vx.push_back((unit() - 0.5f) * 8.0f);
            vy.push_back((unit() - 0.5f) * 8.0f);
        }
    }

    void step()
    {
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] += vx[i];
            y[i] += vy[i];
            if (x[i] < 0 || x[i] > kWidth) {
                vx[i] = -vx[i];
            }
            if (y[i] < 0 || y[i] > kHeight) {
                vy[i] = -vy[i];
            }
        }
    }
};

void setProjection()
{
    ccGLInvalidateStateCache();
    glViewport(0, 0, kWidth, kHeight);
    Matrix4 ortho;
    mat4Orthographic(&ortho, 0, kWidth, 0, kHeight, -1024, 1024);
    matrixStackMode(GL_PROJECTION);
    matrixStackLoadIdentity();
    matrixStackMultiply(&ortho);
    matrixStackMode(GL_MODELVIEW);
    matrixStackLoadIdentity();
}

// A soft disc, so that blending does real work.
CCTexture2D* makeTexture()
{
    std::vector<unsigned char> pixels(kTextureSize * kTextureSize * 4);
    for (int y = 0; y < kTextureSize; ++y) {
        for (int x = 0; x < kTextureSize; ++x) {
            const float dx = x - kTextureSize / 2 + 0.5f;
            const float dy = y - kTextureSize / 2 + 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy) / (kTextureSize / 2);
            unsigned char* p = &pixels[(y * kTextureSize + x) * 4];
            p[0] = static_cast<unsigned char>(64 + x * 3);
            p[1] = static_cast<unsigned char>(64 + y * 3);
            p[2] = 200;
            p[3] = d >= 1 ? 0 : static_cast<unsigned char>(255 * (1 - d * d));
        }
    }
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(pixels.data(), TexturePixelFormat::RGBA8888, kTextureSize, kTextureSize,
        CCSize(kTextureSize, kTextureSize));
    return texture;
}

// One way of drawing the swarm: frame() moves and draws one frame.
struct Variant {
    virtual ~Variant() = default;
    virtual void begin() { }
    virtual void frame() = 0;
    virtual void end() { }
    // GL draw calls of the last frame.
    unsigned drawCalls = 0;
};

// a and b: the swarm as engine sprites under a root node, batched or not.
class EngineVariant : public Variant {
public:
    EngineVariant(CCTexture2D* texture, unsigned count, float spriteSize, bool batched)
        : m_swarm(count)
    {
        m_root = new CCNode();
        CCNode* parent = m_root;
        if (batched) {
            CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture);
            m_root->addChild(batch);
            parent = batch;
        }
        for (unsigned i = 0; i < count; ++i) {
            CCSprite* sprite = CCSprite::spriteWithTexture(texture, CCRect(0, 0, spriteSize, spriteSize));
            parent->addChild(sprite);
            m_sprites.push_back(sprite);
        }
    }

    ~EngineVariant() override { m_root->release(); }

    void begin() override { setProjection(); }

    void frame() override
    {
        m_swarm.step();
        for (size_t i = 0; i < m_sprites.size(); ++i) {
            m_sprites[i]->setPosition(CCPoint(m_swarm.x[i], m_swarm.y[i]));
        }
        const unsigned before = g_drawCount;
        glClear(GL_COLOR_BUFFER_BIT);
        m_root->visit();
        glFinish();
        drawCalls = g_drawCount - before;
    }

private:
    Swarm m_swarm;
    CCNode* m_root = nullptr;
    std::vector<CCSprite*> m_sprites;
};

GLuint compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// c: what a hand-written renderer does, with no scene graph.
class PlainGLVariant : public Variant {
public:
    PlainGLVariant(CCTexture2D* texture, unsigned count, float spriteSize)
        : m_swarm(count)
        , m_texture(texture->getName())
        , m_half(spriteSize / 2)
        , m_uv(spriteSize / kTextureSize)
        , m_quads(count)
    {
        const char* vertex = "attribute vec4 a_position;\n"
                             "attribute vec2 a_texCoord;\n"
                             "attribute vec4 a_color;\n"
                             "uniform mat4 u_MVPMatrix;\n"
                             "varying vec4 v_color;\n"
                             "varying vec2 v_texCoord;\n"
                             "void main() {\n"
                             "    gl_Position = u_MVPMatrix * a_position;\n"
                             "    v_color = a_color;\n"
                             "    v_texCoord = a_texCoord;\n"
                             "}\n";
        const char* fragment = "precision lowp float;\n"
                               "varying vec4 v_color;\n"
                               "varying vec2 v_texCoord;\n"
                               "uniform sampler2D u_texture;\n"
                               "void main() {\n"
                               "    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);\n"
                               "}\n";
        m_program = glCreateProgram();
        GLuint vs = compile(GL_VERTEX_SHADER, vertex);
        GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
        glAttachShader(m_program, vs);
        glAttachShader(m_program, fs);
        glBindAttribLocation(m_program, 0, "a_position");
        glBindAttribLocation(m_program, 1, "a_color");
        glBindAttribLocation(m_program, 2, "a_texCoord");
        glLinkProgram(m_program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        m_mvp = glGetUniformLocation(m_program, "u_MVPMatrix");

        std::vector<GLushort> indices(count * 6);
        for (unsigned i = 0; i < count; ++i) {
            const GLushort v = static_cast<GLushort>(i * 4);
            const GLushort pattern[6] = { v, GLushort(v + 1), GLushort(v + 2), GLushort(v + 3), GLushort(v + 2),
                GLushort(v + 1) };
            std::copy(pattern, pattern + 6, &indices[i * 6]);
        }
        glGenBuffers(2, m_buffers);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, count * sizeof(ccQuad), nullptr, GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    ~PlainGLVariant() override
    {
        glDeleteBuffers(2, m_buffers);
        glDeleteProgram(m_program);
    }

    void frame() override
    {
        m_swarm.step();
        const ccColor4B white { 255, 255, 255, 255 };
        for (size_t i = 0; i < m_quads.size(); ++i) {
            const float x1 = m_swarm.x[i] - m_half, x2 = m_swarm.x[i] + m_half;
            const float y1 = m_swarm.y[i] - m_half, y2 = m_swarm.y[i] + m_half;
            ccQuad& q = m_quads[i];
            q.tl = { { x1, y2, 0 }, white, { 0, 0 } };
            q.bl = { { x1, y1, 0 }, white, { 0, m_uv } };
            q.tr = { { x2, y2, 0 }, white, { m_uv, 0 } };
            q.br = { { x2, y1, 0 }, white, { m_uv, m_uv } };
        }

        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(m_program);
        Matrix4 ortho;
        mat4Orthographic(&ortho, 0, kWidth, 0, kHeight, -1024, 1024);
        glUniformMatrix4fv(m_mvp, 1, GL_FALSE, ortho.mat);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, m_quads.size() * sizeof(ccQuad), m_quads.data());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
        constexpr GLsizei stride = sizeof(ccQuadVertex);
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(a);
        }
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ccQuadVertex, vertices));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(ccQuadVertex, colors));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ccQuadVertex, texCoords));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_quads.size() * 6), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
        drawCalls = 1;
    }

    // Leaves GL as the engine's state cache expects to find it.
    void end() override
    {
        for (GLuint a = 0; a < 3; ++a) {
            glDisableVertexAttribArray(a);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

private:
    Swarm m_swarm;
    GLuint m_texture;
    float m_half;
    float m_uv;
    std::vector<ccQuad> m_quads;
    GLuint m_program = 0;
    GLint m_mvp = -1;
    GLuint m_buffers[2] = { 0, 0 };
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Milliseconds taken by one frame of the variant; setting up its GL state
// is left out of the time.
double timeFrame(Variant& variant)
{
    variant.begin();
    const auto start = std::chrono::steady_clock::now();
    variant.frame();
    const auto stop = std::chrono::steady_clock::now();
    variant.end();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

void measure(const Options& options, CCTexture2D* texture, const char* label, float spriteSize, unsigned count)
{
    std::unique_ptr<Variant> variants[3] = {
        std::make_unique<EngineVariant>(texture, count, spriteSize, true),
        std::make_unique<EngineVariant>(texture, count, spriteSize, false),
        std::make_unique<PlainGLVariant>(texture, count, spriteSize),
    };
    for (auto& variant : variants) {
        for (int f = 0; f < 3; ++f) {
            timeFrame(*variant); // warm-up: first uploads, shader compiles
        }
    }
    // The variants take turns frame by frame, each first in turn, so that
    // changes in the load of the machine reach all three alike.
    std::vector<double> times[3];
    for (int run = 0; run < options.runs; ++run) {
        double total[3] = { 0, 0, 0 };
        for (int f = 0; f < options.frames; ++f) {
            for (int k = 0; k < 3; ++k) {
                const int v = (f + k) % 3;
                total[v] += timeFrame(*variants[v]);
            }
        }
        for (int v = 0; v < 3; ++v) {
            times[v].push_back(total[v] / options.frames);
        }
    }
    const double a = median(times[0]), b = median(times[1]), c = median(times[2]);
    std::printf("%-10s %6u | %9.3f %5u | %9.3f %6u | %9.3f %5u | %5.2f %6.2f\n", label, count, a,
        variants[0]->drawCalls, b, variants[1]->drawCalls, c, variants[2]->drawCalls, a / c, b / c);
    std::fflush(stdout);
    // Sprites made by the creators are autoreleased: drain between sizes as
    // the frame loop would.
    CCPoolManager::sharedPoolManager()->pop();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GLSurface::Config config;
    config.width = kWidth;
    config.height = kHeight;
    config.pixelFormat = GLSurface::kColorFormatRGBA8;
    std::unique_ptr<GLSurface> surface = GLSurface::open(config);
    if (!surface) {
        return 1;
    }

    CCTexture2D* texture = makeTexture();
    std::printf("Sprites of one 64x64 texture on a %dx%d surface (%s); frame time in ms with glFinish,\n"
                "median of %d runs of %d frames; draws = GL draw calls per frame.\n"
                "a = one batch node, b = unbatched sprites, c = plain GL, one buffer and one draw.\n\n",
        kWidth, kHeight, reinterpret_cast<const char*>(glGetString(GL_RENDERER)), options.runs, options.frames);
    std::printf("%-10s %6s | %9s %5s | %9s %6s | %9s %5s | %5s %6s\n", "sprites", "N", "a ms", "draws", "b ms",
        "draws", "c ms", "draws", "a/c", "b/c");
    for (unsigned count : options.sizes) {
        measure(options, texture, "64x64", kTextureSize, count);
    }
    for (unsigned count : options.sizes) {
        measure(options, texture, "1x1", 1, count);
    }
    texture->release();
    CCShaderCache::purgeSharedShaderCache();
    return 0;
}
