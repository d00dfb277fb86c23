#ifndef ENTITYNAME_H
#define ENTITYNAME_H

#include <cstddef>
#include <string>

// The rule for the names that the user gives to curves and regions. A name
// goes unchanged into the model file, the MSH file's physical names (quoted)
// and the VTU file's field data (an XML attribute), and a solver looks it up
// there: so it is UTF-8 text of at most MAX_LENGTH characters without control
// characters, double quotes or backslashes, without spaces at either end, and
// not of the form "segment_<k>" or "region_<k>", which the exports give to
// unnamed curves and regions. The empty name stands for no name.
class EntityName {
  public:
    static constexpr std::size_t MAX_LENGTH = 64;

    struct Check {
        bool status = false;
        // The name as the model keeps it: the text without spaces at its ends.
        std::string name;
        // On refusal: why, in a sentence.
        std::string message;
    };

    // Takes the text the user typed: spaces and tabs at its ends are dropped.
    static Check fromText(const std::string& text);
    // Whether the name is one that fromText gives back unchanged.
    static bool isValid(const std::string& name);
};

#endif
