/*
 * Opens a file with checks and reads it in 1 MiB blocks into one buffer. The iterator walks that
 * buffer and, at its end, asks nextBlock for more, which drops the bytes already passed.
 * firstByteOfJson instead appends blocks, so begin called afterwards still starts at the file's
 * first byte.
 */
#include "io/blockreader.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

BlockReader::Opened BlockReader::open(const std::string& path, std::uintmax_t maxBytes)
{
    // Opened without waiting, so that a FIFO without a writer is refused
    // rather than waited on; only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {false, nullptr, path + ": " + std::strerror(errno) + "."};
    // The reader owns fd before the later checks, so its destructor closes the file on each
    // refusal.
    std::unique_ptr<BlockReader> reader(new BlockReader(fd, path, maxBytes));
    struct stat info {};
    if (fstat(fd, &info) != 0)
        return {false, nullptr, path + ": " + std::strerror(errno) + "."};
    if (S_ISDIR(info.st_mode))
        return {false, nullptr, path + " is a folder, not a file."};
    if (!S_ISREG(info.st_mode))
        return {false, nullptr, path + " is not a regular file."};
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > maxBytes)
        return {false, nullptr, path + " is too large (" + std::to_string(size) + " bytes)."};
    return {true, std::move(reader), ""};
}

BlockReader::BlockReader(int fd, std::string path, std::uintmax_t maxBytes)
    : fd(fd), path(std::move(path)), maxBytes(maxBytes)
{
}

BlockReader::~BlockReader()
{
    ::close(fd);
}

bool BlockReader::readMore()
{
    if (failed())
        return false;
    const std::size_t had = bytes.size();
    // The buffer grows by a block for read, then shrinks to what arrived.
    bytes.resize(had + BLOCK_BYTES);
    ssize_t n = 0;
    do
        n = ::read(fd, bytes.data() + had, BLOCK_BYTES);
    while (n < 0 && errno == EINTR);
    // On an error got stays 0 and the reason ends iteration.
    if (n < 0)
        reason = path + ": " + std::strerror(errno) + ".";
    const std::size_t got = n > 0 ? static_cast<std::size_t>(n) : 0;
    bytes.resize(had + got);
    total += got;
    // The file may have grown since it was measured.
    if (total > maxBytes)
        reason = path + " is too large.";
    // Set after the resize, which may move the data.
    blockEnd = bytes.data() + bytes.size();
    return got > 0 && !failed();
}

const char* BlockReader::nextBlock()
{
    // Starts the next block at the buffer's start.
    bytes.clear();
    return readMore() ? bytes.data() : nullptr;
}

BlockReader::Iterator BlockReader::begin()
{
    // An empty or unreadable file gives end() at once.
    if (bytes.empty() && !readMore())
        return end();
    return {this, bytes.data()};
}

int BlockReader::firstByteOfJson()
{
    const std::string_view bom = "\xEF\xBB\xBF";
    while (bytes.size() < bom.size() && readMore()) {
    }
    std::size_t at =
        std::string_view(bytes.data(), bytes.size()).substr(0, bom.size()) == bom ? bom.size() : 0;
    for (;; ++at) {
        // Reaching the buffered bytes' end appends another block; -1 at end of file or failure.
        if (at == bytes.size() && !readMore())
            return -1;
        const char c = bytes[at];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return static_cast<unsigned char>(c);
    }
}
