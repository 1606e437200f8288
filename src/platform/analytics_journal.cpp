#include "platform/analytics_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"

namespace platform {

AnalyticsJournal::AnalyticsJournal(std::optional<std::filesystem::path> file) : file_(std::move(file)) {}

bool AnalyticsJournal::EndsTorn() const {
  std::ifstream in(*file_, std::ios::binary | std::ios::ate);
  if (!in || in.tellg() <= 0) return false;
  in.seekg(-1, std::ios::end);
  char last = '\n';
  in.get(last);
  return last != '\n';
}

void AnalyticsJournal::Append(const nlohmann::json& event) {
  recorded_.push_back(event);
  if (!file_) return;
  std::string line = event.dump() + "\n";
  if (!checkedTail_) {
    checkedTail_ = true;
    if (EndsTorn()) {
      engine::Log::Error("Analytics file " + file_->filename().string() + " ended in a torn line; it is closed off");
      line.insert(line.begin(), '\n');
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(file_->parent_path(), ec);
  const int fd = ::open(file_->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    engine::Log::Error("Analytics file " + file_->filename().string() + " cannot be opened: " + std::strerror(errno));
    return;
  }
  const ssize_t written = ::write(fd, line.data(), line.size());
  if (written != static_cast<ssize_t>(line.size())) {
    engine::Log::Error("Analytics file " + file_->filename().string() + " took a short write");
    // The next append starts by closing off whatever part of this line reached the file.
    checkedTail_ = false;
  }
  ::close(fd);
}

}  // namespace platform
