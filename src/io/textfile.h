#ifndef TEXTFILE_H
#define TEXTFILE_H

#include "io/textoutput.h"

#include <cstdint>
#include <functional>
#include <string>

// Whole-file reading and writing for the model and mesh files. Failures come
// back as a reason fit to show to the user.
class TextFile {
  public:
    struct ReadResult {
        bool status = false;
        std::string text;
        std::string message;
    };

    struct WriteResult {
        bool status = false;
        std::string message;
    };

    // Reads a regular file only: refuses a folder, a device, a FIFO and a file
    // larger than maxBytes before reading it.
    static ReadResult read(const std::string& path, std::uintmax_t maxBytes);

    // Writes a temporary file in the target's folder and renames it over the
    // target, so that a failure leaves the target as it was, never truncated.
    // Where the path is a symbolic link, the target is the file it leads to
    // (made anew when the link dangles), and the link stays.
    static WriteResult writeAtomically(const std::string& path, const std::string& text);
    // The same for a text that `make` writes into the output block by block,
    // so that the whole text is never in memory.
    static WriteResult writeAtomically(const std::string& path,
                                       const std::function<void(TextOutput&)>& make);
};

#endif
