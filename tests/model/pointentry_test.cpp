/*
 * Checks PointEntry::parse and PointEntry::resolve. parse reads typed text into two numbers and a
 * relative flag, or into a false status with a message saying what went wrong. resolve does the
 * same and, for text starting with @, adds the numbers to a previous point. Both tables compare
 * exact values and exact messages, so any change to the wording or to how numbers are read shows
 * up here.
 */
#include "model/pointentry.h"

#include "io/modelfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// A typed point the model file could not read back would make a model that
// saves but does not open.
static_assert(PointEntry::MAX_ABS_COORD == ModelFile::MAX_ABS_COORD);

namespace {

// Gives the reference value, the text read whole by strtod. Each expected number is written as
// text so that it is compared with strtod's own rounding.
double strtodOf(const char* number)
{
    return std::strtod(number, nullptr);
}

} // namespace

// Each number is the double strtod reads from its text: correctly rounded,
// a tie to even (2^39 + 2^-14 lies halfway between 2^39 and the next double),
// and never read through a decimal comma.
TEST(PointEntryTest, ReadsTwoNumbersAsStrtodDoesWhateverSeparatesThem)
{
    const struct {
        const char* text;
        bool relative;
        const char* x;
        const char* y;
    } cases[] = {
        {"3, 4", false, "3", "4"},
        {"  3 ,4  ", false, "3", "4"},
        {"3;4", false, "3", "4"},
        {"3 ; 4", false, "3", "4"},
        {"3 4", false, "3", "4"},
        {"3\t4", false, "3", "4"},
        {"-2.5, +1e-3", false, "-2.5", "1e-3"},
        {"0.1, 0.2", false, "0.1", "0.2"},
        {"1.0018450184501848,-0.30000000000000004", false, "1.0018450184501848",
         "-0.30000000000000004"},
        {"549755813888.00006103515625, 1E3", false, "549755813888", "1000"},
        {"549755813888.00006103515626, 1E3", false, "549755813888.0001220703125", "1000"},
        {".5, 5.", false, "0.5", "5"},
        {"1e12, -1e12", false, "1e12", "-1e12"},
        {"@2, 0", true, "2", "0"},
        {" @ -1.5e2; .5", true, "-150", "0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PointEntry::Parsed parsed = PointEntry::parse(c.text);
        // ASSERT leaves the whole test at the first case that fails, so the later cases do not
        // run; SCOPED_TRACE names the text that failed.
        ASSERT_TRUE(parsed.status) << parsed.message;
        EXPECT_EQ(parsed.relative, c.relative);
        EXPECT_EQ(parsed.x, strtodOf(c.x));
        EXPECT_EQ(parsed.y, strtodOf(c.y));
        EXPECT_TRUE(parsed.message.empty());
    }
}

// Reading stops at the first character a decimal number cannot take. "0x10, 4" is read as 0 and
// fails at "x10", and "3,5, 4" reads 3 and 5 and leaves ", 4" over. A number too large for a
// double ("1e400") and one a double holds but beyond 1e12 ("+2e12") get different messages.
TEST(PointEntryTest, RefusesWhatIsNotExactlyTwoFiniteCoordinatesAndSaysWhy)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "Type a point as x, y or as @dx, dy from the previous point"},
        {"   ", "Type a point as x, y or as @dx, dy from the previous point"},
        {"abc", "Expected a number for x at \"abc\""},
        {"3", "Expected a number for y at the end"},
        {"3, ", "Expected a number for y at the end"},
        {"3,,4", "Expected a number for y at \",4\""},
        {"+-3, 4", "Expected a number for x at \"+-3, 4\""},
        {"- 3, 4", "Expected a number for x at \"- 3, 4\""},
        {"3x, 4", "Expected a comma, a semicolon or a space before y at \"x, 4\""},
        {"0x10, 4", "Expected a comma, a semicolon or a space before y at \"x10, 4\""},
        {"3, 4, 5", "Unexpected \", 5\" after the point"},
        {"3,5, 4", "Unexpected \", 4\" after the point"},
        {"3, 4 mm", "Unexpected \"mm\" after the point"},
        {"@", "Expected a number for dx at the end"},
        {"@1", "Expected a number for dy at the end"},
        {"inf, 0", "\"inf\" is not a finite number"},
        {"0, -nan", "\"-nan\" is not a finite number"},
        {"1e400, 0", "\"1e400\" is out of the range of numbers"},
        {"0, +2e12", "\"+2e12\" is beyond the largest coordinate, 1e12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PointEntry::Parsed parsed = PointEntry::parse(c.text);
        EXPECT_FALSE(parsed.status);
        EXPECT_EQ(parsed.message, c.message);
    }
}

// resolve adds dx, dy to the previous point in double arithmetic: "@0.2, 3" from (0.1, -3.0)
// expects exactly 0.1 + 0.2 and 0. From (1, 0), "@1e12, 0" lands at 1e12 + 1 and is refused,
// though dx alone is within the limit.
TEST(PointEntryTest, RelativePointsStartFromThePreviousPointAndNeedOne)
{
    const Pnt2D previous(0.1, -3.0);
    const struct {
        const char* text;
        std::optional<Pnt2D> previous;
        bool status;
        Pnt2D point;
        const char* message;
    } cases[] = {
        {"3, 4", previous, true, {3.0, 4.0}, ""},
        {"3, 4", std::nullopt, true, {3.0, 4.0}, ""},
        {"@0.2, 3", previous, true, {0.1 + 0.2, 0.0}, ""},
        {"@0, 0", previous, true, previous, ""},
        {"@2, 0",
         std::nullopt,
         false,
         {},
         "A point with @ needs a previous point: type the first point as x, y"},
        {"@1e12, 0",
         Pnt2D(1.0, 0.0),
         false,
         {},
         "The point lands farther than 1e12 from the origin"},
        {"@x", previous, false, {}, "Expected a number for dx at \"x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PointEntry::Resolved resolved = PointEntry::resolve(c.text, c.previous);
        EXPECT_EQ(resolved.status, c.status);
        EXPECT_EQ(resolved.message, c.message);
        // A refused entry's point is not checked, so its {} value carries nothing.
        if (c.status) {
            EXPECT_EQ(resolved.point, c.point);
        }
    }
}
