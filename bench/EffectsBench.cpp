// Frame time of the game's effects layer: 20 particle systems of 50
// particles each and 30 bitmap-font labels whose texts change every frame,
// on one offscreen 960x640 surface. Every frame does the same work two ways
// in the same run:
//   e  the engine: particle updates, label layout, and a visit of the scene
//      graph (one draw per system and per label);
//   p  plain OpenGL ES 2.0: the same particle updates and label layout (the
//      engine's, as a hand-written renderer would still need them), then the
//      quads read from the engine's state, translated to the screen, written
//      into one vertex buffer and drawn with one call.
// Both use one texture (the font page; the particles show it whole). Each
// frame waits for glFinish; the two take turns frame by frame. Setup (fonts,
// descriptions, first particles) is outside the timing. The figures are the
// median, fastest and slowest of several runs of the per-frame mean, and of
// the ratio run by run. One frame of each is read back first: the plain
// variant places the quads on the CPU while the engine leaves the node's
// translation to GL, so a colour may be off by a step and a pixel on a
// quad's edge may fall on the other side, a few per thousand quads.
// Software GL is bound by pixels: only the ratio means anything. Like the
// sprite benchmark it raises glibc's malloc thresholds and pins itself to
// a few cores.
//
//     velorin_fx_bench [--runs R] [--frames F] [--cores C]
#include "assets/writers/BitmapFontWriter.h"
#include "assets/writers/ParticleWriter.h"
#include "bench/BenchSupport.h"
#include "engine2d/CCDirector.h"
#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/base_nodes/ccTypes.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/label_nodes/CCLabelBMFont.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/FontRenderer.h"
#include "engine2d/platform/GLSurface.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureAtlas.h"
#include "engine2d/textures/CCTextureCache.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace engine2d;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr int kSystems = 20;
constexpr int kParticles = 50;
constexpr int kLabels = 30;
constexpr float kFrameTime = 1.0f / 60;

// The effects: systems and labels at whole-point positions under one root.
class Effects {
public:
    explicit Effects(const std::string& folder)
    {
        m_root = new CCNode();
        std::srand(4242);
        for (int i = 0; i < kSystems; ++i) {
            CCParticleSystemQuad* system
                = CCParticleSystemQuad::particleWithFile((folder + "/fx.plist").c_str());
            system->setPosition(CCPoint(60.0f + 45 * i, 140.0f + 20 * (i % 5)));
            m_root->addChild(system);
            m_systems.push_back(system);
        }
        for (int i = 0; i < kLabels; ++i) {
            CCLabelBMFont* label
                = CCLabelBMFont::labelWithString("00000000", (folder + "/digits.fnt").c_str());
            label->setAnchorPoint(CCPoint(0, 0));
            label->setPosition(CCPoint(20.0f + 150 * (i % 6), 360.0f + 50 * (i / 6)));
            m_root->addChild(label);
            m_labels.push_back(label);
        }
        // Particles fill their stores before timing starts.
        for (int f = 0; f < 120; ++f) {
            step();
        }
    }

    ~Effects() { m_root->release(); }

    void step()
    {
        ++m_frame;
        char text[16];
        for (size_t i = 0; i < m_labels.size(); ++i) {
            std::snprintf(text, sizeof text, "%08u", static_cast<unsigned>(m_frame * 37 + i * 1000));
            m_labels[i]->setString(text);
        }
        for (CCParticleSystemQuad* system : m_systems) {
            system->update(kFrameTime);
        }
    }

    void draw()
    {
        bench::prepareFrame(kWidth, kHeight);
        glClear(GL_COLOR_BUFFER_BIT);
        m_root->visit();
        glFinish();
    }

    // The quads the engine drew, in drawing order and screen space.
    void collectQuads(std::vector<ccQuad>& out)
    {
        out.clear();
        auto append = [&out](CCNode* node, CCTextureAtlas* atlas, unsigned count) {
            const float dx = node->getPositionX();
            const float dy = node->getPositionY();
            const ccQuad* quads = atlas->getQuads();
            for (unsigned i = 0; i < count; ++i) {
                ccQuad q = quads[i];
                for (ccQuadVertex* v : { &q.tl, &q.bl, &q.tr, &q.br }) {
                    v->vertices.x += dx;
                    v->vertices.y += dy;
                }
                out.push_back(q);
            }
        };
        for (CCParticleSystemQuad* system : m_systems) {
            append(system, system->getTextureAtlas(), system->getParticleCount());
        }
        for (CCLabelBMFont* label : m_labels) {
            append(label, label->getTextureAtlas(), label->getTextureAtlas()->getTotalQuads());
        }
    }

    unsigned drawCallsPerFrame() const { return kSystems + kLabels; }
    GLuint textureName() const { return m_labels.front()->getTextureAtlas()->getTexture()->getName(); }

private:
    CCNode* m_root = nullptr;
    std::vector<CCParticleSystemQuad*> m_systems;
    std::vector<CCLabelBMFont*> m_labels;
    unsigned m_frame = 0;
};

// p: one buffer, one draw.
class PlainGL {
public:
    PlainGL(GLuint program, GLuint texture)
        : m_batch(program, kSystems * kParticles + kLabels * 16)
        , m_texture(texture)
    {
        mat4Orthographic(&m_ortho, 0, kWidth, 0, kHeight, -1024, 1024);
    }

    void draw(Effects& effects)
    {
        effects.collectQuads(m_quads);
        m_batch.draw(m_quads, m_texture, m_ortho, GL_ONE);
        m_batch.end();
    }

    size_t quadCount() const { return m_quads.size(); }

private:
    bench::QuadBatch m_batch;
    GLuint m_texture;
    std::vector<ccQuad> m_quads;
    Matrix4 m_ortho;
};

// The assets the effects load, written once into a temporary folder.
bool writeAssets(const std::string& folder)
{
    assets::BitmapFontOptions font;
    font.fontFile = FontRenderer::fontFileFor("Arial");
    font.pixelSize = 24;
    font.characters = "0123456789";
    font.fntPath = folder + "/digits.fnt";
    font.pageFile = "digits.png";
    if (font.fontFile.empty() || !assets::writeBitmapFont(font)) {
        return false;
    }

    assets::ParticleDescription fx;
    fx.maxParticles = kParticles;
    fx.particleLifespan = 1.5f;
    fx.particleLifespanVariance = 0.5f;
    fx.speed = 60;
    fx.speedVariance = 20;
    fx.angleVariance = 40;
    fx.gravityy = -30;
    fx.startParticleSize = 16;
    fx.startParticleSizeVariance = 4;
    fx.finishParticleSize = 4;
    fx.startColor = { 1, 0.8f, 0.3f, 1 };
    fx.finishColor = { 1, 0.2f, 0.1f, 0 };
    fx.rotationEnd = 180;
    fx.blendFuncSource = GL_ONE;
    fx.blendFuncDestination = GL_ONE_MINUS_SRC_ALPHA;
    fx.textureFileName = "digits.png";
    return assets::writeParticleDescription(folder + "/fx.plist", fx);
}

} // namespace

int main(int argc, char** argv)
{
    bench::Options options;
    options.runs = 7;
    options.frames = 30;
    std::string cpus;
    if (!bench::startRun(argc, argv, "velorin_fx_bench", options, cpus)) {
        return 2;
    }
    std::unique_ptr<GLSurface> surface = bench::openSurface(kWidth, kHeight);
    if (!surface) {
        return 1;
    }
    const GLuint program = bench::linkPlainProgram();
    if (!program) {
        return 1;
    }

    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("velorin_fx_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    if (!writeAssets(folder.string())) {
        std::fprintf(stderr, "velorin_fx_bench: cannot write the font and the particle description\n");
        return 1;
    }

    int status = 0;
    {
        Effects effects(folder.string());
        PlainGL plain(program, effects.textureName());

        // One frame of each, read back.
        effects.step();
        effects.draw();
        const bench::Picture engineFrame = bench::readPicture(kWidth, kHeight);
        plain.draw(effects);
        const bench::Picture plainFrame = bench::readPicture(kWidth, kHeight);
        const size_t lit = bench::differingPixels(plainFrame, bench::Picture(plainFrame.size(), 0), 0);
        const size_t differing = bench::differingPixels(engineFrame, plainFrame, 2);
        const size_t allowed = 2 + plain.quadCount() * 4 / 1000;

        // The same work on both sides: one step of the effects, then the
        // drawing. They take turns, each first in turn, so that changes in
        // the load of the machine reach both alike.
        std::vector<double> engineTimes;
        std::vector<double> plainTimes;
        std::vector<double> ratios;
        for (int run = 0; run < options.runs; ++run) {
            double total[2] = { 0, 0 };
            for (int f = 0; f < options.frames; ++f) {
                for (int k = 0; k < 2; ++k) {
                    const int side = (f + k) % 2;
                    total[side] += bench::millisecondsOf([&] {
                        effects.step();
                        if (side == 0) {
                            effects.draw();
                        } else {
                            plain.draw(effects);
                        }
                    });
                }
                CCPoolManager::sharedPoolManager()->pop();
            }
            engineTimes.push_back(total[0] / options.frames);
            plainTimes.push_back(total[1] / options.frames);
            ratios.push_back(engineTimes.back() / plainTimes.back());
        }
        const bench::Spread e = bench::spread(engineTimes);
        const bench::Spread p = bench::spread(plainTimes);
        const bench::Spread r = bench::spread(ratios);
        std::printf(
            "Effects: %d particle systems of %d particles and %d labels whose texts change every frame,\n"
            "on a %dx%d surface (%s); frame time in ms with glFinish: median, fastest and slowest of\n"
            "%d runs of %d frames. Both update the particles and lay out the labels, then draw:\n"
            "e = the engine, p = plain GL, one buffer and one draw of the same quads.\n%s\n\n",
            kSystems, kParticles, kLabels, kWidth, kHeight,
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)), options.runs, options.frames,
            bench::machineLine(cpus).c_str());
        std::printf("%-10s %9s %9s %9s %6s\n", "", "median", "min", "max", "draws");
        std::printf(
            "%-10s %9.3f %9.3f %9.3f %6u\n", "e engine", e.median, e.min, e.max, effects.drawCallsPerFrame());
        std::printf("%-10s %9.3f %9.3f %9.3f %6u   (%zu quads)\n", "p plain GL", p.median, p.min, p.max, 1u,
            plain.quadCount());
        std::printf("%-10s %9.2f %9.2f %9.2f\n", "e/p", r.median, r.min, r.max);
        std::printf(
            "Checked frame: %zu pixels lit, %zu differing (at most %zu allowed).\n", lit, differing, allowed);
        if (differing > allowed || lit == 0) {
            std::fprintf(stderr, "velorin_fx_bench: the engine and plain GL drew different pictures\n");
            status = 1;
        }
    }
    CCPoolManager::sharedPoolManager()->pop();
    purgeFontConfigurations();
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    glDeleteProgram(program);
    std::filesystem::remove_all(folder);
    return status;
}
