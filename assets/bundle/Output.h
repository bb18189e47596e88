// The bundle folder being written: every file goes through here, so the
// generator knows what it made (for the contact sheets and the tests) and
// stops at the first file it cannot write.
#pragma once

#include "assets/bundle/Art.h"

#include <cstdint>
#include <functional>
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
    // For files another library writes itself: the writer is given the
    // file's path and says whether it wrote it.
    void writeWith(const std::string& name, const std::function<bool(const std::string& path)>& writer);

    // Records a resource that could not be made; the first problem is kept.
    void fail(const std::string& problem)
    {
        if (m_problem.empty()) {
            m_problem = problem;
        }
    }

    // The pictures of a sprite sheet, kept for its contact sheet.
    struct Sheet {
        std::string stem;
        std::vector<Picture> pictures;
    };
    void keepSheet(const std::string& stem, const std::vector<Picture>& pictures)
    {
        m_sheets.push_back({ stem, pictures });
    }
    const std::vector<Sheet>& sheets() const { return m_sheets; }
    // The pictures written as files of their own, for one contact sheet.
    void keepImage(const Picture& picture) { m_images.push_back(picture); }
    const std::vector<Picture>& images() const { return m_images; }

    bool ok() const { return m_problem.empty(); }
    const std::string& problem() const { return m_problem; }
    const std::set<std::string>& names() const { return m_names; }
    bool has(const std::string& name) const { return m_names.count(name) != 0; }

private:
    std::string m_folder;
    std::string m_problem;
    std::set<std::string> m_names;
    std::vector<Sheet> m_sheets;
    std::vector<Picture> m_images;
};

} // namespace assets
