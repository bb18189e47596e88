/*
 * Resolves the game's folders on Linux from environment variables. When VELORIN_HOME is set,
 * Documents, Library and Caches sit under it; otherwise they sit in a "velorin" folder under the
 * XDG data or cache home, or under their defaults below HOME. Each writable folder is created on
 * every call. The bundle is VELORIN_BUNDLE or "bundle" beside the executable. User folders come
 * from XDG_<name>_DIR, then user-dirs.dirs, then a fallback under HOME.
 */
#include "engine2d/platform/AppFolders.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine2d/platform/Report.h"
#include "engine2d/platform/StoreFile.h"

namespace engine2d::AppFolders {

namespace {

    std::string env(const char* name)
    {
        const char* value = std::getenv(name);
        // An unset variable and an empty one read alike.
        return value ? value : "";
    }

    std::string xdgFolder(const char* variable, const char* fallbackUnderHome)
    {
        std::string base = env(variable);
        if (base.empty()) {
            // XDG_DATA_HOME unset and HOME=/home/u gives "/home/u/.local/share/velorin".
            base = env("HOME") + "/" + fallbackUnderHome;
        }
        return base + "/velorin";
    }

    // XDG_MUSIC_DIR="$HOME/Music" in user-dirs.dirs: a quoted path in which
    // "$HOME" may start the text; a path that is neither absolute nor under
    // $HOME does not count. The list is read as a store is (a regular file
    // within its bound, never waited on): whatever else stands there is
    // refused with one line, and the default folder is used.
    std::string folderFromUserDirs(const std::string& key, const std::string& home)
    {
        std::string config = env("XDG_CONFIG_HOME");
        if (config.empty()) {
            config = home + "/.config";
        }
        const std::string path = config + "/user-dirs.dirs";
        std::vector<unsigned char> bytes;
        StoreFile::Read read = StoreFile::read(path, bytes, kMaxUserDirsBytes);
        if (read == StoreFile::Read::TooLarge || read == StoreFile::Read::Failed) {
            std::string why = read == StoreFile::Read::TooLarge
                ? "is larger than " + std::to_string(kMaxUserDirsBytes) + " bytes"
                : "is not a readable file";
            report("the folder list %s %s; it is not read", path.c_str(), why.c_str());
        }
        std::istringstream lines(std::string(bytes.begin(), bytes.end()));
        std::string line;
        while (std::getline(lines, line)) {
            // The key carries its "=", so XDG_MUSIC_DIR= cannot match a longer name. The first
            // matching line decides, even when its value is then refused.
            if (line.compare(0, key.size(), key) != 0) {
                continue;
            }
            std::string value = line.substr(key.size());
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            if (value.compare(0, 5, "$HOME") == 0) {
                value = home + value.substr(5);
            }
            // A relative value is refused, and the caller falls back.
            return !value.empty() && value[0] == '/' ? value : "";
        }
        return "";
    }

    std::string writable(const std::string& path)
    {
        makePath(path);
        return path;
    }

    std::string executableFolder()
    {
        std::error_code error;
        // If /proc/self/exe cannot be read, "." stands in, so the bundle becomes "./bundle"
        // relative to the working directory.
        auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::string(".") : exe.parent_path().string();
    }

} // namespace

void resolveHome()
{
    std::string home = env("VELORIN_HOME");
    // An unset or already absolute VELORIN_HOME is left as it is.
    if (home.empty() || home[0] == '/') {
        return;
    }
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(home, error);
    if (!error) {
        // A relative home is fixed against the working directory at this moment. Normalising drops
        // "." and "..": "save/../home" in /work becomes "/work/home".
        setenv("VELORIN_HOME", absolute.lexically_normal().string().c_str(), 1);
    }
}

std::string bundle()
{
    std::string fromEnv = env("VELORIN_BUNDLE");
    return fromEnv.empty() ? executableFolder() + "/bundle" : fromEnv;
}

const char* bundleProblem()
{
    std::error_code error;
    std::string folder = bundle();
    // The error code keeps the checks from throwing; a folder that cannot be checked reads as
    // absent.
    if (!std::filesystem::is_directory(folder, error)) {
        return "no such folder";
    }
    if (!std::filesystem::exists(folder + "/" + kBundleMarker, error)) {
        return "not a resource bundle (it holds no .velorin-bundle marker)";
    }
    return nullptr;
}

std::string documents()
{
    std::string home = env("VELORIN_HOME");
    return writable(
        home.empty() ? xdgFolder("XDG_DATA_HOME", ".local/share") + "/Documents" : home + "/Documents");
}

std::string library()
{
    std::string home = env("VELORIN_HOME");
    return writable(
        home.empty() ? xdgFolder("XDG_DATA_HOME", ".local/share") + "/Library" : home + "/Library");
}

std::string caches()
{
    std::string home = env("VELORIN_HOME");
    // Unlike Documents and Library, the XDG cache folder gets no "Caches" subfolder:
    // "$HOME/.cache/velorin" against "$VELORIN_HOME/Caches".
    return writable(home.empty() ? xdgFolder("XDG_CACHE_HOME", ".cache") : home + "/Caches");
}

bool makePath(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // True for a folder that already existed as well as for one just made.
    return std::filesystem::is_directory(path, error);
}

std::string userFolder(const std::string& name, const std::string& fallback)
{
    // For "PICTURES" this reads XDG_PICTURES_DIR, taken as written, without the absolute-path
    // check that user-dirs.dirs values get.
    std::string folder = env(("XDG_" + name + "_DIR").c_str());
    if (!folder.empty()) {
        return folder;
    }
    const std::string home = env("HOME");
    folder = folderFromUserDirs("XDG_" + name + "_DIR=", home);
    if (!folder.empty()) {
        return folder;
    }
    // With HOME unset there is no fallback and the result is empty.
    return home.empty() ? "" : home + "/" + fallback;
}

} // namespace engine2d::AppFolders
