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
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureAtlas.h"

#include <GLES2/gl2.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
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

// a and b: the swarm as engine sprites under a root node, batched or not.
class EngineVariant : public Variant {
public:
    EngineVariant(CCTexture2D* texture, unsigned count, const CCRect& rect, bool batched)
        : m_swarm(count, kWidth, kHeight)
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
        std::make_unique<PlainGLVariant>(plainProgram, texture, count, spriteCase.rect, kWidth, kHeight),
    };
    // Warm-up (first uploads, shader compiles), then one more frame of each
    // read back: the swarms have moved alike, so the pictures must match.
    Picture pictures[3];
    for (int v = 0; v < 3; ++v) {
        for (int f = 0; f < 3; ++f) {
            timeFrame(*variants[v], kWidth, kHeight);
        }
        timeFrame(*variants[v], kWidth, kHeight);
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
                total[v] += timeFrame(*variants[v], kWidth, kHeight);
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
    options.sizes = { 500, 2000, 10000 };
    std::string cpus;
    if (!startRun(argc, argv, "velorin_bench", options, cpus, " [--sizes 500,2000,10000]")) {
        return 2;
    }
    if (options.sizes.empty()) {
        std::fprintf(stderr, "velorin_bench: --sizes names no sprite count above 0\n");
        return 2;
    }
    for (unsigned count : options.sizes) {
        if (count > kMaxSprites) {
            std::fprintf(stderr,
                "velorin_bench: %u sprites is more than one batch node and 16-bit indices allow (at most "
                "%u)\n",
                count, kMaxSprites);
            return 2;
        }
    }
    std::unique_ptr<GLSurface> surface = openSurface(kWidth, kHeight);
    if (!surface) {
        return 1;
    }
    const GLuint plainProgram = linkPlainProgram();
    if (!plainProgram) {
        return 1;
    }
    CCTexture2D* texture = makeDiscTexture(kTextureSize);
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
