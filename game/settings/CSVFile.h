// Reads one table file: a text whose records are separated by carriage
// returns, the first record being the header.
//
// Only the text up to the first line feed, and at most 4095 bytes of it, is
// read; a file with line-feed endings therefore yields its header alone. The
// table ends at the end of the text, at a trailing carriage return or at the
// first empty record.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "game/settings/CSVParser.h"

class CSVFile {
public:
    static constexpr size_t kMaxText = 4095;

    CSVFile() = default;

    // False when the file cannot be opened for reading; else reads its text
    // and splits the header.
    bool open(const std::string& path);
    // Splits the next record; true when it has at least one field.
    bool nextRecord();
    // The first blank-delimited word of the current record's i-th field
    // (empty when the field has no word). False, with an empty text, when the
    // file is not open or the record has no i-th field.
    bool getValue(int index, std::string& value) const;

    const std::vector<std::string>& header() const { return m_header; }

private:
    // Splits the record at the position into the fields and moves past it.
    void readRecord(std::vector<std::string>& fields);

    int m_open = 0;
    long m_position = -1; // of the next record; -1 when none is left
    std::string m_text;
    std::ifstream m_stream;
    CSVParser m_parser;
    std::vector<std::string> m_header;
    std::vector<std::string> m_record;
};
