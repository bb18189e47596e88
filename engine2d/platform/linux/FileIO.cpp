#include "engine2d/platform/FileIO.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "engine2d/support/InputLimits.h"

namespace engine2d::FileIO {

namespace {

    // mkstemp fills the six X with letters and digits.
    constexpr std::string_view kTemporaryMark = ".tmp-";
    constexpr size_t kTemporaryRandom = 6;

    bool isTemporaryName(std::string_view name)
    {
        size_t length = kTemporaryMark.size() + kTemporaryRandom;
        if (name.size() <= length
            || name.substr(name.size() - length, kTemporaryMark.size()) != kTemporaryMark) {
            return false;
        }
        for (char c : name.substr(name.size() - kTemporaryRandom)) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                return false;
            }
        }
        return true;
    }

    void syncFolderOf(const std::string& path)
    {
        size_t slash = path.rfind('/');
        std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (descriptor < 0) {
            return;
        }
        fsync(descriptor);
        close(descriptor);
    }

} // namespace

bool readWholeFile(const std::string& path, const char* mode, std::vector<unsigned char>& bytes)
{
    if (!mode) {
        return false;
    }
    FILE* file = std::fopen(path.c_str(), mode);
    if (!file) {
        return false;
    }
    // The size is checked before anything is allocated or read, so a huge or
    // sparse file costs nothing.
    struct stat status;
    bool ok = fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode)
        && InputLimits::withinLimit(
            static_cast<uint64_t>(status.st_size), InputLimits::kMaxFileBytes, "bytes", path);
    if (ok) {
        try {
            bytes.resize(static_cast<size_t>(status.st_size));
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    std::fclose(file);
    return ok;
}

bool writeFileAtomically(const std::string& path, const void* bytes, size_t length)
{
    std::string temporary = path + std::string(kTemporaryMark) + std::string(kTemporaryRandom, 'X');
    int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return false;
    }
    FILE* file = fdopen(descriptor, "wb");
    if (!file) {
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    // The bytes reach the disk before the rename makes them the file, and the
    // rename itself is made durable, so a power cut cannot leave an empty file
    // under the target's name.
    bool ok = std::fwrite(bytes, 1, length, file) == length;
    ok = ok && std::fflush(file) == 0 && fsync(descriptor) == 0;
    ok = std::fclose(file) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

int removeStaleTemporaries(const std::string& folder)
{
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code error;
    // Links are not followed: only the application's own folders are swept.
    fs::recursive_directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
        std::error_code ignored;
        if (entries->is_regular_file(ignored) && !entries->is_symlink(ignored)
            && isTemporaryName(entries->path().filename().native()) && fs::remove(entries->path(), ignored)) {
            ++removed;
        }
    }
    return removed;
}

} // namespace engine2d::FileIO
