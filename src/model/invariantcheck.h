#ifndef INVARIANTCHECK_H
#define INVARIANTCHECK_H

#include <string>
#include <utility>

// The outcome of an invariant checker: status true when every invariant
// holds; otherwise the first broken one, as the part of the checked thing it
// concerns (a path below it in the model file's form, such as "elements/3"
// or "polygon"; empty for the whole) and what is wrong.
struct InvariantCheck {
    bool status = true;
    std::string part;
    std::string message;

    static InvariantCheck broken(std::string part, std::string message)
    {
        return {false, std::move(part), std::move(message)};
    }

    // The same failure, one level further out: its part below the given one.
    InvariantCheck within(const std::string& outer) const
    {
        if (status)
            return *this;
        return broken(part.empty() ? outer : outer + "/" + part, message);
    }

    // "part: message", or the message alone for the whole.
    std::string describe() const { return part.empty() ? message : part + ": " + message; }
};

#endif
