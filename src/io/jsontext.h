#ifndef JSONTEXT_H
#define JSONTEXT_H

#include <nlohmann/json.hpp>

#include <string>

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

    // Far above any file of the program (a model file nests about 6 deep).
    static constexpr int MAX_DEPTH = 256;

    // Refuses text whose lists and objects nest deeper than MAX_DEPTH.
    static Parsed parse(const std::string& text);

    // The text of the value, ending with a line break.
    static std::string toText(const JsonValue& value);
};

#endif
