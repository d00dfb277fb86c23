#ifndef JSONTEXT_H
#define JSONTEXT_H

#include "io/blockreader.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A JSON value whose objects keep their keys in the order they were written.
using JsonValue = nlohmann::ordered_json;

// Reading and writing JSON text without exceptions. The writer is the one
// layout of every file the program writes: two-space indentation, one object
// member per line, an array of plain values (numbers, texts, flags) on one
// line, and floating-point numbers in the shortest round-trip decimal form.
class JsonText {
  public:
    struct Parsed {
        bool status = false;
        JsonValue value;
        // On failure: what is wrong and where (line and column).
        std::string message;
    };

    // A list that parsing keeps packed, as plain numbers in one block, instead
    // of as a list value of about a hundred bytes a number: where it is (member
    // names, and "*" for any item of a list, as "/segments/*/polyline") and
    // what it holds. A list that turns out to hold anything else stays a list
    // value, with the same items; read either form through JsonList.
    struct Packing {
        std::string path;
        // Whole numbers from 0 to MAX_WHOLE, or else numbers within ±maxAbs.
        bool whole = true;
        double maxAbs = 0.0;
        // 0 and 0: the items are numbers; else rows of rowMin to rowMax numbers.
        std::size_t rowMin = 0;
        std::size_t rowMax = 0;
    };

    static constexpr std::int64_t MAX_WHOLE = INT32_MAX;
    static constexpr std::size_t MAX_ROW = 15;

    // Far above any file of the program (a model file nests about 6 deep).
    static constexpr int MAX_DEPTH = 256;

    // Refuses text whose lists and objects nest deeper than MAX_DEPTH.
    static Parsed parse(const std::string& text);
    static Parsed parse(const std::string& text, const std::vector<Packing>& packings);
    // The same for the bytes of a file, read block by block; a failure of
    // the reader is its own (BlockReader::failed).
    static Parsed parse(BlockReader& input, const std::vector<Packing>& packings);

    // The text of the value, ending with a line break. The value holds no
    // packed list.
    static std::string toText(const JsonValue& value);
};

// A list in a parsed value, read the same way whether parsing packed it or
// left it a list value: its items, and the numbers of items that are lists.
// The value must outlive it.
class JsonList {
  public:
    explicit JsonList(const JsonValue& value);

    // Whether the value is a list, packed or not.
    bool isList() const { return packedBytes != nullptr || value.is_array(); }
    std::size_t size() const;
    // Item i, as a value of its own; a packed number comes back as the
    // parser read it (a whole number unsigned, any other as a double).
    JsonValue item(std::size_t i) const;
    // The number of items of item i when it is a list, 0 when it is not.
    std::size_t rowSize(std::size_t i) const;
    // Item k of item i, which is a list of more than k items.
    JsonValue rowItem(std::size_t i, std::size_t k) const;

    // The packed form read directly, for readers of large lists: whether the
    // list is packed and its numbers whole, the row width (0 for a list of
    // numbers), and the number in a slot (item i, or row i's item k in slot
    // i * width + k), a row's filler being -1 or NaN.
    bool isPacked() const { return packedBytes != nullptr; }
    bool isWhole() const { return whole; }
    std::size_t rowWidth() const { return width; }
    std::int32_t wholeAt(std::size_t slot) const
    {
        std::int32_t n = 0;
        std::memcpy(&n, packedBytes->data() + slot * sizeof n, sizeof n);
        return n;
    }
    double realAt(std::size_t slot) const
    {
        double x = 0.0;
        std::memcpy(&x, packedBytes->data() + slot * sizeof x, sizeof x);
        return x;
    }

  private:
    JsonValue packedNumber(std::size_t slot) const;

    const JsonValue& value;
    // A packed list: its bytes, whether its numbers are whole, its row width
    // (0: a list of numbers) and its item count.
    const std::vector<std::uint8_t>* packedBytes = nullptr;
    bool whole = false;
    std::size_t width = 0;
    std::size_t count = 0;
};

#endif
