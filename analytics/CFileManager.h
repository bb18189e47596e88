// Paths of the analytics library's folder inside the Caches folder
// (engine2d/platform/AppFolders.h), the creation of its folders and files,
// and the lists of the log and crash files found there.
#pragma once

#include <string>
#include <vector>

class CFileManager {
public:
    static constexpr const char* kDefaultFolder = "CorvaneLog";
    static constexpr const char* kLogExtension = "apl";
    static constexpr const char* kCrashExtension = "csh";

    // Null or empty: kDefaultFolder. A name with ".." or a leading "/" is
    // refused the same way, so the folder stays inside the Caches folder.
    void SetFolder(const char* name);
    const std::string& Folder() const { return m_folder; }

    // The Caches folder, "/", the library's folder and a final "/".
    std::string FolderPath() const;
    // The path of a file (name with extension) in the library's folder.
    std::string FullPath(const std::string& fileName) const;
    // base + sub-folder, created with its parents when missing (one line on
    // the log then); empty when it cannot be created.
    static std::string MakeFolder(const std::string& basePath, const std::string& subFolder);
    // Creates the library's folder when missing, then an empty file of that
    // name in it (an existing file is emptied); true when the file exists.
    bool CreateFile(const std::string& fileName) const;

    // Lists the ".apl" files of the library's folder and its sub-folders by
    // kind: names containing "AGD_Log" are session logs, else "Mass_Log"
    // mass logs, else user logs. Returns their number.
    int ListLogFiles();
    // Lists the full paths of the ".csh" files of a sub-folder of the Caches
    // folder; returns their number.
    int ListCrashFiles(const std::string& subFolder);

    // Paths relative to the library's folder (a file name unless the file
    // lies in a sub-folder), in no particular order.
    const std::vector<std::string>& UserLogFiles() const { return m_userLogs; }
    const std::vector<std::string>& SessionLogFiles() const { return m_sessionLogs; }
    const std::vector<std::string>& MassLogFiles() const { return m_massLogs; }
    // Full paths.
    const std::vector<std::string>& CrashFiles() const { return m_crashFiles; }

private:
    std::string m_folder = kDefaultFolder;
    std::vector<std::string> m_userLogs;
    std::vector<std::string> m_sessionLogs;
    std::vector<std::string> m_massLogs;
    std::vector<std::string> m_crashFiles;
};
