/*
 * Copies the snapshot from Documents into an album folder under the user's Pictures folder, and
 * relays text-field events to a stored target. savetoPhoto logs each failure through report and
 * returns false. setTarget must store the target and selector before textFieldDidEndEditing passes
 * text on.
 */
#include "shell/parseOC.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/Report.h"
#include "game/ui/AlertViewLayer.h"

using namespace engine2d;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSnapshot = "CorrinSnapshot.jpg";
// The game's pictures go into a folder of their own in the user's Pictures.
constexpr const char* kAlbumFolder = "Velorin";

} // namespace

parseOC* parseOC::shared()
{
    static parseOC instance;
    return &instance;
}

bool parseOC::savetoPhoto()
{
    const std::string snapshot = AppFolders::documents() + "/" + kSnapshot;
    const std::string pictures = AppFolders::userFolder("PICTURES", "Pictures");
    std::error_code error;
    // Both checks run before anything is made, so a missing Pictures folder or snapshot creates no
    // album folder.
    if (pictures.empty() || !fs::is_regular_file(snapshot, error)) {
        report("no snapshot to save to the album");
        return false;
    }
    const std::string album = pictures + "/" + kAlbumFolder;
    if (!AppFolders::makePath(album)) {
        report("the album folder %s cannot be made", album.c_str());
        return false;
    }
    // Each save keeps its own file, named by the time, so no picture is
    // written over.
    const std::string stem = album + "/snapshot-" + std::to_string(std::time(nullptr));
    std::string target = stem + ".jpg";
    // If snapshot-T.jpg is taken, the copy goes to snapshot-T-2.jpg, then -3, and so on. The
    // error_code form of exists returns false on error, which ends the loop.
    for (int n = 2; fs::exists(target, error); ++n) {
        target = stem + "-" + std::to_string(n) + ".jpg";
    }
    // copy_options::none reports an existing target as an error rather than overwriting it.
    fs::copy_file(snapshot, target, fs::copy_options::none, error);
    if (error) {
        report("the snapshot cannot be saved to %s: %s", target.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

void parseOC::setTarget(CCObject* target, SEL_StringCallback selector)
{
    m_target = target;
    m_selector = selector;
}

void parseOC::textFieldDidEndEditing(const std::string& text)
{
    if (!m_target || !m_selector) {
        return;
    }
    // The target gets a fresh string, and this function drops its own reference as soon as the
    // call returns.
    auto* string = new CCString(text.c_str());
    (m_target->*m_selector)(string);
    string->release();
}

bool parseOC::shouldChangeCharacters(const std::string& replacement)
{
    return AlertViewLayer::isNumberReplacement(replacement);
}

void savePhotoToAlbum() { parseOC::shared()->savetoPhoto(); }
