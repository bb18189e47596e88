// Frame time of stage 1 at its busiest: the game scene of the built bundle,
// with its stage backdrop as the harness lays it, a full normal wave (six
// fish-group entries from both edges within 0.5 s) and a formation wave
// running at the same time, played through the director on a phone's
// offscreen surface (480x320 points at scale 2: 960x640 pixels). A frame is
// what the frame loop does: the scheduler's step of the game on the fixed
// 1/60 s clock (the round, the fish swimming, the formation factories, the
// actions) and the drawing of the whole scene, waited for with glFinish.
// The crowd is set up once, and the frames run on until the field is full:
// fish stay until the formation's phase (30 s on stage 1) ends and takes
// them all off, and the round brings a wave every 6 s, so the timed frames
// are the last ones before that end. The runs follow one another as the
// fish swim on; the output counts the waves that came while timing.
// In the same run, taking turns with the scene run by run, the plain-GL
// baseline draws the same pixels by hand: the sprites and the particles the
// scene showed when timing began, each with its texture, size, colour,
// blending and place in the texture, the backdrop where it lies and the
// others moving and turning as the sprite benchmark's do, the transforms
// worked out on the CPU, one buffer and one draw per texture and blending.
// One frame of it is first drawn with every quad where the scene had it and
// read back against the scene's. Under it a table gives the pixels the
// shown quads cover, by kind (backdrop, fish, bullets and nets, particles,
// labels, the rest of the interface): the rasteriser's filling of them is
// most of the frame on a software GL.
// The figures are the median, fastest and slowest of the runs' mean times
// per frame, and of the ratio run by run. The goal is a frame within 8 ms
// of engine and game time. The same is then timed while firing
// continuously (a tap on a fish every frame, so a shot whenever the cannon
// is ready, bullets and nets on the field), against its own baseline of
// what the scene shows then. Like the other benchmarks it raises glibc's
// malloc thresholds and pins itself to a few cores.
//
//     velorin_scene_bench [--runs R] [--frames F] [--cores C]
#include "bench/BenchStage.h"
#include "bench/BenchSupport.h"
#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/base_nodes/CCAtlasNode.h"
#include "engine2d/base_nodes/CCCamera.h"
#include "engine2d/cocoa/CCAffineTransform.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/misc_nodes/ClippedVisit.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "engine2d/support/MatrixStack.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureAtlas.h"
#include "framework/QNActor.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/fish/FishFactoryManager.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/GameMainSessionController.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/scenes/StageTracks.h"
#include "game/ui/ExpSprite.h"
#include "game/ui/NumberScrollLabelBase.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

using namespace engine2d;

namespace {

constexpr int kStage = 1;
constexpr float kContentScale = 2.0f;
constexpr int kWidth = bench::BenchStage::kWidth; // points
constexpr int kHeight = bench::BenchStage::kHeight;
constexpr int kPixelWidth = static_cast<int>(kWidth * kContentScale);
constexpr int kPixelHeight = static_cast<int>(kHeight * kContentScale);
constexpr double kGoalMilliseconds = 8.0;
// Firing: coins enough for every shot, and the frames that put bullets and
// nets on the field before timing.
constexpr int kFiringCoins = 1000000;
constexpr int kFiringWarmUpFrames = 60;
// The engine's node rotation turns clockwise degrees into radians so.
constexpr float kDegreesToRadians = 0.017453292f;

// What a shown quad is part of, for the table of pixels drawn by kind.
enum class Kind { Backdrop, Fish, BulletsAndNets, Particles, Labels, Interface, Count };
constexpr const char* kKindNames[]
    = { "backdrop", "fish", "bullets/nets", "particles", "labels", "interface" };

// A sprite or a particle as the scene put it on the screen: its quad in the
// scene's points.
struct ShownSprite {
    ccQuad quad;
    GLuint texture;
    ccBlendFunc blend;
    bool still; // part of the backdrop
    const CCSpriteBatchNode* batch; // null when drawn on its own
    unsigned atlasIndex; // its place in the batch node's drawing
    bench::ScissorBox scissor; // where a clipping node cuts it; empty when none does
    Kind kind;
};

// The nodes of the actors in play by what they are: fish, or bullets and
// nets; what lies under them is of the same kind.
struct ActorKinds {
    std::vector<CCNode*> fish;
    std::vector<CCNode*> shots;
};

// The scissor box a clipping node (a rolling counter, the experience fill)
// draws within, worked out as its clipped visit does: the rectangle in its
// parent's space (or else the node's own) into the window's pixels.
bench::ScissorBox clipScissor(CCNode& node, CCRect rect)
{
    const CCRect box = clippedWorldRect(node, rect);
    return { static_cast<GLint>(box.origin.x * kContentScale), static_cast<GLint>(box.origin.y * kContentScale),
        static_cast<GLsizei>(box.size.width * kContentScale), static_cast<GLsizei>(box.size.height * kContentScale) };
}

// Puts the quad, brought from the space of `space` into the scene's points,
// among the shown ones unless it is faded out or off the screen.
void addShown(ShownSprite item, CCNode* space, std::vector<ShownSprite>& shown)
{
    const CCAffineTransform toWorld = space->nodeToWorldTransform();
    float left = kWidth, right = 0, bottom = kHeight, top = 0;
    bool faded = true;
    for (ccQuadVertex* v : { &item.quad.tl, &item.quad.bl, &item.quad.tr, &item.quad.br }) {
        const CCPoint p = CCPointApplyAffineTransform(CCPoint(v->vertices.x, v->vertices.y), toWorld);
        v->vertices = { p.x, p.y, v->vertices.z };
        left = std::min(left, v->vertices.x);
        right = std::max(right, v->vertices.x);
        bottom = std::min(bottom, v->vertices.y);
        top = std::max(top, v->vertices.y);
        faded = faded && v->colors.a == 0;
    }
    if (!faded && right > 0 && left < kWidth && top > 0 && bottom < kHeight) {
        shown.push_back(item);
    }
}

// The sprites and particles that reach the screen, in drawing order:
// visible under visible parents, not faded out, and within the screen.
void collectShown(CCNode* node, bool still, bench::ScissorBox scissor, Kind kind, const ActorKinds& actors,
    std::vector<ShownSprite>& shown)
{
    if (!node || !node->isVisible()) {
        return;
    }
    still = still || node->getTag() == GameSceneUIMgr::kBackgroundTag;
    const auto among = [node](const std::vector<CCNode*>& nodes) {
        return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
    };
    if (still) {
        kind = Kind::Backdrop;
    } else if (among(actors.fish)) {
        kind = Kind::Fish;
    } else if (among(actors.shots)) {
        kind = Kind::BulletsAndNets;
    }
    if (auto* counter = dynamic_cast<NumberScrollLabelBase*>(node)) {
        scissor = clipScissor(*counter, counter->getClipRect());
    } else if (auto* fill = dynamic_cast<ExpSprite*>(node)) {
        // Its clip rectangle is in the screen's points.
        CCRect rect = fill->getClipRect();
        if (fill->getParent() && rect.size.width != 0 && rect.size.height != 0) {
            rect = CCRectApplyAffineTransform(rect, fill->getParent()->worldToNodeTransform());
        }
        scissor = clipScissor(*fill, rect);
    }
    CCArray* children = node->getChildren();
    const unsigned count = children ? children->count() : 0;
    unsigned i = 0;
    auto visitChildren = [&](bool below) {
        for (; i < count; ++i) {
            auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
            if (below && child->getZOrder() >= 0) {
                return;
            }
            collectShown(child, still, scissor, kind, actors, shown);
        }
    };
    visitChildren(true);
    auto* sprite = dynamic_cast<CCSprite*>(node);
    const CCSize size = sprite ? sprite->getTextureRect().size : CCSizeZero;
    if (sprite && sprite->getTexture() && size.width > 0 && size.height > 0) {
        CCSpriteBatchNode* batch = sprite->getBatchNode();
        // A batched sprite's quad is in its batch node's space, another's in
        // its own.
        addShown({ sprite->getQuad(), sprite->getTexture()->getName(),
                     batch ? batch->getBlendFunc() : sprite->getBlendFunc(), still, batch,
                     sprite->getAtlasIndex(), scissor, dynamic_cast<CCLabelTTF*>(sprite) ? Kind::Labels : kind },
            batch ? static_cast<CCNode*>(batch) : sprite, shown);
    }
    // A particle system's live quads, in its own space, one after another.
    auto* particles = dynamic_cast<CCParticleSystemQuad*>(node);
    CCTextureAtlas* atlas = particles ? particles->getTextureAtlas() : nullptr;
    if (atlas && particles->getTexture()) {
        const ccQuad* quads = atlas->getQuads();
        for (unsigned q = 0; q < particles->getParticleCount() && q < atlas->getCapacity(); ++q) {
            addShown({ quads[q], particles->getTexture()->getName(), particles->getBlendFunc(), still, nullptr,
                         q, scissor, Kind::Particles },
                particles, shown);
        }
    }
    // An atlas node's quads (the counters' digits), tinted by its colour
    // rather than their own.
    auto* tiles = dynamic_cast<CCAtlasNode*>(node);
    atlas = tiles ? tiles->getTextureAtlas() : nullptr;
    if (atlas && tiles->getTexture()) {
        const ccColor3B set = tiles->getColor();
        const GLubyte opacity = tiles->getOpacity();
        const auto applied = [&](GLubyte c) {
            return static_cast<GLubyte>(tiles->getIsOpacityModifyRGB() ? c * opacity / 255 : c);
        };
        const ccColor4B tint { applied(set.r), applied(set.g), applied(set.b), opacity };
        const ccQuad* quads = atlas->getQuads();
        for (unsigned q = 0; q < tiles->getQuadsToDraw() && q < atlas->getCapacity(); ++q) {
            ShownSprite item { quads[q], tiles->getTexture()->getName(), tiles->getBlendFunc(), still, nullptr, q,
                scissor, Kind::Labels };
            item.quad.tl.colors = item.quad.bl.colors = item.quad.tr.colors = item.quad.br.colors = tint;
            addShown(item, tiles, shown);
        }
    }
    visitChildren(false);
}

std::vector<CCNode*> actorNodes(GameScene* scene, std::initializer_list<const char*> groups)
{
    std::vector<CCNode*> nodes;
    for (const char* group : groups) {
        CCArray* actors = scene->objectsInGroup(group);
        for (unsigned i = 0; i < actors->count(); ++i) {
            nodes.push_back(static_cast<QNActor*>(actors->objectAtIndex(i))->getNode());
        }
    }
    return nodes;
}

std::vector<ShownSprite> shownSprites(GameScene* scene)
{
    std::vector<ShownSprite> shown;
    const ActorKinds actors { actorNodes(scene, { ActorGroups::kFish }),
        actorNodes(scene, { ActorGroups::kHeroBullet, ActorGroups::kFishNet }) };
    collectShown(scene->getCCScene(), false, {}, Kind::Interface, actors, shown);
    // A batch node draws its sprites in the order of its atlas.
    for (auto first = shown.begin(); first != shown.end();) {
        auto last = std::find_if(
            first, shown.end(), [first](const ShownSprite& s) { return s.batch != first->batch; });
        if (first->batch) {
            std::stable_sort(first, last,
                [](const ShownSprite& a, const ShownSprite& b) { return a.atlasIndex < b.atlasIndex; });
        }
        first = last;
    }
    return shown;
}

unsigned movingSprites(const std::vector<ShownSprite>& shown)
{
    return static_cast<unsigned>(
        std::count_if(shown.begin(), shown.end(), [](const auto& s) { return !s.still; }));
}

// The director's GL state, viewport and projection, which the baseline
// draws with as well, and no depth test, as the game draws.
void restoreDirectorState()
{
    ccGLInvalidateStateCache();
    CCDirector::sharedDirector()->setGLDefaultValues();
    CCDirector::sharedDirector()->setDepthTest(false);
}

// The director's projection of the scene's points (its perspective is not
// quite a point for two pixels), through the scene's camera, which the
// screen shake places one point in front of the scene even at rest.
Matrix4 directorProjection(CCNode* root)
{
    Matrix4 projection, view, both;
    matrixStackMode(GL_MODELVIEW);
    matrixStackPush();
    const CCPoint anchor = root->getAnchorPointInPoints();
    matrixStackTranslate(anchor.x, anchor.y, 0);
    root->getCamera()->locate();
    matrixStackTranslate(-anchor.x, -anchor.y, 0);
    matrixStackGet(GL_PROJECTION, &projection);
    matrixStackGet(GL_MODELVIEW, &view);
    matrixStackPop();
    return *mat4Multiply(&both, &projection, &view);
}

// p: the shown sprites by hand, in the scene's order and through the
// director's projection. The backdrop's stay where they are; the others
// keep their shape and move and turn.
class PlainScene {
public:
    PlainScene(GLuint program, const std::vector<ShownSprite>& shown, const Matrix4& projection)
        : m_swarm(movingSprites(shown), kWidth, kHeight)
        , m_batch(program, static_cast<unsigned>(shown.size()))
        , m_projection(projection)
    {
        for (const ShownSprite& s : shown) {
            if (m_runs.empty() || m_runs.back().texture != s.texture
                || m_runs.back().blendSource != s.blend.src || m_runs.back().blendDestination != s.blend.dst
                || m_runs.back().scissor != s.scissor) {
                m_runs.push_back({ s.texture, s.blend.src, s.blend.dst, 0, s.scissor });
            }
            ++m_runs.back().count;
            if (!s.still) {
                m_moving.push_back(m_quads.size());
            }
            m_quads.push_back(s.quad);
        }
        // Each moving quad turns about its middle, which starts where the
        // scene showed it.
        for (size_t i = 0; i < m_moving.size(); ++i) {
            const ccQuad& q = m_quads[m_moving[i]];
            const float x = (q.tl.vertices.x + q.bl.vertices.x + q.tr.vertices.x + q.br.vertices.x) / 4;
            const float y = (q.tl.vertices.y + q.bl.vertices.y + q.tr.vertices.y + q.br.vertices.y) / 4;
            m_swarm.x[i] = x;
            m_swarm.y[i] = y;
            m_swarm.angle[i] = 0;
            for (const ccQuadVertex* v : { &q.tl, &q.bl, &q.tr, &q.br }) {
                m_corners.push_back({ v->vertices.x - x, v->vertices.y - y });
            }
        }
    }

    // Draws the quads where they are.
    void draw()
    {
        restoreDirectorState();
        m_batch.draw(m_quads, m_runs, m_projection);
        m_batch.end();
    }

    // Moves and turns the quads, then draws them.
    double frame()
    {
        restoreDirectorState();
        const double milliseconds = bench::millisecondsOf([this] {
            m_swarm.step();
            for (size_t i = 0; i < m_swarm.x.size(); ++i) {
                const float radians = -m_swarm.angle[i] * kDegreesToRadians;
                const float c = std::cos(radians), s = std::sin(radians);
                ccQuad& q = m_quads[m_moving[i]];
                const Corner* corner = &m_corners[i * 4];
                for (ccQuadVertex* v : { &q.tl, &q.bl, &q.tr, &q.br }) {
                    v->vertices.x = m_swarm.x[i] + c * corner->x - s * corner->y;
                    v->vertices.y = m_swarm.y[i] + s * corner->x + c * corner->y;
                    ++corner;
                }
            }
            m_batch.draw(m_quads, m_runs, m_projection);
        });
        m_batch.end();
        return milliseconds;
    }

    unsigned draws() const { return static_cast<unsigned>(m_runs.size()); }

private:
    struct Corner {
        float x, y;
    };
    bench::Swarm m_swarm;
    bench::QuadBatch m_batch;
    std::vector<ccQuad> m_quads;
    std::vector<bench::QuadRun> m_runs;
    std::vector<size_t> m_moving; // the quads that move
    std::vector<Corner> m_corners; // four per moving quad, from its middle
    Matrix4 m_projection;
};

// The pixels a quad covers on the surface: its area, a parallelogram's.
double quadPixels(const ccQuad& q)
{
    const double ax = q.tr.vertices.x - q.tl.vertices.x, ay = q.tr.vertices.y - q.tl.vertices.y;
    const double bx = q.bl.vertices.x - q.tl.vertices.x, by = q.bl.vertices.y - q.tl.vertices.y;
    return std::fabs(ax * by - ay * bx) * kContentScale * kContentScale;
}

// The frame is the rasteriser's filling of these pixels, so where they go
// says where the frame goes: the quads and pixels of each kind, and their sum
// in screens (one screen: every pixel of the surface once).
void printPixelsByKind(const std::vector<ShownSprite>& shown)
{
    constexpr auto kinds = static_cast<size_t>(Kind::Count);
    unsigned quads[kinds] = {};
    double pixels[kinds] = {};
    for (const ShownSprite& s : shown) {
        ++quads[static_cast<size_t>(s.kind)];
        pixels[static_cast<size_t>(s.kind)] += quadPixels(s.quad);
    }
    constexpr double kScreen = double(kPixelWidth) * kPixelHeight;
    double total = 0;
    std::printf("Pixels drawn by kind (quads' areas, blended or not): ");
    for (size_t k = 0; k < kinds; ++k) {
        std::printf("%s %u quads %.0f, ", kKindNames[k], quads[k], pixels[k]);
        total += pixels[k];
    }
    std::printf("in all %.0f (%.2f screens).\n", total, total / kScreen);
}

unsigned fishInPlay(GameScene* scene) { return scene->objectsInGroup(ActorGroups::kFish)->count(); }

// Firing continuously: every frame a tap on the first fish in the field
// (or the middle of the screen), which queues a shot whenever the cannon is
// ready again; the coins never run out.
void tapAtFish(GameScene* scene)
{
    PlayerActorBase::sharedPlayerActor()->money().setInt(kFiringCoins);
    CCPoint at(kWidth / 2.0f, kHeight / 2.0f);
    CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
    for (unsigned i = 0; i < fish->count(); ++i) {
        const CCPoint p = static_cast<QNActor*>(fish->objectAtIndex(i))->getPosition();
        if (p.x > 0 && p.x < kWidth && p.y > GameScene::kMinimumTouchY && p.y < kHeight) {
            at = p;
            break;
        }
    }
    scene->onTouchBegan(nullptr, at, GameScene::kMinimumTouchY);
}

unsigned inGroup(GameScene* scene, const char* group) { return scene->objectsInGroup(group)->count(); }

// Times the scene, quiet or firing, against the baseline drawing what it
// shows when timing begins, and prints the table. 0 when the figures hold.
int measure(GameScene* scene, GameMainSessionController* session, const bench::Options& options, int fillFrames,
    GLuint program, bool firing, const std::string& cpus)
{
    auto frame = [&] {
        if (firing) {
            tapAtFish(scene);
        }
        return bench::sceneFrame();
    };
    // The frame the baseline copies, and its picture.
    const unsigned drawsBefore = g_drawCount;
    frame();
    const unsigned drawsPerFrame = g_drawCount - drawsBefore;
    const bench::Picture scenePicture = bench::readPicture(kPixelWidth, kPixelHeight);
    std::vector<ShownSprite> shown = shownSprites(scene);
    if (shown.size() > CCTextureAtlas::kMaxQuads) {
        shown.resize(CCTextureAtlas::kMaxQuads);
    }
    const unsigned moving = movingSprites(shown);
    const unsigned fishAtStart = fishInPlay(scene);
    PlainScene baseline(program, shown, directorProjection(scene->getCCScene()));
    baseline.draw();
    const bench::Picture plainPicture = bench::readPicture(kPixelWidth, kPixelHeight);
    // The baseline's transforms are worked out on the CPU, the scene's
    // partly by GL, which rounds differently: a colour may be a step off
    // and a pixel on an edge fall on the other side, a few per thousand
    // sprites.
    const size_t differing = bench::differingPixels(scenePicture, plainPicture, 2);

    const size_t allowedDiffering = 2 + shown.size() * 4 / 1000;
    restoreDirectorState();

    std::vector<double> sceneTimes;
    std::vector<double> baselineTimes;
    std::vector<double> ratios;
    unsigned fishLeast = fishAtStart;
    unsigned fishMost = fishAtStart;
    unsigned bulletsMost = 0;
    unsigned netsMost = 0;
    const int shotsBefore = scene->getShotCounter();
    int waves = 0;
    for (int run = 0; run < options.runs; ++run) {
        double total = 0;
        for (int f = 0; f < options.frames; ++f) {
            const float waveClock = session->getWaveClock();
            total += frame();
            waves += session->getWaveClock() < waveClock;
            fishLeast = std::min(fishLeast, fishInPlay(scene));
            fishMost = std::max(fishMost, fishInPlay(scene));
            bulletsMost = std::max(bulletsMost, inGroup(scene, ActorGroups::kHeroBullet));
            netsMost = std::max(netsMost, inGroup(scene, ActorGroups::kFishNet));
        }
        sceneTimes.push_back(total / options.frames);
        total = 0;
        for (int f = 0; f < options.frames; ++f) {
            total += baseline.frame();
        }
        baselineTimes.push_back(total / options.frames);
        ratios.push_back(sceneTimes.back() / baselineTimes.back());
        restoreDirectorState();
    }
    const bench::Spread s = bench::spread(sceneTimes);
    const bench::Spread p = bench::spread(baselineTimes);
    const bench::Spread r = bench::spread(ratios);
    std::printf(
        "Busiest scene%s: stage %d with its backdrop, a full normal wave and a running formation wave,\n"
        "through the director on a %dx%d surface (%s); frame time in ms (the game's step and the\n"
        "drawing of the whole scene, with glFinish): median, fastest and slowest of %d runs of %d "
        "frames,\n"
        "timed once the field was full (after %d frames).\n"
        "s = the scene, p = plain GL: the %zu sprites and particles the scene showed (%zu of the backdrop\n"
        "in place, %u moving and turning), one buffer and one draw per texture and blending.\n"
        "%s\n"
        "Fish in play: %u when timing began, %u to %u while it ran (further normal waves meanwhile: "
        "%d).\n",
        firing ? " while firing continuously" : "", kStage, kPixelWidth, kPixelHeight,
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)), options.runs, options.frames, fillFrames,
        shown.size(), shown.size() - moving, moving, bench::machineLine(cpus).c_str(), fishAtStart, fishLeast,
        fishMost, waves);
    if (firing) {
        std::printf("Shots fired while timing: %d; at most %u bullets and %u nets on the field.\n",
            scene->getShotCounter() - shotsBefore, bulletsMost, netsMost);
    }
    printPixelsByKind(shown);
    std::printf("Checked frame: p drew the scene's frame with %zu of %d pixels differing (at most %zu "
                "allowed).\n\n",
        differing, kPixelWidth * kPixelHeight, allowedDiffering);
    std::printf("%-10s %9s %9s %9s %6s\n", "", "median", "min", "max", "draws");
    std::printf("%-10s %9.3f %9.3f %9.3f %6u\n", "s scene", s.median, s.min, s.max, drawsPerFrame);
    std::printf("%-10s %9.3f %9.3f %9.3f %6u\n", "p plain GL", p.median, p.min, p.max, baseline.draws());
    std::printf("%-10s %9.2f %9.2f %9.2f\n", "s/p", r.median, r.min, r.max);
    std::printf("Goal: a frame within %.0f ms of engine and game time: %s (median %.3f ms, %.2f times the "
                "baseline's).\n\n",
        kGoalMilliseconds, s.median <= kGoalMilliseconds ? "met" : "NOT met", s.median, r.median);
    int status = 0;
    if (fishAtStart == 0 || moving == 0) {
        std::fprintf(stderr, "velorin_scene_bench: no fish were on the screen\n");
        status = 1;
    }
    if (firing && scene->getShotCounter() == shotsBefore) {
        std::fprintf(stderr, "velorin_scene_bench: no shot was fired\n");
        status = 1;
    }
    if (differing > allowedDiffering) {
        std::fprintf(stderr, "velorin_scene_bench: the baseline did not draw the scene's picture\n");
        status = 1;
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    bench::Options options;
    options.runs = 7;
    options.frames = 30;
    std::string cpus;
    if (!bench::startRun(argc, argv, "velorin_scene_bench", options, cpus)) {
        return 2;
    }
    FrameClock::setMode(FrameClock::FixedStep);
    GameRandom::seed(2024);

    int status = 0;
    {
        bench::BenchStage stage("velorin_scene_bench", kStage, kContentScale);
        if (!stage.ok()) {
            return 1;
        }
        GameScene* scene = stage.scene();
        loadStageTracks(kStage);
        const GLuint program = bench::linkPlainProgram();
        if (!program) {
            return 1;
        }
        // The quiet field, then the same field under fire, both before the
        // formation's phase ends.
        const int timedFrames = 2 * (options.runs * options.frames + 1) + kFiringWarmUpFrames;
        int fillFrames = 0;
        GameMainSessionController* session = bench::fillStage("velorin_scene_bench", scene, timedFrames, fillFrames);
        if (!session) {
            glDeleteProgram(program);
            return 1;
        }
        status = measure(scene, session, options, fillFrames, program, false, cpus);
        // Bullets and nets on the field before the firing frames are timed.
        for (int f = 0; f < kFiringWarmUpFrames; ++f) {
            tapAtFish(scene);
            bench::sceneFrame();
        }
        status |= measure(scene, session, options, fillFrames + options.runs * options.frames + 1
                + kFiringWarmUpFrames, program, true, cpus);
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(
            FishFactoryManager::sharedFishFactoryManager());
        glDeleteProgram(program);
    }
    return status;
}
