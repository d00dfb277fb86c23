#ifndef TEXTFILE_H
#define TEXTFILE_H

#include "io/textoutput.h"

#include <functional>
#include <string>

// Writing the model and mesh files whole or not at all. Failures come
// back as a reason fit to show to the user.
class TextFile {
  public:
    struct WriteResult {
        bool status = false;
        std::string message;
    };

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
