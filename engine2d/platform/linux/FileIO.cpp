#include "engine2d/platform/FileIO.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine2d/support/InputLimits.h"

namespace engine2d::FileIO {

namespace {

    // mkstemp fills the six X with letters and digits.
    constexpr std::string_view kTemporaryMark = ".tmp-";
    constexpr size_t kTemporaryRandom = 6;
    // Between a file's name and the number of its copy moved aside. The
    // copies are numbered rather than named by the time: a clock set back
    // would make the newest copy look the oldest.
    constexpr std::string_view kAsideMark = ".unreadable-";
    // Numbers of up to nine digits: far more copies than a home ever sees,
    // and no name of more digits is taken for one.
    constexpr size_t kAsideDigits = 9;
    constexpr uint64_t kLastAsideNumber = 999999999;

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

    // The number of a copy moved aside, the decimal after kAsideMark (no
    // leading zero); 0 for any other name, which is never counted nor removed.
    uint64_t asideNumber(std::string_view name, std::string_view prefix)
    {
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) {
            return 0;
        }
        std::string_view digits = name.substr(prefix.size());
        if (digits.size() > kAsideDigits || digits[0] == '0') {
            return 0;
        }
        uint64_t number = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') {
                return 0;
            }
            number = number * 10 + static_cast<uint64_t>(c - '0');
        }
        return number;
    }

    struct AsideCopy {
        uint64_t number;
        std::string path;
    };

    std::string asideName(const std::string& path, uint64_t number)
    {
        return path + std::string(kAsideMark) + std::to_string(number);
    }

    // The copies moveAside made of one file, oldest first. Only regular
    // files are copies: a folder or a link under such a name is left where
    // it is, whatever its number, and holds no place among the kept copies.
    std::vector<AsideCopy> asideCopies(const std::string& path)
    {
        namespace fs = std::filesystem;
        const fs::path folder = fs::path(path).parent_path();
        const std::string prefix = fs::path(path).filename().string() + std::string(kAsideMark);
        std::vector<AsideCopy> copies;
        std::error_code error;
        for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error);
             !error && entry != fs::directory_iterator(); entry.increment(error)) {
            uint64_t number = asideNumber(entry->path().filename().native(), prefix);
            std::error_code ignored;
            if (number && entry->symlink_status(ignored).type() == fs::file_type::regular) {
                copies.push_back({ number, asideName(path, number) });
            }
        }
        std::sort(copies.begin(), copies.end(),
            [](const AsideCopy& a, const AsideCopy& b) { return a.number < b.number; });
        return copies;
    }

    // Moves the file and its companions to `aside`, or nothing when a name
    // of theirs is taken. The companions' names are only looked at: another
    // process moving a file aside takes the number with the file's own name,
    // atomically, before it moves any companion.
    bool takeAside(
        const std::string& path, const std::string& aside, std::initializer_list<const char*> companions)
    {
        for (const char* companion : companions) {
            struct stat status;
            if (lstat((aside + companion).c_str(), &status) == 0) {
                errno = EEXIST;
                return false;
            }
            if (errno != ENOENT) {
                return false;
            }
        }
        if (!renameWithoutReplacing(path, aside)) {
            return false;
        }
        // A companion that is not there stays missing.
        for (const char* companion : companions) {
            renameWithoutReplacing(path + companion, aside + companion);
        }
        return true;
    }

    void removeOldCopies(const std::string& path, std::initializer_list<const char*> companions, size_t kept)
    {
        std::vector<AsideCopy> copies = asideCopies(path);
        for (size_t i = 0; i + kept < copies.size(); ++i) {
            unlink(copies[i].path.c_str());
            for (const char* companion : companions) {
                const std::string name = copies[i].path + companion;
                struct stat status;
                if (lstat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
                    unlink(name.c_str());
                }
            }
        }
    }

    // The numbers ran out (a copy numbered at the end of the range, made or
    // planted): the kept copies are numbered again from 1, keeping their
    // order, so that the next copy is once more the highest. Returns the
    // number after the highest copy.
    uint64_t renumberCopies(const std::string& path, std::initializer_list<const char*> companions)
    {
        removeOldCopies(path, companions, InputLimits::kMaxDamagedCopies);
        uint64_t next = 1;
        for (const AsideCopy& copy : asideCopies(path)) {
            // Numbers only go down, each to the lowest one free after the
            // copy before, so the order stays. A copy that cannot be moved
            // keeps its number.
            while (next < copy.number && !takeAside(copy.path, asideName(path, next), companions)) {
                next = errno == EEXIST ? next + 1 : copy.number;
            }
            ++next;
        }
        return next;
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

bool readWholeFile(
    const std::string& path, const char* mode, std::vector<unsigned char>& bytes, size_t maxBytes)
{
    if (!mode || mode[0] != 'r') {
        return false;
    }
    // Opened without blocking and checked before anything is read: a FIFO
    // under the name would otherwise wait for a writer that never comes.
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    // The size is checked before anything is allocated or read, so a huge or
    // sparse file costs nothing.
    struct stat status;
    bool ok = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)
        && InputLimits::withinLimit(static_cast<uint64_t>(status.st_size),
            std::min(maxBytes, InputLimits::kMaxFileBytes), "bytes", path);
    if (ok) {
        try {
            std::vector<unsigned char> content(static_cast<size_t>(status.st_size));
            size_t got = 0;
            while (got < content.size()) {
                ssize_t n = read(descriptor, content.data() + got, content.size() - got);
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                if (n <= 0) {
                    break;
                }
                got += static_cast<size_t>(n);
            }
            content.resize(got);
            bytes = std::move(content);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    close(descriptor);
    return ok;
}

FILE* openFile(const std::string& path, const char* mode)
{
    if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) {
        return nullptr;
    }
    const bool update = std::string_view(mode).find('+') != std::string_view::npos;
    const bool writes = mode[0] != 'r' || update;
    int flags = O_NONBLOCK | O_CLOEXEC | (update ? O_RDWR : writes ? O_WRONLY : O_RDONLY);
    if (writes) {
        // Emptied ("w") only once it is known to be the application's own file.
        flags |= O_NOFOLLOW | (mode[0] == 'r' ? 0 : O_CREAT) | (mode[0] == 'a' ? O_APPEND : 0);
    }
    int descriptor = open(path.c_str(), flags, 0600);
    if (descriptor < 0) {
        return nullptr;
    }
    // A FIFO opened for writing with no reader fails above; anything but a
    // regular file is refused here, and so is a file with another name
    // elsewhere (a hard link) when it would be written.
    struct stat status;
    bool ok = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && (!writes || status.st_nlink == 1)
        && fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0
        && (mode[0] != 'w' || ftruncate(descriptor, 0) == 0);
    FILE* file = ok ? fdopen(descriptor, mode) : nullptr;
    if (!file) {
        close(descriptor);
    }
    return file;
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

std::string nextFreeStem(
    const std::string& folder, const std::string& stem, std::initializer_list<const char*> extensions)
{
    for (int n = 1;; ++n) {
        const std::string base = folder + "/" + stem + "-" + std::to_string(n);
        bool taken = false;
        for (const char* extension : extensions) {
            struct stat info {};
            // lstat: a dangling link is taken too, and nothing is opened. A
            // name that cannot be looked at (the folder is not one) ends the
            // search: writing there fails and says so.
            taken = taken || lstat((base + extension).c_str(), &info) == 0;
        }
        if (!taken) {
            return base;
        }
    }
}

bool renameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system that cannot rename without replacing: a second name is
    // never made over a taken one either, and then the first one goes.
    if (link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    unlink(from.c_str());
    return true;
}

std::string moveAside(const std::string& path, std::initializer_list<const char*> companions)
{
    // One past the highest copy: the new copy is the newest by its number.
    std::vector<AsideCopy> copies = asideCopies(path);
    uint64_t number = copies.empty() ? 1 : copies.back().number + 1;
    bool renumbered = false;
    for (;; ++number) {
        if (number > kLastAsideNumber) {
            if (renumbered) {
                return {};
            }
            renumbered = true;
            number = renumberCopies(path, companions);
            if (number > kLastAsideNumber) {
                return {};
            }
        }
        const std::string aside = asideName(path, number);
        if (takeAside(path, aside, companions)) {
            removeOldCopies(path, companions, InputLimits::kMaxDamagedCopies);
            return aside;
        }
        // A name taken (another process's copy, a folder) passes to the
        // next; any other failure (the file is gone, the folder is a file)
        // ends the search.
        if (errno != EEXIST) {
            return {};
        }
    }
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
