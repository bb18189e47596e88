#include "assets/bundle/Output.h"

#include "assets/writers/ByteWriter.h"

namespace assets {

void Output::write(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    if (!m_problem.empty())
        return;
    if (!m_names.insert(name).second) {
        m_problem = "two resources named \"" + name + "\"";
        return;
    }
    if (!writeBytes(m_folder + "/" + name, bytes))
        m_problem = "cannot write \"" + m_folder + "/" + name + "\"";
}

void Output::write(const std::string& name, const std::string& text)
{
    write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace assets
