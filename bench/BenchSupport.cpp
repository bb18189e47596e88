#include "bench/BenchSupport.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace bench {

namespace {

    // Raised well above what one frame allocates; 32 MiB is the highest mmap
    // threshold glibc accepts on 64-bit systems.
    constexpr const char* kMallocTunables[]
        = { "glibc.malloc.trim_threshold=268435456", "glibc.malloc.mmap_threshold=33554432" };

} // namespace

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
        if (tunables.find(name + "=") == std::string::npos) {
            tunables += tunables.empty() ? "" : ":";
            tunables += tunable;
            added = true;
        }
    }
    if (!added) {
        return;
    }
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error);
    setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
    execv(self.c_str(), argv);
    std::fprintf(
        stderr, "velorin_bench: cannot restart with raised malloc thresholds (%s)\n", std::strerror(errno));
    if (current) {
        setenv("GLIBC_TUNABLES", current, 1);
    } else {
        unsetenv("GLIBC_TUNABLES");
    }
}

// Keeps the process, and the rasteriser threads it starts later, on the
// first `cores` CPUs it may use (0: all of them). Returns the CPUs in use.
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
    for (int cpu = 0; cpu < CPU_SETSIZE && (cores == 0 || taken < cores); ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            list += list.empty() ? "" : ",";
            list += std::to_string(cpu);
            ++taken;
        }
    }
    if (sched_setaffinity(0, sizeof(chosen), &chosen) != 0) {
        std::fprintf(
            stderr, "velorin_bench: cannot pin to CPUs %s (%s)\n", list.c_str(), std::strerror(errno));
        return "none (pinning failed)";
    }
    return list;
}

// Threads of this process that llvmpipe started to rasterise.
int llvmpipeThreads()
{
    int count = 0;
    std::error_code error;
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
    if (getloadavg(load, 3) != 3) {
        return "unknown";
    }
    std::snprintf(text, sizeof(text), "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

namespace {

    // Compiles one shader; on failure prints the log and returns 0.
    GLuint compile(GLenum type, const char* source)
    {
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

// Links the plain variant's program; on failure prints the log and returns 0.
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
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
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

using Picture = std::vector<unsigned char>;

Picture readPicture(int width, int height)
{
    Picture rgba(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// Pixels of which some colour channel differs by more than the tolerance
// (alpha left out: the surface keeps it below 255 after blending, and no
// variant reads it).
size_t differingPixels(const Picture& a, const Picture& b, int tolerance)
{
    size_t count = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        bool differs = false;
        for (size_t k = i; k < i + 3; ++k) {
            differs = differs || std::abs(a[k] - b[k]) > tolerance;
        }
        count += differs;
    }
    return count;
}

Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return { values.front(), median, values.back() };
}

} // namespace bench
