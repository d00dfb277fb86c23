/*
 * Buffers text and hands it to the receiver a block at a time; after one refusal nothing more is
 * handed on.
 */
#include "io/textoutput.h"

#include <utility>

TextOutput::TextOutput(Receiver receiver) : receiver(std::move(receiver))
{
    text.reserve(BLOCK_BYTES + BLOCK_BYTES / 4);
}

bool TextOutput::finish()
{
    if (receiver)
        handOn();
    return !refused;
}

void TextOutput::handOn()
{
    if (!refused && !text.empty())
        refused = !receiver(text);
    text.clear();
}
