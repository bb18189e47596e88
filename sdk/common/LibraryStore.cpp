/*
 * Opens a library's store, creating its folder first; a Failed open moves the file aside and tries
 * once more, and any result but Opened after that is logged and leaves the store closed.
 */
#include "sdk/common/LibraryStore.h"

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"

#include <filesystem>

bool openLibraryStore(RecordStore& store, const std::string& path,
    const std::function<bool(RecordStore&)>& prepare, const char* library)
{
    engine2d::AppFolders::makePath(std::filesystem::path(path).parent_path().string());
    RecordStore::OpenResult result = store.open(path, prepare);
    if (result == RecordStore::OpenResult::Failed) {
        engine2d::report("%s: cannot open %s (%s); it is moved aside", library, path.c_str(), store.lastError().c_str());
        engine2d::FileIO::moveAside(path);
        result = store.open(path, prepare);
    }
    // A second Failed lands here too, with no third try.
    if (result != RecordStore::OpenResult::Opened) {
        engine2d::report("%s: no store this run (%s)", library, store.lastError().c_str());
        store.close();
        return false;
    }
    return true;
}
