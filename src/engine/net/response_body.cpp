#include "engine/net/response_body.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

ResponseBody::ResponseBody(size_t maxBytes, std::filesystem::path file)
    : maxBytes_(maxBytes), file_(std::move(file)) {
  if (file_.empty()) return;
  part_ = file_;
  part_ += ".part";
  // A .part left by an earlier run goes first; then it is made afresh, never through a link someone
  // planted under that name.
  ::unlink(part_.c_str());
  const int fd = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd >= 0) out_ = ::fdopen(fd, "wb");
  if (!out_) {
    error_ = "could not write " + part_.string() + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    part_.clear();
  }
}

ResponseBody::~ResponseBody() { Discard(); }

bool ResponseBody::Append(const char* data, size_t size) {
  if (!error_.empty()) return false;
  if (size > maxBytes_ - size_) {
    error_ = "body too large (limit " + std::to_string(maxBytes_) + " bytes)";
    return false;
  }
  size_ += size;
  if (!isFile()) {
    text_.append(data, size);
    return true;
  }
  if (std::fwrite(data, 1, size, out_) != size) {
    error_ = "could not write " + part_.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool ResponseBody::CloseFile() {
  if (!out_) return false;
  // Flushed to the disk before the rename, so a crash leaves the old file or the whole new one.
  bool ok = std::fflush(out_) == 0 && fsync(fileno(out_)) == 0;
  ok = std::fclose(out_) == 0 && ok;
  out_ = nullptr;
  return ok;
}

bool ResponseBody::Commit() {
  if (!isFile() || !error_.empty()) return false;
  if (!CloseFile()) {
    error_ = "could not write " + part_.string() + ": " + std::strerror(errno);
    Discard();
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(part_, file_, ec);
  if (ec) {
    error_ = "could not replace " + file_.string() + ": " + ec.message();
    Discard();
    return false;
  }
  part_.clear();
  return true;
}

void ResponseBody::Discard() {
  if (part_.empty()) return;
  CloseFile();
  std::error_code ec;
  std::filesystem::remove(part_, ec);
  part_.clear();
}

}  // namespace engine
