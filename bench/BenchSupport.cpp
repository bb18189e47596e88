/*
 * Shared pieces of the rendering benchmarks: command-line options, process setup (a restart with
 * raised glibc malloc thresholds and pinning to a chosen number of CPUs), a line describing the
 * machine, and an offscreen GL surface. It also holds a plain-GL baseline that draws a bouncing
 * swarm of textured quads in one batch. startRun must come first in a benchmark's main: it parses,
 * may restart the process, then pins. timeFrame times one Variant frame after resetting GL state
 * and matrices, spread reduces several runs' timings to minimum, median and maximum, and read-back
 * RGBA pictures are compared with a per-channel tolerance.
 */
#include "bench/BenchSupport.h"

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/platform/GLSurface.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/support/MatrixStack.h"
#include "engine2d/textures/CCTexture2D.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

using namespace engine2d;

namespace bench {

namespace {

    // A whole number from `least` to INT_MAX, all of the text.
    bool parseNumber(const char* text, int least, int& value)
    {
        char* end = nullptr;
        // errno is cleared because strtol only sets it on overflow.
        errno = 0;
        const long number = std::strtol(text, &end, 10);
        // Refuses empty text (end == text), trailing characters such as "12x", overflow, and
        // values below least or above INT_MAX; leading spaces pass, as strtol skips them.
        if (end == text || *end != '\0' || errno == ERANGE || number < least || number > INT_MAX) {
            return false;
        }
        value = static_cast<int>(number);
        return true;
    }

    // Comma-separated counts; zeros are left out.
    bool parseSizes(const char* text, std::vector<unsigned>& sizes)
    {
        // For example "3,0,5" gives {3, 5}, an empty text gives an empty list and true, "3,,5"
        // fails on the empty item, and a trailing comma as in "3," is accepted.
        sizes.clear();
        for (const char* p = text; *p;) {
            const char* comma = std::strchr(p, ',');
            const std::string item = comma ? std::string(p, comma) : std::string(p);
            int n = 0;
            if (!parseNumber(item.c_str(), 0, n)) {
                return false;
            }
            if (n > 0) {
                sizes.push_back(static_cast<unsigned>(n));
            }
            // Pointing at an empty string ends the loop after the last item.
            p = comma ? comma + 1 : "";
        }
        return true;
    }

} // namespace

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Every option takes a value, and anything else, including a bare value, is refused; an
        // option given twice keeps its last value.
        const bool known = name == "--runs" || name == "--frames" || name == "--cores" || name == "--sizes";
        if (!known) {
            std::fprintf(stderr, "%s: unknown option '%s'\n", argv[0], argv[i]);
            return false;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s: %s needs a value\n", argv[0], argv[i]);
            return false;
        }
        const char* value = argv[++i];
        // --runs and --frames need at least 1, --cores allows 0 (all CPUs), and --sizes goes to
        // parseSizes; options not given keep the values already in options.
        const bool read = name == "--runs" ? parseNumber(value, 1, options.runs)
            : name == "--frames"           ? parseNumber(value, 1, options.frames)
            : name == "--cores"            ? parseNumber(value, 0, options.cores)
                                           : parseSizes(value, options.sizes);
        if (!read) {
            std::fprintf(stderr, "%s: bad value '%s' for %s\n", argv[0], value, name.c_str());
            return false;
        }
    }
    return true;
}

namespace {

    // Raised well above what one frame allocates; 32 MiB is the highest mmap
    // threshold glibc accepts on 64-bit systems.
    constexpr const char* kMallocTunables[]
        = { "glibc.malloc.trim_threshold=268435456", "glibc.malloc.mmap_threshold=33554432" };

    // Starts the program again with the malloc thresholds raised, unless the
    // environment already sets them. Returns only when that is not needed or
    // not possible.
    void reexecWithMallocTunables(char** argv)
    {
        const char* current = std::getenv("GLIBC_TUNABLES");
        std::string tunables = current ? current : "";
        bool added = false;
        for (const char* tunable : kMallocTunables) {
            const std::string name(tunable, std::strchr(tunable, '='));
            // Only tunables the environment does not already name are appended, so the caller's
            // own settings win. For example, GLIBC_TUNABLES=glibc.malloc.trim_threshold=1 only
            // gets the mmap threshold added after a colon.
            if (tunables.find(name + "=") == std::string::npos) {
                tunables += tunables.empty() ? "" : ":";
                tunables += tunable;
                added = true;
            }
        }
        // When both are already named, nothing is added and there is no restart, which is what
        // stops the restarted process from restarting again.
        if (!added) {
            return;
        }
        std::error_code error;
        const std::string self = std::filesystem::read_symlink("/proc/self/exe", error);
        setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
        // execv replaces the process with the same arguments and the new environment; returning
        // from it means it failed, which also happens when read_symlink gave an empty path.
        execv(self.c_str(), argv);
        std::fprintf(stderr, "velorin_bench: cannot restart with raised malloc thresholds (%s)\n",
            std::strerror(errno));
        // The environment is put back as it was, so the run goes on and machineLine reports the
        // thresholds actually in force.
        if (current) {
            setenv("GLIBC_TUNABLES", current, 1);
        } else {
            unsetenv("GLIBC_TUNABLES");
        }
    }

} // namespace

bool startRun(
    int argc, char** argv, const char* program, Options& options, std::string& cpus, const char* moreUsage)
{
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(
            stderr, "usage: %s [--runs R] [--frames F] [--cores C (0: all)]%s\n", program, moreUsage);
        return false;
    }
    // The restart comes after parsing, so bad options fail before it; the restarted process parses
    // the same arguments again.
    reexecWithMallocTunables(argv);
    cpus = pinToCores(options.cores);
    return true;
}

std::string pinToCores(int cores)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) {
        return "unknown";
    }
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    std::string list;
    int taken = 0;
    // Takes the lowest-numbered allowed CPUs; with allowed {0, 2, 4, 6} and cores 2 the set is {0,
    // 2} and the list "0,2". Cores 0, or more cores than allowed, takes every allowed CPU.
    for (int cpu = 0; cpu < CPU_SETSIZE && (cores == 0 || taken < cores); ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            list += list.empty() ? "" : ",";
            list += std::to_string(cpu);
            ++taken;
        }
    }
    // The returned text goes into machineLine, so a failed pin is named there rather than ending
    // the run.
    if (sched_setaffinity(0, sizeof(chosen), &chosen) != 0) {
        std::fprintf(
            stderr, "velorin_bench: cannot pin to CPUs %s (%s)\n", list.c_str(), std::strerror(errno));
        return "none (pinning failed)";
    }
    return list;
}

int llvmpipeThreads()
{
    int count = 0;
    std::error_code error;
    // A directory that cannot be listed gives no entries and a count of 0; rfind at position 0
    // tests the name's prefix.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind("llvmpipe", 0) == 0) {
            ++count;
        }
    }
    return count;
}

std::string loadAverage()
{
    double load[3] = { 0, 0, 0 };
    char text[64];
    // getloadavg must fill all three averages, or the result is "unknown".
    if (getloadavg(load, 3) != 3) {
        return "unknown";
    }
    std::snprintf(text, sizeof(text), "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

std::string machineLine(const std::string& cpus)
{
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    return "CPUs: running on " + cpus
        + " (--cores C, 0 for all); llvmpipe threads: " + std::to_string(llvmpipeThreads())
        + "; GLIBC_TUNABLES=" + (tunables ? tunables : "(unset)") + ";\nload average: " + loadAverage() + ".";
}

std::unique_ptr<GLSurface> openSurface(int width, int height)
{
    // Offscreen unless the environment names a driver; no content scale or depth format is set,
    // unlike BenchStage.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GLSurface::Config config;
    config.width = width;
    config.height = height;
    config.pixelFormat = GLSurface::kColorFormatRGBA8;
    return GLSurface::open(config);
}

namespace {

    // Compiles one shader; on failure prints the log and returns 0.
    GLuint compile(GLenum type, const char* source)
    {
        // On failure the log is printed and the shader is deleted, so the caller only ever gets a
        // compiled shader or 0.
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled) {
            char log[1024] = "";
            glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
            std::fprintf(stderr, "velorin_bench: the plain GL %s shader does not compile: %s\n",
                type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    }

} // namespace

GLuint linkPlainProgram()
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
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    // GL ignores glDeleteShader(0), so both can be deleted when only one failed.
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations are bound before linking and match the attribute pointers in QuadBatch::draw: 0
    // position, 1 colour, 2 texture coordinates.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    // Deleting after the link only flags the shaders; they last as long as the program holds them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = "";
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        std::fprintf(stderr, "velorin_bench: the plain GL program does not link: %s\n", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

Picture readPicture(int width, int height)
{
    Picture rgba(static_cast<size_t>(width) * height * 4);
    // Alignment 1 keeps rows tightly packed at width * 4 bytes, matching the buffer size; rows
    // come bottom row first.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

size_t differingPixels(const Picture& a, const Picture& b, int tolerance)
{
    size_t count = 0;
    // Only red, green and blue are compared, and alpha is skipped; b is indexed by a's size, so
    // both pictures must have the same dimensions.
    for (size_t i = 0; i < a.size(); i += 4) {
        bool differs = false;
        for (size_t k = i; k < i + 3; ++k) {
            differs = differs || std::abs(a[k] - b[k]) > tolerance;
        }
        count += differs;
    }
    return count;
}

Swarm::Swarm(unsigned count, int width, int height)
    : width(width)
    , height(height)
{
    // A fixed seed gives every run and every variant the same swarm. Velocities fall in [-4, 4)
    // points and spins in [-5, 5) degrees per step.
    std::minstd_rand random(12345);
    auto unit = [&random] { return std::generate_canonical<float, 24>(random); };
    for (unsigned i = 0; i < count; ++i) {
        x.push_back(unit() * width);
        y.push_back(unit() * height);
        vx.push_back((unit() - 0.5f) * 8.0f);
        vy.push_back((unit() - 0.5f) * 8.0f);
        angle.push_back(unit() * 360.0f);
        spin.push_back((unit() - 0.5f) * 10.0f);
    }
}

void Swarm::step()
{
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] += vx[i];
        y[i] += vy[i];
        // The velocity flips once a sprite is outside, but its position is not clamped, so it
        // comes back over the next steps.
        if (x[i] < 0 || x[i] > width) {
            vx[i] = -vx[i];
        }
        if (y[i] < 0 || y[i] > height) {
            vy[i] = -vy[i];
        }
        // fmod keeps the angle inside (-360, 360), keeping its sign, since spin can be negative.
        angle[i] = std::fmod(angle[i] + spin[i], 360.0f);
    }
}

CCTexture2D* makeDiscTexture(int size)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The centre comes from integer size / 2. For size 8, dx runs from -3.5 to 3.5 and d
            // is the distance over 4, so alpha falls as 1 - d * d to 0 at the rim and is 0 beyond.
            const float dx = x - size / 2 + 0.5f;
            const float dy = y - size / 2 + 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy) / (size / 2);
            unsigned char* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<unsigned char>(64 + x * 3);
            p[1] = static_cast<unsigned char>(64 + y * 3);
            p[2] = 200;
            p[3] = d >= 1 ? 0 : static_cast<unsigned char>(255 * (1 - d * d));
        }
    }
    // The new texture is returned to the caller, who owns it.
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(pixels.data(), TexturePixelFormat::RGBA8888, size, size, CCSize(size, size));
    return texture;
}

void prepareFrame(int width, int height)
{
    // The state cache is cleared so no state another variant left behind is taken as still set.
    ccGLInvalidateStateCache();
    glViewport(0, 0, width, height);
    Matrix4 ortho;
    // Origin at the bottom left with y up, in pixels, with depth from -1024 to 1024.
    mat4Orthographic(&ortho, 0, width, 0, height, -1024, 1024);
    matrixStackMode(GL_PROJECTION);
    matrixStackLoadIdentity();
    matrixStackMultiply(&ortho);
    matrixStackMode(GL_MODELVIEW);
    matrixStackLoadIdentity();
}

namespace {

    // The engine's node transform turns degrees into radians with this factor.
    constexpr float kDegreesToRadians = 0.017453292f;

} // namespace

QuadBatch::QuadBatch(GLuint program, unsigned capacity)
    : m_program(program)
    , m_mvp(glGetUniformLocation(program, "u_MVPMatrix"))
{
    // Each quad i uses vertices 4i to 4i+3 as triangles (v, v+1, v+2) and (v+3, v+2, v+1), which
    // share the edge from v+1 to v+2. The 16-bit indices limit capacity to 16384 quads.
    std::vector<GLushort> indices(capacity * 6);
    for (unsigned i = 0; i < capacity; ++i) {
        const GLushort v = static_cast<GLushort>(i * 4);
        const GLushort pattern[6]
            = { v, GLushort(v + 1), GLushort(v + 2), GLushort(v + 3), GLushort(v + 2), GLushort(v + 1) };
        std::copy(pattern, pattern + 6, &indices[i * 6]);
    }
    glGenBuffers(2, m_buffers);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
    // The vertex buffer is only sized here; draw uploads the quads every frame, and there must
    // never be more than capacity.
    glBufferData(GL_ARRAY_BUFFER, capacity * sizeof(ccQuad), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

QuadBatch::~QuadBatch() { glDeleteBuffers(2, m_buffers); }

void QuadBatch::draw(const std::vector<ccQuad>& quads, const std::vector<QuadRun>& runs, const Matrix4& mvp)
{
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(m_program);
    glUniformMatrix4fv(m_mvp, 1, GL_FALSE, mvp.mat);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
    // All quads are uploaded in one call, then each run draws its own consecutive slice. For
    // counts 3 and 5, the second run starts at index byte offset 3 * 6 * 2 = 36.
    glBufferSubData(GL_ARRAY_BUFFER, 0, quads.size() * sizeof(ccQuad), quads.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
    constexpr GLsizei stride = sizeof(ccQuadVertex);
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
    }
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ccQuadVertex, vertices));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(ccQuadVertex, colors));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ccQuadVertex, texCoords));
    size_t first = 0;
    for (const QuadRun& run : runs) {
        glBlendFunc(run.blendSource, run.blendDestination);
        // A scissor width of 0 means the run is not clipped.
        if (run.scissor.width > 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(run.scissor.x, run.scissor.y, run.scissor.width, run.scissor.height);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_SHORT,
            (void*)(first * 6 * sizeof(GLushort)));
        first += run.count;
    }
    glDisable(GL_SCISSOR_TEST);
    // glFinish makes the caller's timing include the GPU work of every run.
    glFinish();
}

void QuadBatch::draw(const std::vector<ccQuad>& quads, GLuint texture, const Matrix4& mvp, GLenum blendSource)
{
    // A single run covering every quad, with GL_ONE_MINUS_SRC_ALPHA as the destination factor.
    draw(quads, { { texture, blendSource, GL_ONE_MINUS_SRC_ALPHA, static_cast<unsigned>(quads.size()) } }, mvp);
}

// Unbinding is kept out of draw so timeFrame can run it outside the timed part.
void QuadBatch::end()
{
    for (GLuint a = 0; a < 3; ++a) {
        glDisableVertexAttribArray(a);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

PlainGLVariant::PlainGLVariant(
    GLuint program, CCTexture2D* texture, unsigned count, const CCRect& rect, int width, int height)
    : m_swarm(count, width, height)
    , m_batch(program, count)
    , m_texture(texture->getName())
    , m_width(rect.size.width)
    , m_height(rect.size.height)
    , m_quads(count)
{
    mat4Orthographic(&m_ortho, 0, width, 0, height, -1024, 1024);
    const float textureWidth = static_cast<float>(texture->getPixelsWide());
    const float textureHeight = static_cast<float>(texture->getPixelsHigh());
    // Texture coordinates are the rect's pixels over the texture size; for example, x 16 and width
    // 32 on a 64-pixel texture give 0.25 to 0.75, with v growing downward from the rect's origin.
    const float left = rect.origin.x / textureWidth, right = left + rect.size.width / textureWidth;
    const float top = rect.origin.y / textureHeight, bottom = top + rect.size.height / textureHeight;
    const ccColor4B white { 255, 255, 255, 255 };
    // Colours and texture coordinates are set once here; frame() only rewrites the positions.
    for (ccQuad& q : m_quads) {
        q.bl = { {}, white, { left, bottom } };
        q.br = { {}, white, { right, bottom } };
        q.tl = { {}, white, { left, top } };
        q.tr = { {}, white, { right, top } };
    }
}

void PlainGLVariant::frame()
{
    m_swarm.step();
    const float ax = m_width * 0.5f, ay = m_height * 0.5f;
    for (size_t i = 0; i < m_quads.size(); ++i) {
        float c = 1.0f, s = 0.0f;
        // An angle of exactly 0 skips the trigonometry; the angle is negated before use, as in the
        // engine's node transform.
        if (m_swarm.angle[i] != 0.0f) {
            const float radians = -m_swarm.angle[i] * kDegreesToRadians;
            c = std::cos(radians);
            s = std::sin(radians);
        }
        // Rotation about the anchor (ax, ay), then the move to the position.
        const float tx = m_swarm.x[i] + (c * -ax + -s * -ay);
        // With angle 0, c = 1 and s = 0, so tx = x - ax and the quad is centred on the swarm
        // position.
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

    m_batch.draw(m_quads, m_texture, m_ortho, GL_SRC_ALPHA);
    // The whole swarm goes out in one batch, so one draw call per frame.
    drawCalls = 1;
}

void PlainGLVariant::end() { m_batch.end(); }

double millisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double timeFrame(Variant& variant, int width, int height)
{
    prepareFrame(width, height);
    // Only frame() is timed; prepareFrame and end() fall outside the measurement.
    const double milliseconds = millisecondsOf([&variant] { variant.frame(); });
    variant.end();
    return milliseconds;
}

Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // values must not be empty; an even count averages the middle two, so {1, 2, 3, 4} gives a
    // median of 2.5.
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return { values.front(), median, values.back() };
}

} // namespace bench
