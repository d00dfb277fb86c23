#ifndef DXFGROUPS_H
#define DXFGROUPS_H

#include <string>
#include <vector>

// One group of an ASCII DXF file: a group code line and its value line.
struct DxfGroup {
    int code = 0;
    std::string value;
    // The line number of the code line, counted from 1.
    int line = 0;
};

// The group stream of an ASCII DXF text, read strictly: every code line is an
// integer, every code has its value line, and numbers are whole numbers with
// nothing after them. The stream ends at the "0 / EOF" group, which must be
// there: a text that stops before it is taken as a cut-off file.
class DxfGroups {
  public:
    struct Reading {
        bool status = false;
        std::vector<DxfGroup> groups;
        // On refusal: what is wrong and on which line.
        std::string message;
    };

    struct Real {
        bool status = false;
        double value = 0.0;
        std::string message;
    };

    struct Integer {
        bool status = false;
        long value = 0;
        std::string message;
    };

    static Reading fromText(const std::string& text);

    // The value as a finite floating-point number, or why it is none.
    static Real real(const DxfGroup& group);
    // The value as an integer, or why it is none.
    static Integer integer(const DxfGroup& group);
};

#endif
