#ifndef BLOCKREADER_H
#define BLOCKREADER_H

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// A regular file read once from start to end, a block at a time, so that a
// reader of a large file never holds all of it. Failures (the file grew past
// the limit, a read error) end the bytes early and are kept as a reason fit
// to show to the user.
class BlockReader {
  public:
    static constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 20;

    struct Opened {
        bool status = false;
        std::unique_ptr<BlockReader> reader;
        std::string message;
    };

    // Opens a regular file only: refuses a folder, a device, a FIFO and a
    // file larger than maxBytes before reading it.
    static Opened open(const std::string& path, std::uintmax_t maxBytes);

    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;
    ~BlockReader();

    // The bytes in order, as an input iterator; end() is where they end.
    class Iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char*;
        using reference = const char&;

        Iterator() = default;
        Iterator(BlockReader* source, const char* at) : source(source), at(at) {}

        reference operator*() const { return *at; }
        Iterator& operator++()
        {
            if (++at == source->blockEnd)
                at = source->nextBlock();
            return *this;
        }
        bool operator==(const Iterator& other) const { return at == other.at; }
        bool operator!=(const Iterator& other) const { return at != other.at; }

      private:
        BlockReader* source = nullptr;
        const char* at = nullptr;
    };

    // Only once: the bytes from the file's start.
    Iterator begin();
    Iterator end() { return {this, nullptr}; }

    // The first byte after a UTF-8 byte-order mark and JSON white space, or
    // -1 when there is none; looking does not use up any byte.
    int firstByteOfJson();

    bool failed() const { return !reason.empty(); }
    const std::string& failure() const { return reason; }

  private:
    BlockReader(int fd, std::string path, std::uintmax_t maxBytes);

    // Appends the next block to the bytes at hand; false at the end.
    bool readMore();
    // Drops the bytes at hand for the next block: its start, or null at the end.
    const char* nextBlock();

    int fd;
    std::string path;
    std::uintmax_t maxBytes;
    std::uintmax_t total = 0;
    std::vector<char> bytes;
    const char* blockEnd = nullptr;
    std::string reason;
};

#endif
