#include "io/textfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string reasonOf(int error)
{
    return std::strerror(error);
}

// The file that writing to the path writes: the path itself, or, where it is
// a symbolic link, the file the link leads to (whether or not it exists), so
// that the link stays a link.
std::filesystem::path writtenFile(const std::filesystem::path& path)
{
    // As many links as the system follows in one path.
    constexpr int MAX_LINKS = 40;
    std::filesystem::path file = path;
    for (int hop = 0; hop < MAX_LINKS; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, error)))
            return file;
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error)
            return file;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

// The permissions a new file gets: those of the file it replaces, else the
// usual ones less the process's mask.
mode_t newFileMode(const std::string& path)
{
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, std::string_view text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes a temporary file in the target's folder through `content` and
// renames it over the target.
TextFile::WriteResult writeThrough(const std::string& path,
                                   const std::function<bool(int fd)>& content)
{
    const std::filesystem::path target = writtenFile(path);
    if (target.filename().empty())
        return {false, path + " is not a file name."};
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();

    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return {false, path + ": " + reasonOf(errno) + "."};
    const bool written =
        fchmod(fd, newFileMode(target.string())) == 0 && content(fd) && fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        return {false, path + ": " + reasonOf(written ? errno : writeError) + "."};
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int renameError = errno;
        std::remove(temporary.c_str());
        return {false, path + ": " + reasonOf(renameError) + "."};
    }
    return {true, ""};
}

} // namespace

TextFile::WriteResult TextFile::writeAtomically(const std::string& path, const std::string& text)
{
    return writeThrough(path, [&text](int fd) { return writeAll(fd, text); });
}

TextFile::WriteResult TextFile::writeAtomically(const std::string& path,
                                                const std::function<void(TextOutput&)>& make)
{
    return writeThrough(path, [&make](int fd) {
        TextOutput output([fd](std::string_view block) { return writeAll(fd, block); });
        make(output);
        return output.finish();
    });
}
