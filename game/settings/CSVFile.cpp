/*
 * Reads a table's text into memory on open and then gives out one record at a time. open fills
 * m_text and splits the header; each nextRecord splits the next carriage-return-delimited stretch
 * into m_record, which getValue reads. m_position carries the place between calls.
 */
#include "game/settings/CSVFile.h"

bool CSVFile::open(const std::string& path)
{
    m_stream.open(path, std::ios::binary);
    if (!m_stream) {
        return false;
    }
    m_open = 1;
    m_position = 0;
    m_text.clear();
    char c = 0;
    // Stops at kMaxText bytes, at the end of the file or at the first line feed, which is not
    // kept.
    while (m_text.size() < kMaxText && m_stream.get(c) && c != '\n') {
        m_text += c;
    }
    readRecord(m_header);
    return true;
}

bool CSVFile::nextRecord()
{
    if (!m_open) {
        return false;
    }
    readRecord(m_record);
    return !m_record.empty();
}

bool CSVFile::getValue(int index, std::string& value) const
{
    value.clear();
    if (!m_open || index < 0 || static_cast<size_t>(index) >= m_record.size()) {
        return false;
    }
    const std::string& field = m_record[index];
    const char* blanks = " \t\r\n\v\f";
    size_t start = field.find_first_not_of(blanks);
    if (start != std::string::npos) {
        // When no blank follows the word, the npos length makes substr take the rest of the field.
        value = field.substr(start, field.find_first_of(blanks, start) - start);
    }
    return true;
}

void CSVFile::readRecord(std::vector<std::string>& fields)
{
    fields.clear();
    if (m_position < 0) {
        return;
    }
    // E.g. text "a,b\rc,d": the header is "a,b" and the position becomes 4; the next record is
    // "c,d", finds no carriage return and sets the position to -1, so later calls yield no fields.
    size_t end = m_text.find('\r', static_cast<size_t>(m_position));
    int count = m_parser.parseLine(
        m_text.substr(m_position, end == std::string::npos ? std::string::npos : end - m_position));
    for (int i = 0; i < count; ++i) {
        fields.push_back(m_parser.getField(i));
    }
    m_position = end == std::string::npos ? -1 : static_cast<long>(end + 1);
}
