/*
 * Collects every file of the bundle in one folder. It records each name before writing, refuses a
 * name given twice, and keeps only the first problem, after which later writes are skipped.
 */
#include "assets/bundle/Output.h"

#include "assets/writers/ByteWriter.h"

#include <filesystem>
#include <system_error>

namespace assets {

void Output::write(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    writeWith(name, [&bytes](const std::string& path) { return writeBytes(path, bytes); });
}

void Output::writeWith(const std::string& name, const std::function<bool(const std::string& path)>& writer)
{
    // Once a problem is kept, every later write does nothing, so the reported problem stays the
    // first one.
    if (!m_problem.empty()) {
        return;
    }
    // The name counts as used even if the write below fails.
    if (!m_names.insert(name).second) {
        m_problem = "two resources named \"" + name + "\"";
        return;
    }
    // Resource folders inside the bundle are made as their files come.
    const std::filesystem::path path = std::filesystem::path(m_folder) / name;
    std::error_code error;
    // The error code is not checked; only the writer's result decides whether this write failed.
    std::filesystem::create_directories(path.parent_path(), error);
    if (!writer(path.string())) {
        m_problem = "cannot write \"" + path.string() + "\"";
    }
}

void Output::write(const std::string& name, const std::string& text)
{
    write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace assets
