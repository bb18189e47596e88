// Records the engine's assertion reports for one test instead of printing
// them, and puts the previous message-box hook back afterwards.
#pragma once

#include <string>
#include <vector>

namespace velorin_test {

class AssertRecorder {
public:
    AssertRecorder();
    ~AssertRecorder();
    AssertRecorder(const AssertRecorder&) = delete;
    AssertRecorder& operator=(const AssertRecorder&) = delete;

    // The function name of every report so far, in order.
    std::vector<std::string> functions() const;
    bool empty() const;
    void clear();
};

} // namespace velorin_test
