// Frame time of many moving sprites of one texture, drawn three ways in the
// same run on one offscreen 960x640 surface:
//   a  the engine's sprites under one batch node,
//   b  the same sprites drawn one by one,
//   c  plain OpenGL ES 2.0: the same transforms worked out on the CPU, every
//      quad written into one vertex buffer and drawn with one call.
// Each frame moves and turns every sprite, draws and waits for glFinish. The
// figure per variant is the median of several runs of frames, with the
// fastest and slowest run beside it; the variants take turns frame by frame
// so that drift of the machine hits all three alike. The fill-free pass draws
// 2x2 sprites from the opaque middle of the texture, so that what remains is
// the CPU cost per sprite. Before timing a case, one frame of each variant is
// read back: all three must have drawn the same, visible picture.
// Software GL is bound by pixels: only the ratios mean anything.
//
// Mesa allocates and frees large buffers on every draw; with glibc's
// default thresholds the freed heap top is handed back to the system and
// faulted in again on the next frame, which then dominates small sprites. The
// benchmark therefore runs itself with raised malloc trim and mmap thresholds.
// It pins itself to a few cores (llvmpipe starts one rasteriser thread per
// usable core unless LP_NUM_THREADS says otherwise).
//
//     velorin_bench [--runs R] [--frames F] [--cores C] [--sizes 500,2000,10000]
#include "bench/BenchSupport.h"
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
#include "engine2d/textures/CCTextureAtlas.h"

#include <GLES2/gl2.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace engine2d;
using namespace bench;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr int kTextureSize = 64;
// One batch node's atlas, and the plain variant's 16-bit index buffer.
constexpr unsigned kMaxSprites = CCTextureAtlas::kMaxQuads;
// The engine's node transform turns degrees into radians with this factor.
constexpr float kDegreesToRadians = 0.017453292f;

struct Options {
    int runs = 5;
    int frames = 20;
    int cores = 2;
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
        } else if (arg == "--cores" && value) {
            options.cores = std::max(0, std::atoi(value));
        } else if (arg == "--sizes" && value) {
            options.sizes.clear();
            for (const char* p = value; *p;) {
                const unsigned long n = std::strtoul(p, nullptr, 10);
                if (n > kMaxSprites) {
                    std::fprintf(stderr,
                        "velorin_bench: %lu sprites is more than one batch node and 16-bit indices allow (at "
                        "most "
                        "%u)\n",
                        n, kMaxSprites);
                    return false;
                }
                if (n > 0) {
                    options.sizes.push_back(static_cast<unsigned>(n));
                }
                p = std::strchr(p, ',');
                p = p ? p + 1 : "";
            }
        } else {
            options.sizes.clear();
            break;
        }
        ++i;
    }
    if (options.sizes.empty()) {
        std::fprintf(stderr,
            "usage: velorin_bench [--runs R] [--frames F] [--cores C (0: all)] [--sizes 500,2000,10000]\n");
        return false;
    }
    return true;
}

// The same bouncing, turning motion drives all three variants.
struct Swarm {
    std::vector<float> x, y, vx, vy, angle, spin;

    explicit Swarm(unsigned count)
    {
        std::minstd_rand random(12345);
        auto unit = [&random] { return std::generate_canonical<float, 24>(random); };
        for (unsigned i = 0; i < count; ++i) {
            x.push_back(unit() * kWidth);
            y.push_back(unit() * kHeight);
            vx.push_back((unit() - 0.5f) * 8.0f);
            vy.push_back((unit() - 0.5f) * 8.0f);
            angle.push_back(unit() * 360.0f);
            spin.push_back((unit() - 0.5f) * 10.0f);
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
            angle[i] = std::fmod(angle[i] + spin[i], 360.0f);
        }
    }
};

// The GL state every variant starts its frame from, set outside the time:
// the engine's state cache forgotten, viewport and projection in place.
void prepareFrame()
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

// A soft disc, so that blending does real work; its middle is opaque.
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
    virtual void frame() = 0;
    // Leaves GL as the engine's state cache expects to find it.
    virtual void end() { }
    // GL draw calls of the last frame.
    unsigned drawCalls = 0;
};

// a and b: the swarm as engine sprites under a root node, batched or not.
class EngineVariant : public Variant {
public:
    EngineVariant(CCTexture2D* texture, unsigned count, const CCRect& rect, bool batched)
        : m_swarm(count)
    {
        m_root = new CCNode();
        CCNode* parent = m_root;
        if (batched) {
            // Room for every sprite from the start: growing the atlas is not
            // what is measured.
            CCSpriteBatchNode* batch = new CCSpriteBatchNode();
            batch->initWithTexture(texture, count);
            m_root->addChild(batch);
            batch->release();
            parent = batch;
        }
        for (unsigned i = 0; i < count; ++i) {
            CCSprite* sprite = CCSprite::spriteWithTexture(texture, rect);
            parent->addChild(sprite);
            m_sprites.push_back(sprite);
        }
    }

    ~EngineVariant() override { m_root->release(); }

    void frame() override
    {
        m_swarm.step();
        for (size_t i = 0; i < m_sprites.size(); ++i) {
            m_sprites[i]->setPosition(CCPoint(m_swarm.x[i], m_swarm.y[i]));
            m_sprites[i]->setRotation(m_swarm.angle[i]);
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

// c: what a hand-written renderer does, with no scene graph. Each sprite is
// turned about its middle and placed as the engine places a sprite.
class PlainGLVariant : public Variant {
public:
    PlainGLVariant(GLuint program, CCTexture2D* texture, unsigned count, const CCRect& rect)
        : m_swarm(count)
        , m_program(program)
        , m_texture(texture->getName())
        , m_width(rect.size.width)
        , m_height(rect.size.height)
        , m_quads(count)
    {
        m_mvp = glGetUniformLocation(m_program, "u_MVPMatrix");
        mat4Orthographic(&m_ortho, 0, kWidth, 0, kHeight, -1024, 1024);
        const float left = rect.origin.x / kTextureSize, right = left + rect.size.width / kTextureSize;
        const float top = rect.origin.y / kTextureSize, bottom = top + rect.size.height / kTextureSize;
        const ccColor4B white { 255, 255, 255, 255 };
        for (ccQuad& q : m_quads) {
            q.bl = { {}, white, { left, bottom } };
            q.br = { {}, white, { right, bottom } };
            q.tl = { {}, white, { left, top } };
            q.tr = { {}, white, { right, top } };
        }

        std::vector<GLushort> indices(count * 6);
        for (unsigned i = 0; i < count; ++i) {
            const GLushort v = static_cast<GLushort>(i * 4);
            const GLushort pattern[6]
                = { v, GLushort(v + 1), GLushort(v + 2), GLushort(v + 3), GLushort(v + 2), GLushort(v + 1) };
            std::copy(pattern, pattern + 6, &indices[i * 6]);
        }
        glGenBuffers(2, m_buffers);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, count * sizeof(ccQuad), nullptr, GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
        glBufferData(
            GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    ~PlainGLVariant() override { glDeleteBuffers(2, m_buffers); }

    void frame() override
    {
        m_swarm.step();
        const float ax = m_width * 0.5f, ay = m_height * 0.5f;
        for (size_t i = 0; i < m_quads.size(); ++i) {
            float c = 1.0f, s = 0.0f;
            if (m_swarm.angle[i] != 0.0f) {
                const float radians = -m_swarm.angle[i] * kDegreesToRadians;
                c = std::cos(radians);
                s = std::sin(radians);
            }
            // Rotation about the anchor (ax, ay), then the move to the position.
            const float tx = m_swarm.x[i] + (c * -ax + -s * -ay);
            const float ty = m_swarm.y[i] + (s * -ax + c * -ay);
            auto corner = [&](float x, float y) {
                return ccVertex3F { c * x + -s * y + tx, s * x + c * y + ty, 0 };
            };
            ccQuad& q = m_quads[i];
            q.bl.vertices = corner(0, 0);
            q.br.vertices = corner(m_width, 0);
            q.tl.vertices = corner(0, m_height);
            q.tr.vertices = corner(m_width, m_height);
        }

        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(m_program);
        glUniformMatrix4fv(m_mvp, 1, GL_FALSE, m_ortho.mat);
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
    GLuint m_program;
    GLuint m_texture;
    float m_width;
    float m_height;
    std::vector<ccQuad> m_quads;
    Matrix4 m_ortho;
    GLint m_mvp = -1;
    GLuint m_buffers[2] = { 0, 0 };
};

// Milliseconds taken by one frame of the variant; setting up its GL state
// is left out of the time.
double timeFrame(Variant& variant)
{
    prepareFrame();
    const auto start = std::chrono::steady_clock::now();
    variant.frame();
    const auto stop = std::chrono::steady_clock::now();
    variant.end();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

// Checks one frame of each variant against the plain one; returns what is
// wrong, or nothing. The engine's batch node works out the same vertex
// positions on the CPU as the plain variant, so its picture must be the same
// to the bit. Unbatched sprites are transformed by GL, which rounds
// differently: a colour may be off by a step or two, and a pixel on a
// sprite's edge may fall on the other side, a few per thousand sprites.
std::string comparePictures(const Picture (&pictures)[3], unsigned count)
{
    if (differingPixels(pictures[2], Picture(pictures[2].size(), 0), 0) < count) {
        return "c drew fewer visible pixels than sprites";
    }
    const size_t batched = differingPixels(pictures[0], pictures[2], 0);
    if (batched > 0) {
        return "a and c differ in " + std::to_string(batched) + " pixels";
    }
    const size_t unbatched = differingPixels(pictures[1], pictures[2], 2);
    const size_t allowed = 2 + count / 1000;
    if (unbatched > allowed) {
        return "b and c differ in " + std::to_string(unbatched) + " pixels, more than "
            + std::to_string(allowed);
    }
    return {};
}

struct Case {
    const char* label;
    CCRect rect; // of the texture
};

// Measures one case and prints its line; false when the variants did not
// draw the same visible picture.
bool measure(
    const Options& options, GLuint plainProgram, CCTexture2D* texture, const Case& spriteCase, unsigned count)
{
    std::unique_ptr<Variant> variants[3] = {
        std::make_unique<EngineVariant>(texture, count, spriteCase.rect, true),
        std::make_unique<EngineVariant>(texture, count, spriteCase.rect, false),
        std::make_unique<PlainGLVariant>(plainProgram, texture, count, spriteCase.rect),
    };
    // Warm-up (first uploads, shader compiles), then one more frame of each
    // read back: the swarms have moved alike, so the pictures must match.
    Picture pictures[3];
    for (int v = 0; v < 3; ++v) {
        for (int f = 0; f < 3; ++f) {
            timeFrame(*variants[v]);
        }
        timeFrame(*variants[v]);
        pictures[v] = readPicture(kWidth, kHeight);
    }
    const std::string fault = comparePictures(pictures, count);
    if (!fault.empty()) {
        std::printf("%-6s %6u | FAILED: the variants did not draw the same visible picture (%s)\n",
            spriteCase.label, count, fault.c_str());
        std::fflush(stdout);
        CCPoolManager::sharedPoolManager()->pop();
        return false;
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
    Spread s[3];
    for (int v = 0; v < 3; ++v) {
        s[v] = spread(times[v]);
    }
    std::printf("%-6s %6u |", spriteCase.label, count);
    for (int v = 0; v < 3; ++v) {
        std::printf(" %8.3f %8.3f %8.3f %6u |", s[v].median, s[v].min, s[v].max, variants[v]->drawCalls);
    }
    std::printf(" %5.2f %5.2f\n", s[0].median / s[2].median, s[1].median / s[2].median);
    std::fflush(stdout);
    // Sprites made by the creators are autoreleased: drain between sizes as
    // the frame loop would.
    CCPoolManager::sharedPoolManager()->pop();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        return 2;
    }
    reexecWithMallocTunables(argv);
    const std::string cpus = pinToCores(options.cores);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GLSurface::Config config;
    config.width = kWidth;
    config.height = kHeight;
    config.pixelFormat = GLSurface::kColorFormatRGBA8;
    std::unique_ptr<GLSurface> surface = GLSurface::open(config);
    if (!surface) {
        return 1;
    }
    const GLuint plainProgram = linkPlainProgram();
    if (!plainProgram) {
        return 1;
    }
    CCTexture2D* texture = makeTexture();
    // llvmpipe starts its threads with the first rendering.
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();

    const char* lpSetting = std::getenv("LP_NUM_THREADS");
    const std::string lpThreads
        = lpSetting ? "LP_NUM_THREADS=" + std::string(lpSetting) : "LP_NUM_THREADS unset: one per usable CPU";
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::printf(
        "Sprites of one 64x64 texture on a %dx%d surface (%s); frame time in ms with glFinish:\n"
        "median, fastest and slowest of %d runs of %d frames; draws = GL draw calls per frame.\n"
        "a = one batch node, b = unbatched sprites, c = plain GL, one buffer and one draw.\n"
        "Every sprite moves and turns each frame; 2x2 sprites show the opaque middle of the texture.\n"
        "CPUs: %ld online, running on %s (--cores C, 0 for all); llvmpipe rasteriser threads: %d (%s).\n"
        "glibc malloc: GLIBC_TUNABLES=%s\n"
        "  (the benchmark raises the trim and mmap thresholds unless they are given: Mesa's per-draw\n"
        "  buffers then stay in the heap instead of being returned and faulted in again every frame).\n"
        "Load average at start: %s.\n\n",
        kWidth, kHeight, reinterpret_cast<const char*>(glGetString(GL_RENDERER)), options.runs,
        options.frames, sysconf(_SC_NPROCESSORS_ONLN), cpus.c_str(), llvmpipeThreads(), lpThreads.c_str(),
        tunables ? tunables : "(unset: default thresholds)", loadAverage().c_str());
    std::printf("%-6s %6s |", "sprite", "N");
    for (const char* name : { "a", "b", "c" }) {
        std::printf(" %6s ms %8s %8s %6s |", name, "min", "max", "draws");
    }
    std::printf(" %5s %5s\n", "a/c", "b/c");

    const Case cases[] = { { "64x64", CCRect(0, 0, kTextureSize, kTextureSize) },
        { "2x2", CCRect(kTextureSize / 2 - 1, kTextureSize / 2 - 1, 2, 2) } };
    bool same = true;
    for (const Case& spriteCase : cases) {
        for (unsigned count : options.sizes) {
            same = measure(options, plainProgram, texture, spriteCase, count) && same;
        }
    }
    std::printf("\nLoad average at end: %s.\n", loadAverage().c_str());
    texture->release();
    glDeleteProgram(plainProgram);
    CCShaderCache::purgeSharedShaderCache();
    return same ? 0 : 1;
}
