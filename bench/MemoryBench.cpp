// Peak memory of headless play: the game executable of the release tree
// plays stage 1 headless on the fixed-step clock for 3,600 frames (a minute
// of play) and for 36,000 (ten minutes), each in a process of its own with a
// fresh home, and the kernel's peak resident set size of each is printed
// with its frame time. Memory that a frame leaves behind (commands queued
// in the GL driver, objects never freed, caches that only grow) shows as a
// longer run holding more. The goal: the two peaks within 10 % of each
// other and both under 300 MB. The runs are the game's own allocations as
// it plays them: unlike the other benchmarks this one leaves glibc's malloc
// thresholds alone. It pins itself, and so the runs, to a few cores.
//
//     velorin_mem_bench [--cores C]
#include "bench/BenchSupport.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace {

constexpr const char* kProgram = "velorin_mem_bench";
constexpr int kStage = 1;
constexpr unsigned long kFrameCounts[] = { 3600, 36000 };
constexpr double kGoalMegabytes = 300;
constexpr double kGoalSpread = 0.10;

struct Run {
    unsigned long frames = 0;
    double seconds = 0;
    double megabytes = 0;
};

// Plays `run.frames` frames in a process of its own with a fresh home and
// takes its peak resident set size from the kernel; false, with a line on
// standard error and what the game reported, when the run cannot be made or
// fails.
bool play(const std::filesystem::path& game, Run& run)
{
    const std::filesystem::path home = std::filesystem::temp_directory_path()
        / (std::string(kProgram) + "_" + std::to_string(getpid()) + "_" + std::to_string(run.frames));
    std::error_code error;
    std::filesystem::create_directories(home, error);
    // What the game reports goes to a file, shown when the run fails.
    const std::string reports = (home / "reports.txt").string();
    // A first stage of the day opens the daily-reward board over paused
    // play: its close button is tapped once the board has dropped in, so
    // that the run plays.
    const std::string touches = (home / "close-board.touches").string();
    std::ofstream(touches) << "0.90 began 1 440 75\n0.95 ended 1 440 75\n";
    const std::string frames = std::to_string(run.frames);
    const std::string stage = std::to_string(kStage);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::fprintf(stderr, "%s: cannot start a run: %s\n", kProgram, std::strerror(errno));
        return false;
    }
    if (pid == 0) {
        setenv("VELORIN_HOME", home.c_str(), 1);
        const int null = open("/dev/null", O_WRONLY);
        const int log = open(reports.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (null >= 0 && log >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
        }
        execl(game.c_str(), game.c_str(), "--stage", stage.c_str(), "--headless", "--frames", frames.c_str(),
            "--seed", "1", "--touch-script", touches.c_str(), static_cast<char*>(nullptr));
        std::fprintf(stderr, "%s: cannot run %s: %s\n", kProgram, game.c_str(), std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    const bool waited = wait4(pid, &status, 0, &usage) == pid;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.megabytes = usage.ru_maxrss / 1024.0; // kilobytes on Linux
    const bool ok = waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) {
        std::ifstream said(reports);
        const std::string text((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "%s: the run of %lu frames failed (wait status %d); it reported:\n%s", kProgram,
            run.frames, waited ? status : -1, text.c_str());
    }
    std::filesystem::remove_all(home, error);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    bench::Options options;
    if (!bench::parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--cores C (0: all)]\n", kProgram);
        return 2;
    }
    const std::string cpus = bench::pinToCores(options.cores);
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path game = exe.parent_path().parent_path() / "app" / "velorin";
    if (access(game.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "%s: no game executable at %s\n", kProgram, game.c_str());
        return 1;
    }
    // No window and sound on no device, unless the environment names others.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    Run runs[std::size(kFrameCounts)];
    for (size_t i = 0; i < std::size(runs); ++i) {
        runs[i].frames = kFrameCounts[i];
        if (!play(game, runs[i])) {
            return 1;
        }
    }

    const Run& shorter = runs[0];
    const Run& longer = runs[1];
    // How much more the longer run holds.
    const double growth = longer.megabytes / shorter.megabytes - 1;
    const double largest = std::max(shorter.megabytes, longer.megabytes);
    const bool met = std::abs(growth) <= kGoalSpread && largest < kGoalMegabytes;
    std::printf(
        "Headless memory: ./run --stage %d --headless --frames N, one run after the other, each with a\n"
        "fresh home; peak resident set size from the kernel, and wall time per frame, start-up\n"
        "included (the game's step and its drawing, handed to the driver every frame).\n"
        "CPUs: running on %s (--cores C, 0 for all); load average: %s.\n\n",
        kStage, cpus.c_str(), bench::loadAverage().c_str());
    std::printf("%-8s %10s %12s\n", "frames", "peak MB", "ms/frame");
    for (const Run& run : runs) {
        std::printf("%-8lu %10.1f %12.3f\n", run.frames, run.megabytes, 1000 * run.seconds / run.frames);
    }
    std::printf("%lu frames hold %+.1f%% against %lu. Goal: within %.0f%% and under %.0f MB: %s.\n",
        longer.frames, 100 * growth, shorter.frames, 100 * kGoalSpread, kGoalMegabytes,
        met ? "met" : "NOT met");
    return 0;
}
