#ifndef TEXTOUTPUT_H
#define TEXTOUTPUT_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Text made piece by piece and handed on in blocks as it grows: a writer
// appends to `text` and calls blockDone after each small piece. Without a
// receiver the whole text stays in `text`.
class TextOutput {
  public:
    static constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 20;

    // The receiver takes a block and tells whether it could.
    using Receiver = std::function<bool(std::string_view)>;

    TextOutput() = default;
    explicit TextOutput(Receiver receiver);

    // Hands the text on once it fills a block.
    void blockDone()
    {
        if (receiver && text.size() >= BLOCK_BYTES)
            handOn();
    }

    // Hands the rest on; false when the receiver refused any block.
    bool finish();

    std::string text;

  private:
    void handOn();

    Receiver receiver;
    bool refused = false;
};

#endif
