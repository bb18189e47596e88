#include "engine2d/platform/AppFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace engine2d::AppFolders {

namespace {

    std::string env(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? value : "";
    }

    std::string xdgFolder(const char* variable, const char* fallbackUnderHome)
    {
        std::string base = env(variable);
        if (base.empty()) {
            base = env("HOME") + "/" + fallbackUnderHome;
        }
        return base + "/velorin";
    }

    std::string writable(const std::string& path)
    {
        makePath(path);
        return path;
    }

    std::string executableFolder()
    {
        std::error_code error;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::string(".") : exe.parent_path().string();
    }

} // namespace

std::string bundle()
{
    std::string fromEnv = env("VELORIN_BUNDLE");
    return fromEnv.empty() ? executableFolder() + "/bundle" : fromEnv;
}

const char* bundleProblem()
{
    std::error_code error;
    std::string folder = bundle();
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
    return writable(home.empty() ? xdgFolder("XDG_CACHE_HOME", ".cache") : home + "/Caches");
}

bool makePath(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

} // namespace engine2d::AppFolders
