// What the benchmarks share: their options, the process set-up that makes
// software GL timings steady (malloc thresholds, CPU pinning), a description
// of the machine's state, the offscreen surface, the plain-GL program and
// quad batch the baselines draw with, the plain-GL sprite baseline,
// read-back pictures, the timer and the spread of the measured times.
#pragma once

#include "engine2d/base_nodes/ccTypes.h"
#include "engine2d/platform/GLSurface.h"
#include "engine2d/support/Matrix4.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine2d {
struct CCRect;
class CCTexture2D;
} // namespace engine2d

namespace bench {

// The options every benchmark takes. scripts/bench hands the same ones to
// each, so a benchmark without sprite counts takes --sizes and ignores it.
struct Options {
    int runs = 5;
    int frames = 20;
    int cores = 2; // CPUs to pin to; 0 for all
    std::vector<unsigned> sizes; // sprite counts, without zeros
};

// Reads --runs R, --frames F (both at least 1), --cores C (0 or more) and
// --sizes N,N,... into `options`, whose members keep their values for
// options not given. An unknown option, a missing value or one that is not
// a number in range gets one line on standard error and false.
bool parseOptions(int argc, char** argv, Options& options);

// The start of a benchmark that takes the common options: reads them (a
// usage line naming the program and ending in `moreUsage`, and false, when
// they are bad), restarts with the malloc thresholds raised and pins to the
// cores; `cpus` gets the CPUs in use.
bool startRun(int argc, char** argv, const char* program, Options& options, std::string& cpus,
    const char* moreUsage = "");

// Keeps the process, and the rasteriser threads it starts later, on the
// first `cores` CPUs it may use (0: all of them). Returns the CPUs in use.
std::string pinToCores(int cores);
// Threads of this process that llvmpipe started to rasterise.
int llvmpipeThreads();
std::string loadAverage();
// The state of the machine a benchmark prints under its title: the CPUs in
// use, llvmpipe's threads, the malloc tunables and the load average.
std::string machineLine(const std::string& cpus);

// An offscreen RGBA surface of width x height pixels with its context
// current; null, with the reason on standard error, when none can be made.
std::unique_ptr<engine2d::GLSurface> openSurface(int width, int height);

// The baselines' program: position, colour and texture coordinates at
// attributes 0, 1 and 2, "u_MVPMatrix" and "u_texture"; 0 (with the log
// printed) when it does not build.
GLuint linkPlainProgram();

using Picture = std::vector<unsigned char>;
// The framebuffer's RGBA bytes, rows from the bottom.
Picture readPicture(int width, int height);
// Pixels of which some colour channel differs by more than the tolerance
// (alpha left out: the surface keeps it below 255 after blending, and no
// variant reads it).
size_t differingPixels(const Picture& a, const Picture& b, int tolerance);

// The plain-GL sprite baseline: what a hand-written renderer does with no
// scene graph. Sprites of one texture bounce around a width x height pixel
// surface and turn; each frame every transform is worked out on the CPU,
// every quad written into one vertex buffer and drawn with one call.

// The same bouncing, turning motion for every way of drawing the sprites.
struct Swarm {
    Swarm(unsigned count, int width, int height);
    void step();

    std::vector<float> x, y, vx, vy, angle, spin;
    int width, height;
};

// A soft disc of size x size pixels, so that blending does real work; its
// middle is opaque. The caller owns the one reference.
engine2d::CCTexture2D* makeDiscTexture(int size);

// The GL state every way of drawing starts its frame from, set outside the
// time: the engine's state cache forgotten, viewport and a pixel projection
// on the engine's matrix stacks.
void prepareFrame(int width, int height);

// One way of drawing the swarm: frame() moves and draws one frame and waits
// for glFinish.
struct Variant {
    virtual ~Variant() = default;
    virtual void frame() = 0;
    // Leaves GL as the engine's state cache expects to find it.
    virtual void end() { }
    // GL draw calls of the last frame.
    unsigned drawCalls = 0;
};

// A scissor box in the window's pixels; one of no width stands for none.
struct ScissorBox {
    GLint x = 0, y = 0;
    GLsizei width = 0, height = 0;
    bool operator==(const ScissorBox&) const = default;
};

// Quads in a row that share a texture, a blend function and a scissor box.
struct QuadRun {
    GLuint texture;
    GLenum blendSource;
    GLenum blendDestination;
    unsigned count;
    ScissorBox scissor {};
};

// How the plain-GL baselines draw: one vertex buffer of quads, indexed, drawn
// with one call per run of quads that share a texture.
class QuadBatch {
public:
    QuadBatch(GLuint program, unsigned capacity);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Clears the frame, draws the quads (at most the capacity) run by run,
    // and waits for glFinish.
    void draw(const std::vector<engine2d::ccQuad>& quads, const std::vector<QuadRun>& runs,
        const engine2d::Matrix4& mvp);
    // All the quads as one run, blended over what lies beneath.
    void draw(const std::vector<engine2d::ccQuad>& quads, GLuint texture, const engine2d::Matrix4& mvp,
        GLenum blendSource);
    // Leaves GL as the engine's state cache expects to find it.
    void end();

private:
    GLuint m_program;
    GLint m_mvp;
    GLuint m_buffers[2] = { 0, 0 };
};

class PlainGLVariant : public Variant {
public:
    // `rect` is the part of the texture each sprite shows, in pixels.
    PlainGLVariant(GLuint program, engine2d::CCTexture2D* texture, unsigned count,
        const engine2d::CCRect& rect, int width, int height);

    void frame() override;
    void end() override;

private:
    Swarm m_swarm;
    QuadBatch m_batch;
    GLuint m_texture;
    float m_width;
    float m_height;
    std::vector<engine2d::ccQuad> m_quads;
    engine2d::Matrix4 m_ortho;
};

// Milliseconds that `work` takes.
double millisecondsOf(const std::function<void()>& work);

// Milliseconds taken by one frame of the variant; setting up its GL state
// (prepareFrame) is left out of the time.
double timeFrame(Variant& variant, int width, int height);

// Minimum, median and maximum.
struct Spread {
    double min, median, max;
};
Spread spread(std::vector<double> values);

} // namespace bench
