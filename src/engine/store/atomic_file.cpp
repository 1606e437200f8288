/*
 * Replaces a file through a temporary sibling and reads a regular file back under a size cap, both
 * on plain POSIX calls. The writer's order matters: write, fsync, close, rename, then fsync of the
 * folder. The reader takes the reported size as a first guess and reads on until end of file or
 * the cap. Failures in both go through Fail, which fills the message if the caller wants one.
 */
#include "engine/store/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
  std::filesystem::path tmp = file;
  // Appending keeps the temporary in the target's folder, as rename cannot cross file systems.
  tmp += ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "cannot create " + tmp.string() + ": " + std::strerror(errno));
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Copied now because close and unlink may overwrite errno.
      const std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return Fail(error, "cannot write " + tmp.string() + ": " + why);
    }
    written += static_cast<size_t>(n);
  }
  // Must come before the rename, or a power cut could leave the file's name on data that never
  // reached the disk.
  const bool synced = ::fsync(fd) == 0;
  const std::string syncError = synced ? "" : std::strerror(errno);
  // close stands first so that the descriptor is released even when the sync failed.
  if (::close(fd) != 0 || !synced) {
    ::unlink(tmp.c_str());
    return Fail(error, "cannot flush " + tmp.string() + ": " + syncError);
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return Fail(error, "cannot replace " + file.string() + ": " + why);
  }
  // The rename itself reaches the disk with the folder.
  const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  // The new file is already in place, so a failure here does not change the result.
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& out, size_t maxBytes, std::string* error) {
  out.clear();
  // Non-blocking so that opening a FIFO cannot hang; the regular-file check below refuses it anyway.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail(error, "cannot read " + file.string() + ": " + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Fail(error, "cannot read " + file.string() + ": not a regular file");
  }
  if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return Fail(error, file.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
  }
  // One byte past the cap shows a file that grew while being read.
  out.resize(static_cast<size_t>(info.st_size) + 1);
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string why = std::strerror(errno);
      ::close(fd);
      out.clear();
      return Fail(error, "cannot read " + file.string() + ": " + why);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
    if (got > maxBytes) {
      ::close(fd);
      out.clear();
      return Fail(error, file.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    }
    // Reached when the file outgrew its reported size. With 10 bytes reported and a cap of 100 the
    // buffer goes 11, 22, 44, 88, 101; filling all 101 has already returned above.
    if (got == out.size()) out.resize(std::min(out.size() * 2, maxBytes + 1));
  }
  ::close(fd);
  // Drops the unused tail; an empty file gives an empty string and true.
  out.resize(got);
  return true;
}

}  // namespace engine
