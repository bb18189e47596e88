// The velorin executable: reads the command line, makes the application object
// and runs the frame driver until the application ends, the frame limit is
// reached or the process is asked to stop.
#include "engine2d/CCDirector.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/CCApplication.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/linux/AppWindow.h"
#include "engine2d/platform/linux/Desktop.h"
#include "engine2d/platform/linux/FrameDriver.h"
#include "engine2d/platform/linux/InputPump.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace engine2d;

namespace {

struct Options {
    bool headless = false;
    unsigned long long frames = 0;
    bool help = false;
    AppWindow::Options window = AppWindow::defaultOptions();
};

// One command-line option. `argument` names its value, or is null for a flag;
// `apply` stores it and returns false for a bad value.
struct OptionSpec {
    const char* name;
    const char* argument;
    const char* help;
    bool (*apply)(Options& options, const char* value);
};

bool parseCount(const char* text, unsigned long long& count)
{
    if (!text || *text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    count = std::strtoull(text, &end, 10);
    return *end == '\0' && count > 0;
}

constexpr OptionSpec kOptions[] = {
    {"--headless", nullptr, "run without a window",
        [](Options& options, const char*) { return options.headless = true; }},
    {"--frames", "N", "stop after N frames; headless runs then step a fixed 1/60 s clock",
        [](Options& options, const char* value) { return parseCount(value, options.frames); }},
    {"--help", nullptr, "show this help", [](Options& options, const char*) { return options.help = true; }},
};

void printUsage(FILE* out)
{
    std::fprintf(out, "usage: velorin [options]\n");
    for (const OptionSpec& option : kOptions) {
        std::string left = std::string(option.name) + (option.argument ? std::string(" ") + option.argument : "");
        std::fprintf(out, "  %-20s %s\n", left.c_str(), option.help);
    }
    AppWindow::printHelp(out);
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& option : kOptions) {
            if (std::strcmp(argv[i], option.name) == 0)
                spec = &option;
        }
        if (!spec) {
            int used = AppWindow::parseOption(argc, argv, i, options.window);
            if (used < 0)
                return false;
            if (used > 0) {
                i += used - 1;
                continue;
            }
            std::fprintf(stderr, "velorin: unknown option '%s'\n", argv[i]);
            return false;
        }
        const char* value = nullptr;
        if (spec->argument) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "velorin: %s needs a value (%s)\n", spec->name, spec->argument);
                return false;
            }
            value = argv[++i];
        }
        if (!spec->apply(options, value)) {
            std::fprintf(stderr, "velorin: bad value '%s' for %s\n", value ? value : "", spec->name);
            return false;
        }
    }
    return true;
}


// The application object until the game's own application class takes over:
// it starts the frame loop on an empty scene, and hears the window's
// life-cycle events.
class VelorinApplication : public CCApplication, public ApplicationEvents {
public:
    bool initInstance() override { return true; }

    bool applicationDidFinishLaunching() override
    {
        CCDirector* director = CCDirector::sharedDirector();
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
        director->enableRetinaDisplay(true);
        director->setAnimationInterval(1.0 / 60);
        director->runWithScene(CCScene::create());
        return true;
    }

    void applicationDidEnterBackground() override { CCDirector::sharedDirector()->stopAnimation(); }
    void applicationWillEnterForeground() override { CCDirector::sharedDirector()->startAnimation(); }

    void applicationWillResignActive() override { CCDirector::sharedDirector()->pause(); }
    void applicationDidBecomeActive() override { CCDirector::sharedDirector()->resume(); }
    void applicationWillTerminate() override {}
};

void stopOnSignal(int)
{
    FrameDriver::quit();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        printUsage(stderr);
        return 2;
    }
    if (options.help) {
        printUsage(stdout);
        return 0;
    }
    if (!options.headless && !Desktop::hasDisplay()) {
        report("no display, running headless");
        options.headless = true;
    }
    FrameClock::setMode(options.headless && options.frames > 0 ? FrameClock::FixedStep : FrameClock::RealTime);
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);

    options.window.headless = options.headless;
    if (!AppWindow::open(options.window, "Velorin"))
        return 1;
    VelorinApplication application;
    InputPump::setApplicationEvents(&application);
    CCApplication::sharedApplication()->run();
    if (!FrameDriver::hasScheduledLink()) {
        report("the application did not start");
        return 1;
    }
    // Frames of the run loop only: laying the window out draws one of its own.
    unsigned int framesBefore = CCDirector::sharedDirector()->getTotalFrames();
    bool snapshotWritten = AppWindow::run(options.frames);
    std::printf("frames: %u\n", CCDirector::sharedDirector()->getTotalFrames() - framesBefore);
    InputPump::setApplicationEvents(nullptr);
    AppWindow::close();
    return snapshotWritten ? 0 : 1;
}
