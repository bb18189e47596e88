// A hand-made bitmap font for label tests: a 64 x 64 white page and a .fnt
// description with exact metrics, written into a temporary bundle.
//
//   'A' 8 x 10, advance 8      'B' 8 x 10, advance 8      ' ' advance 4
//   '1' to '5' 6 x 10, advance 6                          'W' 64 x 10, advance 64
//
// Line height 10; every glyph's top is the line's top.
#pragma once

#include "tests/support/AssertCounter.h"
#include "tests/support/EngineGLTest.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

#include <string>

namespace velorin_test {

class FontFixture : public EngineGLTest {
protected:
    explicit FontFixture(int width = 64, int height = 64)
        : EngineGLTest(width, height)
    {
    }

    void SetUp() override;
    void TearDown() override;

    // The description text; lines end in lineEnd.
    static std::string fontDescription(const std::string& lineEnd = "\n", int lineHeight = 10);
    // A white page image of size x size pixels at the bundle path.
    void writePage(const std::string& name, int size = 64);

    TempHome home;
    TempBundle bundle;
    AssertCounter asserts;
};

} // namespace velorin_test
