// The velorin executable: reads the settings and the command line, makes the
// application object and runs the frame driver until the application ends,
// the frame limit is reached or the process is asked to stop (SIGINT,
// SIGTERM). Every one of these ends in order: the application hears that it
// terminates and the stores are written. Bad input exits with status 2 after
// one line on standard error; a run that cannot start or finish its work
// exits with status 1.
#include "engine2d/CCDirector.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/linux/AppWindow.h"
#include "engine2d/platform/linux/FrameDriver.h"
#include "engine2d/platform/linux/InputPump.h"
#include "game/GameRandom.h"
#include "game/fish/ChestFishNumReader.h"
#include "game/GameStateSummary.h"
#include "game/player/PlayerActorBase.h"
#include "game/settings/GameSetting.h"
#include "shell/AppController.h"
#include "shell/AppDelegateBase.h"
#include "shell/LinkedLibraries.h"
#include "shell/ViewCatalogue.h"
#include "shell/ViewOpener.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

using namespace engine2d;

namespace {

struct Options {
    bool headless = false;
    unsigned long long frames = 0;
    bool help = false;
    bool seeded = false;
    unsigned int seed = 0;
    bool summary = false;
    int stage = 0;
    const CatalogueView* open = nullptr;
    AppWindow::Options window;
};

// One command-line option. `argument` names its value, or is null for a flag;
// `apply` stores it and returns false for a bad value, which is refused
// naming `accepted`.
struct OptionSpec {
    const char* name;
    const char* argument;
    const char* help;
    const char* accepted;
    bool (*apply)(Options& options, const char* value);
};

// A count beyond the range of the type is refused, not taken as its largest
// value (which would make a limit no limit).
bool parseCount(const char* text, unsigned long long& count)
{
    if (!text || *text < '0' || *text > '9') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    count = std::strtoull(text, &end, 10);
    return *end == '\0' && errno != ERANGE && count > 0;
}

// A seed is any whole number that fits the generator's 32 bits, 0 included.
bool parseSeed(const char* text, unsigned int& seed)
{
    if (!text || *text < '0' || *text > '9') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0' || errno == ERANGE || value > 4294967295ULL) {
        return false;
    }
    seed = static_cast<unsigned int>(value);
    return true;
}

constexpr OptionSpec kOptions[] = {
    { "--headless", nullptr, "run without a window (needed where there is no display)", nullptr,
        [](Options& options, const char*) { return options.headless = true; } },
    { "--frames", "N", "stop after N frames; headless runs then step a fixed 1/60 s clock",
        "a whole number from 1 to 18446744073709551615",
        [](Options& options, const char* value) { return parseCount(value, options.frames); } },
    { "--seed", "N", "start the game's random numbers from N, so that a run plays the same way each time",
        "a whole number from 0 to 4294967295",
        [](Options& options, const char* value) { return options.seeded = parseSeed(value, options.seed); } },
    { "--summary", nullptr,
        "print one line of the game's state when the run ends (scene, coins in play, fish, bullets, nets, "
        "coins saved)",
        nullptr,
        [](Options& options, const char*) { return options.summary = true; } },
    { "--stage", "N", "a harness option: enter stage N (1, 2 or 3) directly and play normal rounds",
        "1, 2 or 3",
        [](Options& options, const char* value) {
            unsigned long long stage = 0;
            if (!parseCount(value, stage) || stage > 3) {
                return false;
            }
            options.stage = static_cast<int>(stage);
            return true;
        } },
    { "--open", "NAME",
        "a harness option: open the view NAME (below) where it opens, once the start has brought the place up",
        "a view's name: velorin --help lists them",
        [](Options& options, const char* value) {
            options.open = ViewCatalogue::find(value);
            return options.open != nullptr;
        } },
    { "--help", nullptr, "show this help", nullptr,
        [](Options& options, const char*) { return options.help = true; } },
};

void printUsage(FILE* out)
{
    std::fprintf(out, "usage: velorin [options]\n");
    for (const OptionSpec& option : kOptions) {
        std::string left
            = std::string(option.name) + (option.argument ? std::string(" ") + option.argument : "");
        std::fprintf(out, "  %-20s %s\n", left.c_str(), option.help);
    }
    AppWindow::printHelp(out);
    std::fprintf(out, "views --open takes (on the main menu unless said):\n");
    for (const CatalogueView& view : ViewCatalogue::views()) {
        const char* place = "";
        if (view.place == CatalogueView::kStage) {
            place = " (in stage 1, or --stage N)";
        } else if (view.place == CatalogueView::kTwoPlayers) {
            place = " (in the two-player round)";
        }
        std::fprintf(out, "  %s%s\n", view.name, place);
    }
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& option : kOptions) {
            if (std::strcmp(argv[i], option.name) == 0) {
                spec = &option;
            }
        }
        if (!spec) {
            int used = AppWindow::parseOption(argc, argv, i, options.window);
            if (used < 0) {
                return false;
            }
            if (used > 0) {
                i += used - 1;
                continue;
            }
            report("unknown option '%s' (velorin --help lists them)", argv[i]);
            return false;
        }
        const char* value = nullptr;
        if (spec->argument) {
            if (i + 1 >= argc) {
                report("%s needs a value (%s)", spec->name, spec->argument);
                return false;
            }
            value = argv[++i];
        }
        if (!spec->apply(options, value)) {
            report("bad value '%s' for %s (%s)", value ? value : "", spec->name, spec->accepted);
            return false;
        }
    }
    // A view over play opens in stage 1 unless another is named; the main
    // menu and the two-player round are reached from the normal start.
    if (options.open && options.open->place == CatalogueView::kStage && options.stage == 0) {
        options.stage = 1;
    } else if (options.open && options.open->place != CatalogueView::kStage && options.stage != 0) {
        report("--open '%s' opens outside a stage: leave out --stage", options.open->name);
        return false;
    }
    return true;
}

// The folder of the home that holds what a run of the game saved (the
// player's record, the settings, the stores of the libraries), or empty for
// a home the game has not run in. A folder that cannot be read counts as
// holding something.
std::string savedStateIn()
{
    for (const std::string& folder : { AppFolders::documents(), AppFolders::library() }) {
        std::error_code error;
        std::filesystem::directory_iterator entries(folder, error);
        if (error ? error != std::errc::no_such_file_or_directory : entries != std::filesystem::directory_iterator()) {
            return folder;
        }
    }
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    AppFolders::resolveHome();
    Options options;
    if (!AppWindow::readSettings(options.window) || !parseOptions(argc, argv, options)) {
        return 2;
    }
    if (options.help) {
        printUsage(stdout);
        return 0;
    }
    // The harness's openers set what their view needs in the player's
    // stores (a level, the super weapons kept), which the run then saves:
    // a player's own home is left alone.
    if (options.open) {
        if (const std::string folder = savedStateIn(); !folder.empty()) {
            report("--open changes the player's saved state, and %s holds a game's: point VELORIN_HOME at a new folder",
                folder.c_str());
            return 2;
        }
    }
    // Without its resources the game would show a black screen and complain
    // file by file: one line says where they were looked for.
    if (const char* problem = AppFolders::bundleProblem()) {
        report("resource bundle %s: %s; build it, or point VELORIN_BUNDLE at one",
            AppFolders::bundle().c_str(), problem);
        return 1;
    }
    // Saves cut short by an earlier crash leave their temporary files behind.
    for (const std::string& folder :
        { AppFolders::documents(), AppFolders::library(), AppFolders::caches() }) {
        FileIO::removeStaleTemporaries(folder);
    }
    // The game settings read the chest table through it when they are made.
    static ChestFishNumReader chestTableReader;
    ChestRewardReader::install(&chestTableReader);
    if (options.seeded) {
        // The game settings seed the C library's generator (the particles')
        // with the time when they are first made: made first, they cannot
        // undo the seed.
        GameSetting::sharedGameSetting();
        GameRandom::seed(options.seed);
    }
    FrameClock::setMode(
        options.headless && options.frames > 0 ? FrameClock::FixedStep : FrameClock::RealTime);
    FrameDriver::quitOnSignals();

    options.window.headless = options.headless;
    if (!AppWindow::open(options.window, "Velorin")) {
        return 1;
    }
    // The libraries and the delegate outlive the application object: closing
    // the window tells them that the application terminates.
    LinkedLibraries libraries;
    ShellLibraries::install(&libraries);
    AppController controller;
    InputPump::setApplicationEvents(&controller);
    bool snapshotWritten = false;
    bool viewOpened = true;
    std::string inPlay;
    {
        AppDelegateBase application(options.stage);
        controller.didFinishLaunchingWithOptions();
        if (!FrameDriver::hasScheduledLink()) {
            report("the application did not start");
            return 1;
        }
        // The harness's view, opened once the start has brought its place up.
        ViewOpener* opener = options.open ? new ViewOpener(*options.open) : nullptr;
        // Frames of the run loop only: laying the window out draws one of its own.
        unsigned int framesBefore = CCDirector::sharedDirector()->getTotalFrames();
        snapshotWritten = AppWindow::run(options.frames);
        if (opener) {
            opener->stop();
            if (opener->state() == ViewOpener::kWaiting) {
                report("the run ended before %s opened", opener->view().name);
            }
            viewOpened = opener->state() == ViewOpener::kOpened;
            opener->release();
        }
        std::printf("frames: %u\n", CCDirector::sharedDirector()->getTotalFrames() - framesBefore);
        if (options.summary) {
            // The back key on the main menu ends the application, which saves
            // the player and lets it go: the line then tells of the player as
            // saved, not of a new one made empty for it.
            if (!PlayerActorBase::existingPlayerActor()) {
                PlayerActorBase::sharedPlayerActor()->loadPlayer();
            }
            inPlay = GameStateSummary::inPlay();
        }
    }
    // The application's teardown saves the player once more (leaving a
    // game scene saves it): the store is read after that save.
    if (options.summary) {
        std::printf("%s %s\n", inPlay.c_str(), GameStateSummary::saved().c_str());
    }
    AppWindow::close();
    InputPump::setApplicationEvents(nullptr);
    ShellLibraries::install(nullptr);
    if (options.summary) {
        PlayerActorBase::purgeSharedPlayers();
    }
    return snapshotWritten && viewOpened ? 0 : 1;
}
