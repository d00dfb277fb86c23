#include "io/jsontext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string nested(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

std::string nestedObjects(int depth)
{
    std::string text;
    for (int d = 0; d < depth; ++d)
        text += "{\"a\": ";
    text += "0";
    return text + std::string(static_cast<std::size_t>(depth), '}');
}

} // namespace

// Lists and objects nest up to MAX_DEPTH, counted together; a text that nests
// deeper is refused however deep it goes, without a value.
TEST(JsonText, NestingDeeperThanTheLimitIsRefused)
{
    const int limit = JsonText::MAX_DEPTH;
    const struct {
        std::string text;
        bool accepted;
    } cases[] = {
        {nested(limit), true},
        {nestedObjects(limit), true},
        {"[" + nestedObjects(limit - 1) + "]", true},
        {nested(limit + 1), false},
        {nestedObjects(limit + 1), false},
        {"{\"a\": " + nested(limit) + "}", false},
        {nested(1000000), false},
    };
    for (const auto& c : cases) {
        const JsonText::Parsed parsed = JsonText::parse(c.text);
        EXPECT_EQ(parsed.status, c.accepted) << c.text.substr(0, 20) << " " << c.text.size();
        if (!c.accepted) {
            EXPECT_TRUE(parsed.value.is_null());
            EXPECT_EQ(parsed.message, "lists and objects are nested more than 256 deep");
        }
    }
}
