// Splits one record of a table file into its fields.
//
// Fields are separated by any character of the separator set. A field that
// starts with a double quote runs to the next single double quote (two in a
// row stand for one, and the end of the record also ends it); characters
// after the closing quote up to the next separator are appended to it. A
// record that ends with a separator has a last, empty field.
#pragma once

#include <string>
#include <vector>

class CSVParser {
public:
    explicit CSVParser(std::string separators = ",");

    // Splits the record and returns the number of fields; an empty record
    // has none.
    int parseLine(const std::string& record);
    // The i-th field of the last record, or the empty text when there is none.
    std::string getField(int index) const;
    int fieldCount() const { return m_count; }

private:
    // Read from `at`, store the field, return where the read stopped (at a
    // separator or the end of the record).
    size_t readPlainField(size_t at, std::string& field) const;
    size_t readQuotedField(size_t at, std::string& field) const;

    std::string m_record;
    std::string m_separators;
    std::vector<std::string> m_fields; // reused from one record to the next
    int m_count = 0;
};
