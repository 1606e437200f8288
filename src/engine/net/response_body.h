#pragma once
// Where a transfer's bytes go: memory for a Get, "<file>.part" for a Download. Both stop at the
// cap, so a hostile server can fill neither memory nor the disk, and a download only replaces its
// file once it has fully arrived.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

class ResponseBody {
 public:
  // An empty `file` keeps the body in memory.
  ResponseBody(size_t maxBytes, std::filesystem::path file);
  ~ResponseBody();
  ResponseBody(const ResponseBody&) = delete;
  ResponseBody& operator=(const ResponseBody&) = delete;

  // False once the cap is passed or the disk refuses; error() then says which.
  bool Append(const char* data, size_t size);
  const std::string& error() const { return error_; }
  bool isFile() const { return !file_.empty(); }
  size_t maxBytes() const { return maxBytes_; }

  std::string TakeText() { return std::move(text_); }
  // Flushes the .part to disk and renames it over the file; false (with error()) if that fails.
  bool Commit();
  // Removes the .part, leaving any earlier file as it was.
  void Discard();

 private:
  bool CloseFile();

  size_t maxBytes_;
  size_t size_ = 0;
  std::filesystem::path file_;
  std::filesystem::path part_;
  std::FILE* out_ = nullptr;
  std::string text_;
  std::string error_;
};

}  // namespace engine
