/*
 * Installs a SQLite file layer that forwards each call to the default layer and, while recording,
 * copies the game's folders before each lock, truncation and deletion. wrapStores builds the
 * wrapper from the default layer and registers it as the new default, and startRecording clears
 * the target folder and takes copy 0. Each hooked call then adds the next numbered copy.
 * stopRecording turns copying off and unregisters the wrapper, and restore puts a numbered copy
 * back. All state lives in globals shared by these static methods.
 */
#include "tests/support/KillPoints.h"

#include "engine2d/platform/AppFolders.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

namespace velorin_test {

namespace {

namespace fs = std::filesystem;

// The layer found at the first wrapStores; every wrapped call ends up there.
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_recording;
std::string g_folder;
// Copies are taken only while this is set, so file calls after stopRecording pass straight
// through.
bool g_recordingOn = false;
// The number of copies so far, which also names the next copy's folder.
int g_taken = 0;

// The game's folders and their names in a copy.
const std::pair<std::string (*)(), const char*> kFolders[] = {
    { engine2d::AppFolders::documents, "Documents" },
    { engine2d::AppFolders::library, "Library" },
};

void tick()
{
    if (g_recordingOn) {
        KillPoints::take();
    }
}

// base comes first, so the file pointer SQLite passes in can be cast to this type. real is the
// default layer's file, allocated separately at that layer's size.
struct RecordedFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file) { return reinterpret_cast<RecordedFile*>(file)->real; }

int fileClose(sqlite3_file* file)
{
    sqlite3_file* real = realOf(file);
    const int result = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    sqlite3_free(real);
    return result;
}

int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}

int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    return realOf(file)->pMethods->xWrite(realOf(file), buffer, amount, offset);
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    // The copy comes before the call is passed on, so it shows the files as they stood before the
    // truncation; the lock and the deletion do the same.
    tick();
    return realOf(file)->pMethods->xTruncate(realOf(file), size);
}

int fileSync(sqlite3_file* file, int flags)
{
    return realOf(file)->pMethods->xSync(realOf(file), flags);
}

int fileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}

int fileLock(sqlite3_file* file, int level)
{
    tick();
    return realOf(file)->pMethods->xLock(realOf(file), level);
}

int fileUnlock(sqlite3_file* file, int level)
{
    return realOf(file)->pMethods->xUnlock(realOf(file), level);
}

int fileReservedLock(sqlite3_file* file, int* held)
{
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), held);
}

int fileControl(sqlite3_file* file, int op, void* argument)
{
    return realOf(file)->pMethods->xFileControl(realOf(file), op, argument);
}

int fileSectorSize(sqlite3_file* file) { return realOf(file)->pMethods->xSectorSize(realOf(file)); }

int fileCharacteristics(sqlite3_file* file)
{
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}

// Version 1: no shared memory and no memory mapping, which the stores'
// rollback journal does without.
const sqlite3_io_methods kRecordedMethods = {
    1,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileReservedLock,
    fileControl,
    fileSectorSize,
    fileCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int recordedOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* recorded = reinterpret_cast<RecordedFile*>(file);
    // The methods stay null until the real open succeeds, so a failed open leaves SQLite no
    // wrapper methods to call.
    recorded->base.pMethods = nullptr;
    recorded->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_real->szOsFile));
    if (!recorded->real) {
        return SQLITE_NOMEM;
    }
    // Zeroing leaves real->pMethods null unless the real open sets it, which the failure path
    // below checks.
    std::memset(recorded->real, 0, static_cast<size_t>(g_real->szOsFile));
    const int result = g_real->xOpen(g_real, name, recorded->real, flags, outFlags);
    if (result != SQLITE_OK) {
        if (recorded->real->pMethods) {
            recorded->real->pMethods->xClose(recorded->real);
        }
        sqlite3_free(recorded->real);
        return result;
    }
    recorded->base.pMethods = &kRecordedMethods;
    return SQLITE_OK;
}

int recordedDelete(sqlite3_vfs*, const char* name, int syncFolder)
{
    tick();
    return g_real->xDelete(g_real, name, syncFolder);
}

int recordedAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return g_real->xAccess(g_real, name, flags, result);
}

int recordedFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return g_real->xFullPathname(g_real, name, size, out);
}

} // namespace

void KillPoints::wrapStores()
{
    // Only the first call copies the default layer, so a later call never takes the already
    // registered wrapper as the real layer.
    if (!g_real) {
        g_real = sqlite3_vfs_find(nullptr);
        g_recording = *g_real;
        g_recording.szOsFile = static_cast<int>(sizeof(RecordedFile));
        g_recording.zName = "velorin-kill-points";
        g_recording.pNext = nullptr;
        g_recording.xOpen = recordedOpen;
        g_recording.xDelete = recordedDelete;
        g_recording.xAccess = recordedAccess;
        g_recording.xFullPathname = recordedFullPathname;
    }
    // The second argument 1 makes the wrapper the default layer.
    sqlite3_vfs_register(&g_recording, 1);
}

void KillPoints::startRecording(const std::string& folder)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    g_folder = folder;
    g_taken = 0;
    g_recordingOn = true;
    take();
}

void KillPoints::take()
{
    // Copies are numbered from 0. After startRecording, two locks and a final take, folders 0 to 3
    // exist and stopRecording returns 4.
    const fs::path copy = fs::path(g_folder) / std::to_string(g_taken++);
    for (const auto& [where, name] : kFolders) {
        fs::create_directories(copy / name);
        fs::copy(where(), copy / name, fs::copy_options::recursive);
    }
}

int KillPoints::stopRecording()
{
    g_recordingOn = false;
    sqlite3_vfs_unregister(&g_recording);
    return g_taken;
}

void KillPoints::restore(int n)
{
    const fs::path copy = fs::path(g_folder) / std::to_string(n);
    for (const auto& [where, name] : kFolders) {
        // The live folder is removed first so that no file made after the copy survives; the
        // recursive copy then recreates it from the saved one.
        fs::remove_all(where());
        fs::copy(copy / name, where(), fs::copy_options::recursive);
    }
}

} // namespace velorin_test
