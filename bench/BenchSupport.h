// What the benchmarks share: the process set-up that makes software GL
// timings steady (malloc thresholds, CPU pinning), a description of the
// machine's state, the plain-GL program the baselines draw with, read-back
// pictures and the spread of the measured times.
#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// Starts the program again with the malloc thresholds raised, unless the
// environment already sets them. Returns only when that is not needed or
// not possible.
void reexecWithMallocTunables(char** argv);
// Keeps the process, and the rasteriser threads it starts later, on the
// first `cores` CPUs it may use (0: all of them). Returns the CPUs in use.
std::string pinToCores(int cores);
// Threads of this process that llvmpipe started to rasterise.
int llvmpipeThreads();
std::string loadAverage();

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

// Minimum, median and maximum.
struct Spread {
    double min, median, max;
};
Spread spread(std::vector<double> values);

} // namespace bench
