// The records the analytics library left in its log files, decoded apart
// from the library's own code: each file is a JSON object whose members,
// named "<time>_<sequence>", hold a record's Base64 text with adjacent
// characters swapped (all but the last three or four).
#pragma once

#include <string>
#include <vector>

namespace velorin_test {

// The record texts of the ".apl" files in the folder (and below it) whose
// names begin with the prefix ("Log" user log, "AGD_Log" session log), in
// the order they were added. A file or record that does not decode fails
// the calling test.
std::vector<std::string> corvaneLogRecords(const std::string& folder, const std::string& prefix);

// The swap undone: characters 2k and 2k+1 exchanged while 2k + 4 is below
// the length.
std::string unswapAdjacent(std::string text);

} // namespace velorin_test
