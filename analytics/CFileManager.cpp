/*
 * Turns the library's folder name into paths under the Caches folder, creates that folder and its
 * files, and sorts the files found there into lists. SetFolder accepts only a relative name
 * without "..", so FolderPath stays under Caches. CreateFile makes the folder again on each call
 * before it opens the file. ListLogFiles and ListCrashFiles clear their lists and refill them from
 * a recursive walk, so each call reflects the disk at that moment.
 */
#include "analytics/CFileManager.h"

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Regular files under the folder and its sub-folders with the extension (with
// its "."), by their path relative to the folder. Unreadable entries and
// links are passed over, so nothing outside the folder is ever sent.
std::vector<fs::path> filesWithExtension(const fs::path& folder, const char* extension)
{
    std::vector<fs::path> found;
    std::error_code error;
    // skip_permission_denied and the error_code forms keep an unreadable folder from throwing. The
    // walk stops at the first error and returns what it found so far.
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        std::error_code kindError;
        // is_symlink is asked first because is_regular_file follows links; without it, a link to a
        // regular file outside the folder would pass.
        if (!walk->is_symlink(kindError) && walk->is_regular_file(kindError)
            && walk->path().extension() == extension) {
            // lexically_relative gives "sub/a.apl" for a file in a sub-folder and "a.apl" for a
            // file directly inside the folder.
            found.push_back(walk->path().lexically_relative(folder));
        }
    }
    return found;
}

} // namespace

void CFileManager::SetFolder(const char* name)
{
    std::string folder = name ? name : "";
    // A name like "logs/run" is kept. "/tmp", "a/../b" and even "a..b" start with "/" or contain
    // "..", so they fall back to kDefaultFolder.
    bool inside = !folder.empty() && folder.front() != '/' && folder.find("..") == std::string::npos;
    m_folder = inside ? folder : kDefaultFolder;
}

std::string CFileManager::FolderPath() const { return engine2d::AppFolders::caches() + "/" + m_folder + "/"; }

std::string CFileManager::FullPath(const std::string& fileName) const { return FolderPath() + fileName; }

std::string CFileManager::MakeFolder(const std::string& basePath, const std::string& subFolder)
{
    std::string path = basePath + subFolder;
    if (!engine2d::AppFolders::makePath(path)) {
        engine2d::report("cannot create the analytics folder %s", path.c_str());
        return std::string();
    }
    return path;
}

bool CFileManager::CreateFile(const std::string& fileName) const
{
    if (MakeFolder(engine2d::AppFolders::caches() + "/", m_folder).empty()) {
        return false;
    }
    std::string path = FullPath(fileName);
    FILE* file = engine2d::FileIO::openFile(path, "wb");
    if (!file) {
        engine2d::report("cannot create the analytics log file %s", path.c_str());
        return false;
    }
    return std::fclose(file) == 0;
}

int CFileManager::ListLogFiles()
{
    m_userLogs.clear();
    m_sessionLogs.clear();
    m_massLogs.clear();
    std::vector<fs::path> files = filesWithExtension(FolderPath(), ".apl");
    for (const fs::path& file : files) {
        std::string stem = file.stem().string();
        // The match looks anywhere in the stem, so "Old_AGD_Log_2" is a session log. "AGD_Log" is
        // tested before "Mass_Log", so a stem holding both counts as a session log.
        if (stem.find("AGD_Log") != std::string::npos) {
            m_sessionLogs.push_back(file.string());
        } else if (stem.find("Mass_Log") != std::string::npos) {
            m_massLogs.push_back(file.string());
        } else {
            m_userLogs.push_back(file.string());
        }
    }
    // The count covers all three lists together.
    return static_cast<int>(files.size());
}

int CFileManager::ListCrashFiles(const std::string& subFolder)
{
    m_crashFiles.clear();
    fs::path folder = fs::path(engine2d::AppFolders::caches()) / subFolder;
    for (const fs::path& file : filesWithExtension(folder, ".csh")) {
        // Each relative path is joined back to the folder, so the crash list holds full paths,
        // unlike the log lists.
        m_crashFiles.push_back((folder / file).string());
    }
    return static_cast<int>(m_crashFiles.size());
}
