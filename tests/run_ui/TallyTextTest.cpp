// Number texts of the tallies.
#include <gtest/gtest.h>

#include <string>

#include "run_ui/TallyText.h"

// Rounding works on the shortest decimal that reads back as the same number, not on the exact
// binary value. That is why 2.675 gives "2.68" in both precisions.
TEST(TallyText, FixedRoundsTheShortestDecimalHalfAwayFromZero) {
    struct Case {
        double value;
        bool single;
        int decimals;
        const char* text;
    };
    // Besides halves, the table covers a result that rounds to zero, which loses its minus sign
    // (-0.4 gives "0"), and a carry into a new digit (9.999 gives "10.00").
    const Case cases[] = {
        {1235.2, true, 0, "1235"},   {1234.5, true, 0, "1235"},  {2.5, true, 0, "3"},
        {0.4, true, 0, "0"},         {-0.4, true, 0, "0"},       {-1.5, true, 0, "-2"},
        {2.675, true, 2, "2.68"},    // the float just below 2.675 reads as 2.675
        {2.675, false, 2, "2.68"},   // so does the double
        {3.456, false, 2, "3.46"},   {0.0, false, 2, "0.00"},    {0.005, false, 2, "0.01"},
        {0.004, false, 2, "0.00"},   {0.0004, false, 2, "0.00"}, {9.999, false, 2, "10.00"},
        {12.5, true, 2, "12.50"},    {123456.0, false, 2, "123456.00"}, {1e-7, false, 2, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " F" + std::to_string(c.decimals));
        // The cast picks the float overload.
        EXPECT_EQ(c.single ? TallyText::Fixed(static_cast<float>(c.value), c.decimals) : TallyText::Fixed(c.value, c.decimals),
                  c.text);
    }
}

TEST(TallyText, PlainAndRounding) {
    EXPECT_EQ(TallyText::Plain(7.0f), "7");
    EXPECT_EQ(TallyText::Plain(0.0f), "0");
    EXPECT_EQ(TallyText::Plain(1.5f), "1.5");
    EXPECT_EQ(TallyText::Plain(0.1f), "0.1");
    // The nearest float is 123456792, but its shortest digits are 12345679, padded with a zero.
    EXPECT_EQ(TallyText::Plain(123456789.0f), "123456790");

    // Halves go to the even neighbour.
    EXPECT_EQ(TallyText::RoundToInt(2.5f), 2);
    EXPECT_EQ(TallyText::RoundToInt(3.5f), 4);
    EXPECT_EQ(TallyText::RoundToInt(577.4f), 577);
    // Values beyond the int range stop at its maximum.
    EXPECT_EQ(TallyText::RoundToInt(3e9f), 2147483647);
}
