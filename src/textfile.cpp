/*
 * Reads a whole text file up to a size limit, and replaces a file atomically by writing a hidden
 * temporary file next to it and renaming it over the target. Failures come back as results
 * carrying the path and the system's errno text, not as exceptions. The write path uses POSIX
 * calls (mkstemp, fchmod, fsync) and removes the temporary file on every failure after mkstemp.
 */
#include "textfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string reasonOf(int error)
{
    return std::strerror(error);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The permissions a new file gets: those of the file it replaces, else the
// usual ones less the process's mask.
mode_t newFileMode(const std::string& path)
{
    // The 07777 mask keeps the permission bits together with the setuid, setgid and sticky bits,
    // and drops the file type.
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    // umask can be read only by setting it, so it is set to 0 and restored at once. A mask of 022
    // gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // A write cut short by a signal is retried. A zero return counts as failure, so the loop
        // cannot spin forever.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

TextFile::ReadResult TextFile::read(const std::string& path, std::uintmax_t maxBytes)
{
    std::error_code error;
    // A folder gets its own message here instead of an error from opening or reading it.
    if (std::filesystem::is_directory(path, error))
        return {false, "", path + " is a folder, not a file."};
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // When the size cannot be found, the error is ignored and the limit is applied while reading
    // instead.
    if (!error && size > maxBytes)
        return {false, "", path + " is too large (" + std::to_string(size) + " bytes)."};

    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return {false, "", path + ": " + reasonOf(errno) + "."};
    ReadResult result{true, "", ""};
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        result.text.append(buffer, n);
        // The file may grow after file_size ran, so the limit is checked again as the text
        // accumulates.
        if (result.text.size() > maxBytes)
            return {false, "", path + " is too large."};
    }
    if (std::ferror(file.get()))
        return {false, "", path + ": " + reasonOf(errno) + "."};
    return result;
}

TextFile::WriteResult TextFile::writeAtomically(const std::string& path, const std::string& text)
{
    const std::filesystem::path target(path);
    // A path such as "out/" has an empty file name and is refused.
    if (target.filename().empty())
        return {false, path + " is not a file name."};
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    // For "out/a.msh" this gives "out/.a.msh.XXXXXX", which mkstemp completes. Staying in the same
    // folder keeps the rename on one filesystem.
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();

    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return {false, path + ": " + reasonOf(errno) + "."};
    // The && chain stops at the first failing step. fsync puts the data on disk before rename
    // makes the file visible.
    const bool written = fchmod(fd, newFileMode(path)) == 0 && writeAll(fd, text) && fsync(fd) == 0;
    // errno is saved before close, which may overwrite it.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        // When the writing succeeded but close failed, the reason comes from close's errno.
        return {false, path + ": " + reasonOf(written ? errno : writeError) + "."};
    }
    // On POSIX, rename replaces an existing target in one step, so readers see either the old file
    // or the new one.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        std::remove(temporary.c_str());
        return {false, path + ": " + reasonOf(renameError) + "."};
    }
    return {true, ""};
}
