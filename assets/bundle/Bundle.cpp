/*
 * Builds the asset bundle in a folder: it clears or creates the folder, writes a marker file, then
 * runs each writer in a fixed order through one Output and adds contact sheets only when a folder
 * for them is given. Afterwards it frees cairo's and fontconfig's static caches and reports the
 * Output's problem text and success.
 */
#include "assets/bundle/Bundle.h"

#include "engine2d/platform/AppFolders.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <system_error>

namespace assets {

namespace {

    // Marks a folder as made by this tool, so emptying it never removes
    // anything else; the game looks for it too.
    constexpr const char* kMarker = engine2d::AppFolders::kBundleMarker;

    // Refuses a non-empty folder without the marker, so only an earlier bundle is ever emptied; it
    // removes that folder's contents, not the folder itself, then creates the folder with its
    // parents. Errors along the way land in error unread; only the final is_directory check can
    // fail the call.
    bool prepare(const std::string& folder, std::string& problem)
    {
        namespace fs = std::filesystem;
        std::error_code error;
        if (fs::exists(folder, error) && !fs::is_empty(folder, error)) {
            if (!fs::exists(fs::path(folder) / kMarker, error)) {
                problem = "\"" + folder + "\" is not empty and holds no earlier bundle";
                return false;
            }
            for (const auto& entry : fs::directory_iterator(folder, error)) {
                fs::remove_all(entry.path(), error);
            }
        }
        fs::create_directories(folder, error);
        if (!fs::is_directory(folder, error)) {
            problem = "cannot make the folder \"" + folder + "\"";
            return false;
        }
        return true;
    }

} // namespace

// Frees the static data cairo and fontconfig keep once all drawing is done; makeBundle calls it
// after every writer has run.
void releaseFontCaches()
{
    cairo_debug_reset_static_data();
    FcFini();
}

bool makeBundle(const std::string& folder, std::string& problem, const std::string& contactSheetFolder)
{
    if (!prepare(folder, problem)) {
        return false;
    }
    Output out(folder);
    // The marker goes first, so a run that stops partway still leaves a folder the next run may
    // empty.
    out.write(kMarker, std::string("made by make-bundle\n"));
    writeInterface(out);
    writeAnimated(out);
    writeDigitAtlases(out);
    writeFonts(out);
    writeParticles(out);
    writeLayouts(out);
    writeGoodsShopArt(out);
    writeAccountArt(out);
    writeMoreGamesArt(out);
    writeData(out);
    writeShellTables(out);
    writeSounds(out);
    if (!contactSheetFolder.empty()) {
        writeContactSheets(out, contactSheetFolder);
    }
    releaseFontCaches();
    // problem is always overwritten with the Output's text, even when the bundle succeeds.
    problem = out.problem();
    return out.ok();
}

} // namespace assets
