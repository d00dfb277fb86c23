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

namespace {

// The value with every packed list made a list value again.
JsonValue unpacked(const JsonValue& value)
{
    if (value.is_binary()) {
        const JsonList list(value);
        JsonValue items = JsonValue::array();
        for (std::size_t i = 0; i < list.size(); ++i)
            items.push_back(list.item(i));
        return items;
    }
    JsonValue copy = value;
    for (auto item = copy.begin(); item != copy.end(); ++item)
        if (item->is_structured() || item->is_binary())
            *item = unpacked(*item);
    return copy;
}

int packedCount(const JsonValue& value)
{
    if (value.is_binary())
        return 1;
    int count = 0;
    if (value.is_structured())
        for (const JsonValue& item : value)
            count += packedCount(item);
    return count;
}

} // namespace

// Lists at the places of the packings are packed while every item fits; a
// list with any other item, wherever it comes, is the plain list. Either
// way the value reads as the plain parse's: packed numbers come back as
// numbers of equal value (a whole number read as a double where the list
// holds any numbers).
TEST(JsonText, PackedListsReadAsThePlainValue)
{
    const std::vector<JsonText::Packing> packings = {
        {"/a", true, 0.0, 0, 0},
        {"/b/*/c", false, 10.0, 2, 2},
        {"/e", true, 0.0, 3, 4},
    };
    const struct {
        const char* text;
        int packed;
    } cases[] = {
        {R"({"a": [1, 2, 3], "z": [1, 2]})", 1},
        {R"({"a": []})", 1},
        {R"({"a": [0, 2147483647]})", 1},
        {R"({"a": [1, -2, 3]})", 0},
        {R"({"a": [1, 2.5]})", 0},
        {R"({"a": [1, 2.0]})", 0},
        {R"({"a": [1, "x"]})", 0},
        {R"({"a": [1, [2]]})", 0},
        {R"({"a": [1, {"a": [1]}]})", 0},
        {R"({"a": [null]})", 0},
        {R"({"a": [1, 2147483648]})", 0},
        {R"({"a": [1, 18446744073709551615]})", 0},
        {R"({"a": 5})", 0},
        {R"({"a": [1], "a": [1, -2]})", 0},
        {R"({"a": [1, -2], "a": [1]})", 1},
        {R"({"b": [{"c": [[1, 2], [-3.5, 4e0], [10, -10.0]]}, {"c": []}]})", 2},
        {R"({"b": [{"c": [[1, 2], [3]]}]})", 0},
        {R"({"b": [{"c": [[1, 2], [3, 4, 5]]}]})", 0},
        {R"({"b": [{"c": [[1, 2], 3]}]})", 0},
        {R"({"b": [{"c": [[1, 2], [3, [4]]]}]})", 0},
        {R"({"b": [{"c": [[1, 2], [3, 10.5]]}]})", 0},
        {R"({"b": [{"c": [[1, 2], [3, true]]}]})", 0},
        {R"({"b": [{"c": [[1, 2], [3, 4]], "d": [[1, 2]]}]})", 1},
        {R"({"b": {"x": {"c": [[1, 2]]}}})", 0},
        {R"({"x": {"a": [1]}})", 0},
        {R"([{"a": [1]}])", 0},
        {R"({"e": [[0, 1, 2], [0, 1, 2, 3]]})", 1},
        {R"({"e": [[0, 1, 2], [0, 1]]})", 0},
        {R"({"e": [[0, 1, 2], [0, 1, 2, 3, 4]]})", 0},
        {R"({"e": [[0, 1, 2], [0, 1, -1]]})", 0},
        {R"({"e": [[0, 1, 2], []], "a": [7]})", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonText::Parsed plain = JsonText::parse(c.text);
        const JsonText::Parsed packed = JsonText::parse(c.text, packings);
        ASSERT_TRUE(plain.status && packed.status) << plain.message << packed.message;
        EXPECT_EQ(packedCount(packed.value), c.packed);
        EXPECT_EQ(unpacked(packed.value), plain.value);
    }
}

// A packed list reads item by item as the plain list: whole numbers as
// unsigned, rows with their lengths.
TEST(JsonText, PackedListsReadItemByItem)
{
    const std::vector<JsonText::Packing> packings = {
        {"/a", true, 0.0, 0, 0},
        {"/e", true, 0.0, 3, 4},
        {"/p", false, 1e12, 2, 2},
    };
    const std::string text = R"({"a": [4, 0], "e": [[0, 1, 2], [3, 4, 5, 6]], "p": [[0.5, -7]]})";
    const JsonText::Parsed plain = JsonText::parse(text);
    const JsonText::Parsed packed = JsonText::parse(text, packings);
    ASSERT_EQ(packedCount(packed.value), 3);
    for (const char* key : {"a", "e", "p"}) {
        SCOPED_TRACE(key);
        const JsonList fromPlain(plain.value[key]);
        const JsonList fromPacked(packed.value[key]);
        ASSERT_TRUE(fromPacked.isList());
        ASSERT_EQ(fromPacked.size(), fromPlain.size());
        for (std::size_t i = 0; i < fromPlain.size(); ++i) {
            ASSERT_EQ(fromPacked.rowSize(i), fromPlain.rowSize(i));
            for (std::size_t k = 0; k < fromPlain.rowSize(i); ++k)
                EXPECT_EQ(fromPacked.rowItem(i, k), fromPlain.rowItem(i, k));
            EXPECT_EQ(fromPacked.item(i), fromPlain.item(i));
        }
    }
    EXPECT_TRUE(JsonList(packed.value["a"]).item(0).is_number_unsigned());
    EXPECT_TRUE(JsonList(packed.value["e"]).rowItem(1, 3).is_number_unsigned());
    EXPECT_EQ(JsonList(packed.value["p"]).rowItem(0, 1).get<double>(), -7.0);
    EXPECT_EQ(JsonList(packed.value["a"]).rowSize(0), 0u);
    EXPECT_FALSE(JsonList(JsonValue(4)).isList());
    EXPECT_FALSE(JsonList(JsonValue::object()).isList());
}
