// The trace's line writer: printf's digits, and a reused line that keeps the
// texts of unchanged numbers but never a stale one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "shell/HeadlessJsonLine.h"

namespace {

// Builds the expected text with printf itself. The callers pass 9 significant digits for a float
// and 17 for a double, enough to read the same value back; a float widens to double exactly on the
// way in.
std::string g(double v, int precision) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    return buf;
}

}  // namespace

TEST(HeadlessJsonLine, NumbersAsPrintfWritesThemAndNullForWhatJsonCannotHold) {
    HeadlessJsonLine line;
    // The calls chain because add returns the line. Negative zero keeps its sign, NaN and infinity
    // become null, and the quote and newline in the text are escaped.
    line.add("f", 0.1f).add("d", 0.1).add("z", -0.0f).add("i", std::int64_t{-7}).add("b", true)
        .add("n", std::numeric_limits<float>::quiet_NaN()).add("inf", std::numeric_limits<double>::infinity())
        .add("s", "a\"b\n");
    EXPECT_EQ(line.str(), "{\"f\":" + g(0.1f, 9) + ",\"d\":" + g(0.1, 17) +
                              ",\"z\":-0,\"i\":-7,\"b\":true,\"n\":null,\"inf\":null,\"s\":\"a\\\"b\\n\"}\n");
    // str() already includes the closing brace and newline; the copy is taken first so that
    // finish() can be shown to give the same text.
    const std::string whole = line.str();
    EXPECT_EQ(line.finish(), whole);
}

TEST(HeadlessJsonLine, AReusedLineRewritesEveryFieldWhoseNumberChanged) {
    HeadlessJsonLine line;
    // Two numbers and the full line they must give after the line has been cleared and filled
    // again.
    struct Step {
        float f;
        double d;
        const char* text;
    };
    const Step steps[] = {
        {1.5f, 2.25, "{\"f\":1.5,\"d\":2.25}\n"},
        {1.5f, 2.25, "{\"f\":1.5,\"d\":2.25}\n"},        // both kept
        {1.5f, 0.1, "{\"f\":1.5,\"d\":0.10000000000000001}\n"},
        {-0.0f, 0.1, "{\"f\":-0,\"d\":0.10000000000000001}\n"},  // -0 and 0 differ
        {0.0f, 0.1, "{\"f\":0,\"d\":0.10000000000000001}\n"},
    };
    // One line object serves all the steps, so texts kept from the step before are really at
    // stake. Zero and negative zero compare equal with ==, so detecting a change by plain
    // comparison would leave "-0" standing in the last step.
    for (const Step& s : steps) {
        line.clear();
        line.add("f", s.f).add("d", s.d);
        EXPECT_EQ(line.finish(), s.text);
    }
    // The same position now holding a float whose bits equal the double's there.
    float tenth = 0.1f;
    // Widening the float's 32 bits to 64 with zeros above gives a tiny double, about 5.1e-315 for
    // 0.1f. A line that compared stored bits without their type would take the later float for
    // unchanged and repeat the double's text. memcpy copies the bits without breaking the aliasing
    // rules.
    std::uint32_t bits;
    std::memcpy(&bits, &tenth, sizeof bits);
    double sameBits;
    const std::uint64_t wide = bits;
    std::memcpy(&sameBits, &wide, sizeof sameBits);
    line.clear();
    line.add("x", sameBits);
    EXPECT_EQ(line.finish(), "{\"x\":" + g(sameBits, 17) + "}\n");
    line.clear();
    line.add("x", tenth);
    EXPECT_EQ(line.finish(), "{\"x\":" + g(tenth, 9) + "}\n");
    line.clear();
    // A cleared line with nothing added must not show the field kept from before.
    EXPECT_EQ(line.finish(), "{}\n");
}
