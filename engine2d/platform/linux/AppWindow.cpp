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

#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine2d::AppWindow {

namespace {

std::unique_ptr<GLSurface> g_surface;
TouchScript g_script;
double g_scriptStart = 0.0;
std::string g_snapshot;
bool g_captureEveryFrame = false;
bool g_closed = false;

bool readDevice(const char* text, bool& tablet)
{
    if (std::strcmp(text, "phone") == 0 || std::strcmp(text, "tablet") == 0) {
        tablet = std::strcmp(text, "tablet") == 0;
        return true;
    }
    return false;
}

bool readScale(const char* text, float& scale)
{
    if (std::strcmp(text, "1") == 0 || std::strcmp(text, "2") == 0) {
        scale = text[0] == '1' ? 1.0f : 2.0f;
        return true;
    }
    return false;
}

// Once per display refresh, before the director's tick.
void pumpEvents()
{
    if (!InputPump::pump() || !g_surface->isInWindow()) {
        g_closed = true;
        FrameDriver::quit();
    }
    double now = 0.0;
    if (!g_script.finished() && FrameClock::now(now))
        g_script.playUntil(now - g_scriptStart, *g_surface);
    if (g_captureEveryFrame)
        g_surface->captureNextFrame();
}

bool writeSnapshot()
{
    if (!g_surface->hasCapture()) {
        report("no frame was drawn, so no snapshot was written to %s", g_snapshot.c_str());
        return false;
    }
    return ImageCodec::encodePng(g_snapshot, g_surface->captureWidth(), g_surface->captureHeight(),
        g_surface->capture().data(), false);
}

} // namespace

Options defaultOptions()
{
    Options options;
    const char* device = std::getenv("VELORIN_DEVICE");
    if (device && *device && !readDevice(device, options.tablet))
        report("VELORIN_DEVICE must be phone or tablet, not '%s'", device);
    const char* scale = std::getenv("VELORIN_SCALE");
    if (scale && *scale && !readScale(scale, options.scale))
        report("VELORIN_SCALE must be 1 or 2, not '%s'", scale);
    return options;
}

int parseOption(int argc, char** argv, int index, Options& options)
{
    const char* name = argv[index];
    bool known = std::strcmp(name, "--device") == 0 || std::strcmp(name, "--scale") == 0
        || std::strcmp(name, "--snapshot") == 0 || std::strcmp(name, "--touch-script") == 0;
    if (!known)
        return 0;
    if (index + 1 >= argc || !*argv[index + 1]) {
        report("%s needs a value", name);
        return -1;
    }
    const char* value = argv[index + 1];
    bool good = true;
    if (std::strcmp(name, "--device") == 0)
        good = readDevice(value, options.tablet);
    else if (std::strcmp(name, "--scale") == 0)
        good = readScale(value, options.scale);
    else if (std::strcmp(name, "--snapshot") == 0)
        options.snapshot = value;
    else
        options.touchScript = value;
    if (!good) {
        report("bad value '%s' for %s", value, name);
        return -1;
    }
    return 2;
}

void printHelp(FILE* out)
{
    std::fprintf(out, "  %-20s %s\n", "--device KIND", "phone or tablet (default phone, or VELORIN_DEVICE)");
    std::fprintf(out, "  %-20s %s\n", "--scale 1|2", "content scale (default 2, or VELORIN_SCALE)");
    std::fprintf(out, "  %-20s %s\n", "--snapshot FILE", "write the last frame as a PNG");
    std::fprintf(out, "  %-20s %s\n", "--touch-script FILE", "play touches from FILE (time phase id x y per line)");
}

bool open(const Options& options, const char* name)
{
    setDeviceProfile({options.tablet, options.scale});
    if (options.headless)
        setenv("SDL_VIDEODRIVER", "offscreen", 1);

    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->setViewName(name);
    GLSurface::Config config;
    config.width = options.tablet ? 1024 : 480;
    config.height = options.tablet ? 768 : 320;
    config.contentScale = options.scale;
    config.pixelFormat = GLSurface::kColorFormatRGBA8;
    config.depthFormat = GL_DEPTH_COMPONENT16;
    config.title = view->getViewName();
    g_surface = GLSurface::open(config);
    if (!g_surface)
        return false;
    view->setFrameSize(static_cast<float>(config.width), static_cast<float>(config.height));

    g_script = TouchScript();
    if (!options.touchScript.empty())
        g_script.load(options.touchScript);
    if (!FrameClock::now(g_scriptStart))
        g_scriptStart = 0.0;
    g_snapshot = options.snapshot;
    g_closed = false;
    InputPump::reset();
    FrameDriver::setEventPump(pumpEvents);
    return true;
}

bool run(uint64_t frames)
{
    if (!g_surface)
        return false;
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
        if (frames > 1)
            FrameDriver::run(frames - 1);
        if (!g_closed) {
            g_surface->captureNextFrame();
            FrameDriver::run(1);
        }
    }
    return writeSnapshot();
}

void close()
{
    FrameDriver::setEventPump(nullptr);
    g_surface.reset();
}

} // namespace engine2d::AppWindow
