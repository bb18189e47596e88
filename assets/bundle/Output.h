// The bundle folder being written: every file goes through here, so the
// generator knows what it made (for the contact sheets and the tests) and
// stops at the first file it cannot write.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace assets {

class Output {
public:
    explicit Output(std::string folder)
        : m_folder(std::move(folder))
    {
    }

    const std::string& folder() const { return m_folder; }
    // Writes the file under its bundle name; a failure is kept and reported
    // once the run ends. A name written twice is a generator fault.
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes);
    void write(const std::string& name, const std::string& text);

    bool ok() const { return m_problem.empty(); }
    const std::string& problem() const { return m_problem; }
    const std::set<std::string>& names() const { return m_names; }
    bool has(const std::string& name) const { return m_names.count(name) != 0; }

private:
    std::string m_folder;
    std::string m_problem;
    std::set<std::string> m_names;
};

} // namespace assets
