/*
 * Splits one record into fields at any of its separator characters, reading a field that begins
 * with a double quote as quoted. parseLine keeps the record and reuses the m_fields slots across
 * calls, with m_count telling how many are current; getField reads only those.
 */
#include "game/settings/CSVParser.h"

#include <utility>

CSVParser::CSVParser(std::string separators)
    : m_separators(std::move(separators))
{
}

int CSVParser::parseLine(const std::string& record)
{
    m_record = record;
    m_count = 0;
    if (m_record.empty()) {
        return 0;
    }
    size_t at = 0;
    for (;;) {
        std::string field;
        // A quote counts only as a field's first character; elsewhere it is plain text.
        if (at < m_record.size() && m_record[at] == '"') {
            at = readQuotedField(at + 1, field);
        } else {
            at = readPlainField(at, field);
        }
        // Slots past m_count keep text from earlier records, but getField never returns them.
        if (static_cast<size_t>(m_count) < m_fields.size()) {
            m_fields[m_count] = std::move(field);
        } else {
            m_fields.push_back(std::move(field));
        }
        ++m_count;
        // A trailing separator adds an empty field: for "a," the loop steps past the comma to 2
        // and reads "" there, giving 2 fields.
        if (at >= m_record.size()) {
            return m_count;
        }
        ++at; // past the separator
    }
}

std::string CSVParser::getField(int index) const
{
    return index >= 0 && index < m_count ? m_fields[index] : std::string();
}

size_t CSVParser::readPlainField(size_t at, std::string& field) const
{
    size_t end = m_record.find_first_of(m_separators, at);
    if (end == std::string::npos) {
        end = m_record.size();
    }
    field.assign(m_record, at, end - at);
    return end;
}

size_t CSVParser::readQuotedField(size_t at, std::string& field) const
{
    // A doubled quote stands for one quote; e.g. "x""y"z reads x"y, and the text after the closing
    // quote is appended below, giving x"yz.
    for (; at < m_record.size(); ++at) {
        if (m_record[at] != '"') {
            field += m_record[at];
        } else if (at + 1 < m_record.size() && m_record[at + 1] == '"') {
            field += '"';
            ++at;
        } else {
            ++at;
            break;
        }
    }
    std::string rest;
    // Text after the closing quote, up to the next separator, joins the field as plain text.
    size_t end = readPlainField(at, rest);
    field += rest;
    return end;
}
