/*
 * Checks that DecimalText::fromDouble writes a double as positional decimal text with no exponent
 * and at least one digit after the point, and that the text parses back to the same double.
 */
#include "compgeom/decimaltext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(DecimalTextTest, ShortestPositionalFormWithADigitAfterThePoint)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.0, "1.0"},      {0.5, "0.5"},     {2.25, "2.25"},
        {0.0, "0.0"},      {-3.0, "-3.0"},   {0.1, "0.1"},
        {1e-5, "0.00001"}, {100.0, "100.0"}, {std::sqrt(3.0) / 4.0, "0.4330127018922193"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecimalText::fromDouble(c.value), c.text) << c.value;
    }
}

TEST(DecimalTextTest, ReadsBackAsTheSameDouble)
{
    for (const double value : {1.0 / 3.0, 2.0 / 3.0 * 1e-7, 123456.789, 1e20}) {
        // EXPECT_EQ needs std::stod to return exactly the input, so the text must carry enough
        // digits to round-trip.
        EXPECT_EQ(std::stod(DecimalText::fromDouble(value)), value);
    }
}
