/*
 * Reads the device, scale, snapshot and touch-script choices from VELORIN_ variables and the
 * command line into Options, then opens a GL surface for that device and runs the frame driver
 * over it. open stores its state in file-level globals (the surface, the touch script and its
 * start time, the snapshot path, and the closed and capture flags) and hooks pumpEvents into the
 * frame driver. pumpEvents reads that state once per refresh to feed input and touches and to stop
 * the run. The calls go readSettings and parseOption, then open, run and close; run does nothing
 * and returns false until open has set the surface.
 */
#include "engine2d/platform/linux/AppWindow.h"

#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/GLSurface.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/linux/FrameDriver.h"
#include "engine2d/platform/linux/InputPump.h"
#include "engine2d/platform/linux/TouchScript.h"

#include <GLES2/gl2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine2d::AppWindow {

namespace {

    // Set by open and cleared by close; pumpEvents and writeSnapshot dereference it, and
    // pumpEvents is hooked only after it is set and unhooked before it is reset.
    std::unique_ptr<GLSurface> g_surface;
    TouchScript g_script;
    // Frame-clock time at the end of open; script times are measured from it, and it stays 0 when
    // the clock cannot be read.
    double g_scriptStart = 0.0;
    std::string g_snapshot;
    // Set only around an unlimited snapshot run, so pumpEvents asks for a capture on every frame
    // and the last one drawn is kept.
    bool g_captureEveryFrame = false;
    // Set when input, the window or the touch script ends the run; run checks it before capturing
    // a last frame.
    bool g_closed = false;

    // Texts naming the accepted values, shown in reportBadValue's parentheses.
    constexpr const char* kDevices = "phone or tablet";
    constexpr const char* kScales = "1 or 2";
    constexpr const char* kSnapshotFiles = "a PNG file in an existing folder";
    // The variable that names a session's display, and SDL's driver for it.
    constexpr const char* kX11[] = { "DISPLAY", "x11" };
    constexpr const char* kWayland[] = { "WAYLAND_DISPLAY", "wayland" };

    // Exact, case-sensitive match; on false `tablet` is left as it was, so an earlier setting
    // survives a refused value.
    bool readDevice(const char* text, bool& tablet)
    {
        if (std::strcmp(text, "phone") == 0 || std::strcmp(text, "tablet") == 0) {
            tablet = std::strcmp(text, "tablet") == 0;
            return true;
        }
        return false;
    }

    // Only "1" or "2" pass, so "2.0" or " 2" is refused and `scale` is left as it was.
    bool readScale(const char* text, float& scale)
    {
        if (std::strcmp(text, "1") == 0 || std::strcmp(text, "2") == 0) {
            scale = text[0] == '1' ? 1.0f : 2.0f;
            return true;
        }
        return false;
    }

    void reportBadValue(
        const char* value, const char* name, const char* accepted, const char* reason = nullptr)
    {
        // For example "bad value 'x.png' for --snapshot (a PNG file in an existing folder): it is
        // a folder"; without a reason the line ends at the parenthesis.
        report("bad value '%s' for %s (%s)%s%s", value, name, accepted, reason ? ": " : "",
            reason ? reason : "");
    }

    std::string folderOf(const std::string& path)
    {
        size_t slash = path.rfind('/');
        // "shot.png" gives ".", "/shot.png" gives "/", "out/a.png" gives "out".
        return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    }

    // Why a snapshot cannot go to `path`, or null when it can be tried.
    const char* snapshotPathProblem(const std::string& path)
    {
        struct stat status;
        // stat follows links, so a link to a regular file passes; writability is judged later by
        // snapshotWritable.
        if (stat(path.c_str(), &status) == 0) {
            if (S_ISDIR(status.st_mode)) {
                return "it is a folder";
            }
            return S_ISREG(status.st_mode) ? nullptr : "it is not a regular file";
        }
        // A path that does not exist yet only needs an existing folder to be made in.
        if (stat(folderOf(path).c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            return "its folder does not exist";
        }
        return nullptr;
    }

    // A snapshot replaces its file through a rename, which takes no notice of the
    // file's own permissions: a file made read-only is refused here instead, even
    // for root, whom access() lets write anything.
    bool snapshotWritable(const std::string& path)
    {
        struct stat status;
        bool exists = stat(path.c_str(), &status) == 0;
        const char* problem = nullptr;
        if (exists && ((status.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0)) {
            problem = "it is read-only";
        } else if (access(folderOf(path).c_str(), W_OK) != 0) {
            problem = "its folder is read-only";
        }
        if (problem) {
            report("cannot write the snapshot to %s: %s", path.c_str(), problem);
        }
        return !problem;
    }

    // A run with a window must show it. Unless the user named a video driver,
    // SDL is asked only for the window systems the session names, so that
    // an unreachable display is not quietly replaced by a window-less
    // driver. False when no display is there to show the window.
    bool chooseWindowSystem()
    {
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        // A non-empty SDL_VIDEODRIVER from the user is kept as it is.
        if (!chosen || !*chosen) {
            std::string systems;
            for (const char* const* pair : { kX11, kWayland }) {
                const char* value = std::getenv(pair[0]);
                if (value && *value) {
                    // DISPLAY alone gives "x11"; both variables set give "x11,wayland"; variables
                    // set to empty strings are skipped.
                    systems += (systems.empty() ? "" : ",") + std::string(pair[1]);
                }
            }
            if (systems.empty()) {
                return false;
            }
            setenv("SDL_VIDEODRIVER", systems.c_str(), 1);
        }
        // With a driver list set, GLSurface::showsWindows has the final say.
        return GLSurface::showsWindows();
    }

    // Once per display refresh, before the director's tick.
    void pumpEvents()
    {
        // A false pump or a surface no longer in a window ends the run before the script gets a
        // turn.
        if (!InputPump::pump() || !g_surface->isInWindow()) {
            g_closed = true;
            FrameDriver::quit();
        }
        double now = 0.0;
        // The script plays up to the seconds since open; a frame whose clock cannot be read skips
        // the script, and a false playUntil ends the run.
        if (!g_closed && !g_script.finished() && FrameClock::now(now)
            && !g_script.playUntil(now - g_scriptStart, *g_surface)) {
            g_closed = true;
            FrameDriver::quit();
        }
        if (g_captureEveryFrame) {
            g_surface->captureNextFrame();
        }
    }

    bool writeSnapshot()
    {
        // No capture means no frame was drawn after the capture was asked for.
        if (!g_surface->hasCapture()) {
            report("the run ended before its last frame was drawn, so no snapshot was written to %s",
                g_snapshot.c_str());
            return false;
        }
        // Writability is checked again just before the PNG is encoded; the && skips encoding when
        // it fails.
        return snapshotWritable(g_snapshot)
            && ImageCodec::encodePng(g_snapshot, g_surface->captureWidth(), g_surface->captureHeight(),
                g_surface->capture().data(), false);
    }

} // namespace

bool readSettings(Options& options)
{
    // Empty variables count as unset; the device is read before the scale, so a bad device stops
    // before the scale is looked at.
    const char* device = std::getenv("VELORIN_DEVICE");
    if (device && *device && !readDevice(device, options.tablet)) {
        reportBadValue(device, "VELORIN_DEVICE", kDevices);
        return false;
    }
    const char* scale = std::getenv("VELORIN_SCALE");
    if (scale && *scale && !readScale(scale, options.scale)) {
        reportBadValue(scale, "VELORIN_SCALE", kScales);
        return false;
    }
    return true;
}

int parseOption(int argc, char** argv, int index, Options& options)
{
    const char* name = argv[index];
    // An unknown option returns 0 before its value is looked at, so the caller can try other
    // parsers on it.
    bool known = std::strcmp(name, "--device") == 0 || std::strcmp(name, "--scale") == 0
        || std::strcmp(name, "--snapshot") == 0 || std::strcmp(name, "--touch-script") == 0;
    if (!known) {
        return 0;
    }
    // A missing or empty value refuses the option.
    if (index + 1 >= argc || !*argv[index + 1]) {
        report("%s needs a value", name);
        return -1;
    }
    // "--snapshot --headless" lacks its file name: the next option is not
    // taken for one.
    if (std::strncmp(argv[index + 1], "--", 2) == 0) {
        report("%s needs a value, not the option '%s'", name, argv[index + 1]);
        return -1;
    }
    const char* value = argv[index + 1];
    if (std::strcmp(name, "--device") == 0) {
        if (!readDevice(value, options.tablet)) {
            reportBadValue(value, name, kDevices);
            return -1;
        }
    } else if (std::strcmp(name, "--scale") == 0) {
        if (!readScale(value, options.scale)) {
            reportBadValue(value, name, kScales);
            return -1;
        }
    } else if (std::strcmp(name, "--snapshot") == 0) {
        if (const char* problem = snapshotPathProblem(value)) {
            reportBadValue(value, name, kSnapshotFiles, problem);
            return -1;
        }
        options.snapshot = value;
    } else {
        // Read now, so that a script that cannot be played stops the run
        // before it starts; the reason is reported in one line.
        if (!TouchScript().load(value)) {
            return -1;
        }
        options.touchScript = value;
    }
    // The option and its value.
    return 2;
}

void printHelp(FILE* out)
{
    // Each row is an option and its text; an empty first column continues the previous option's
    // text.
    const char* const lines[][2] = {
        { "--device KIND", "phone (480x320 points) or tablet (1024x768 points);" },
        { "", "default phone, or VELORIN_DEVICE" },
        { "--scale 1|2", "content scale: pixels per point (default 2, or VELORIN_SCALE);" },
        { "", "a window larger than the screen's usable area is shrunk to fit," },
        { "", "the game still drawing at the device's pixel size" },
        { "--snapshot FILE", "write the last frame as a PNG at the device's pixel size" },
        { "--touch-script FILE", "play touches from FILE, one per line: TIME PHASE ID X Y" },
        { "", "TIME: seconds from the start, never decreasing; PHASE: began," },
        { "", "moved, ended or cancelled; ID: an integer naming the finger;" },
        { "", "X Y: points from the top left; lines with the same TIME and" },
        { "", "PHASE make one event; blank lines and lines starting with #" },
        { "", "are skipped. Example: 0.5 began 1 240 160" },
        { "", "A line TIME key back presses the back key (Escape): it goes" },
        { "", "to the panel on top, which closes; in play it leaves for the" },
        { "", "main menu, and on the main menu it ends the run." },
        { "", "Example: 2.5 key back" },
    };
    for (const auto& line : lines) {
        // %-20s pads the option column so every text starts in the same place.
        std::fprintf(out, "  %-20s %s\n", line[0], line[1]);
    }
}

bool open(const Options& options, const char* name)
{
    // Checked before anything is set up, so a refused snapshot leaves the profile, the driver and
    // SDL untouched.
    if (!options.snapshot.empty() && !snapshotWritable(options.snapshot)) {
        return false;
    }
    // Reset first so a second open does not keep an earlier script's progress.
    g_script = TouchScript();
    if (!options.touchScript.empty() && !g_script.load(options.touchScript)) {
        return false;
    }
    setDeviceProfile({ options.tablet, options.scale });
    if (options.headless) {
        // Headless overrides any SDL_VIDEODRIVER the user set.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    } else if (!chooseWindowSystem()) {
        report("no display: set DISPLAY or run with --headless");
        return false;
    }

    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->setViewName(name);
    GLSurface::Config config;
    // Sizes are in points; at scale 2 a phone is 960x640 pixels.
    config.width = options.tablet ? 1024 : 480;
    config.height = options.tablet ? 768 : 320;
    config.contentScale = options.scale;
    config.pixelFormat = GLSurface::kColorFormatRGBA8;
    config.depthFormat = GL_DEPTH_COMPONENT16;
    config.title = view->getViewName();
    if (!options.headless) {
        // Only a shown window is bounded by the desktop's usable area; headless leaves these
        // fields as the config starts them.
        GLSurface::usableDisplayArea(config.maxWindowWidth, config.maxWindowHeight);
    }
    g_surface = GLSurface::open(config);
    if (!g_surface) {
        return false;
    }
    // The view gets the device's size in points.
    view->setFrameSize(static_cast<float>(config.width), static_cast<float>(config.height));

    // Read after the surface is opened, so script time 0 is the end of open.
    if (!FrameClock::now(g_scriptStart)) {
        g_scriptStart = 0.0;
    }
    g_snapshot = options.snapshot;
    g_closed = false;
    InputPump::reset();
    // Hooked last, once every global that pumpEvents reads has been set.
    FrameDriver::setEventPump(pumpEvents);
    return true;
}

bool run(uint64_t frames)
{
    if (!g_surface) {
        return false;
    }
    // Without a snapshot nothing is captured and the run always reports success.
    if (g_snapshot.empty()) {
        FrameDriver::run(frames);
        return true;
    }
    // The last frame is the one to keep: with a frame limit it is known in
    // advance; without one every frame is kept until the window closes.
    if (frames == 0) {
        g_captureEveryFrame = true;
        FrameDriver::run(0);
        g_captureEveryFrame = false;
    } else {
        // The guard is needed because run(0) would mean no limit.
        if (frames > 1) {
            FrameDriver::run(frames - 1);
        }
        // When the run ended early, no frame is drawn; writeSnapshot then reports a missing
        // capture unless the surface already holds one.
        if (!g_closed) {
            g_surface->captureNextFrame();
            FrameDriver::run(1);
        }
    }
    return writeSnapshot();
}

void close()
{
    // The pump is unhooked before the surface is reset, so pumpEvents is never called with a null
    // g_surface.
    InputPump::terminate();
    FrameDriver::setEventPump(nullptr);
    g_surface.reset();
}

} // namespace engine2d::AppWindow
