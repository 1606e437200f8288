/*
 * Collects events as JSON lines in memory and appends them to a file in batches. Append starts a
 * batch and writes it when full; otherwise an engine service, the Flusher, walks a shared list of
 * journals and writes those that are due. Journals with a file enter that list when built and
 * leave it when destroyed, so the list holds plain pointers to living objects.
 */
#include "platform/analytics_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/engine_service.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace platform {
namespace {

std::vector<AnalyticsJournal*>& Journals() {
  static std::vector<AnalyticsJournal*> journals;
  return journals;
}

}  // namespace

// Flushes every journal at the ends of frames when its batch is due, and all of them on pause, on
// quit and when the engine goes.
class AnalyticsJournal::Flusher : public engine::EngineService {
 public:
  ~Flusher() override { FlushAll(); }
  void EndFrame() override {
    const double now = engine::Time::realtimeSinceStartup();
    for (AnalyticsJournal* journal : Journals()) journal->FlushIfDue(now);
  }
  void OnPause(bool paused) override {
    if (paused) FlushAll();
  }
  void OnQuit() override { FlushAll(); }
};

AnalyticsJournal::AnalyticsJournal(std::optional<std::filesystem::path> file) : file_(std::move(file)) {
  // A journal without a file has nothing to write, so it stays off the list and Flush returns at
  // once for it.
  if (file_) Journals().push_back(this);
}

AnalyticsJournal::~AnalyticsJournal() {
  Flush();
  std::erase(Journals(), this);
}

void AnalyticsJournal::FlushAll() {
  for (AnalyticsJournal* journal : Journals()) journal->Flush();
}

void AnalyticsJournal::JoinEngine() {
  engine::Engine* engine = engine::Engine::Current();
  // Checked at the start of each batch, not once per journal, so a journal that outlives one
  // engine gets a flusher in the next. The service check keeps it to one flusher per engine.
  if (engine && !engine->GetService<Flusher>()) engine->AddService(std::make_unique<Flusher>());
}

bool AnalyticsJournal::EndsTorn() const {
  std::ifstream in(*file_, std::ios::binary | std::ios::ate);
  // A missing, unreadable or empty file has no line to close off and counts as whole.
  if (!in || in.tellg() <= 0) return false;
  in.seekg(-1, std::ios::end);
  char last = '\n';
  in.get(last);
  return last != '\n';
}

void AnalyticsJournal::Append(const nlohmann::json& event) {
  recorded_.push_back(event);
  if (!file_) return;
  if (waitingEvents_ == 0) {
    // Only the first event of a batch sets the clock; later ones do not put the write off. A batch
    // begun at 100 s is due from 130 s.
    oldestWaiting_ = engine::Time::realtimeSinceStartup();
    JoinEngine();
  }
  waiting_ += event.dump() + "\n";
  // Counts the event before comparing, so the twentieth waiting event triggers the write itself.
  if (++waitingEvents_ >= kBatchEvents) Flush();
}

void AnalyticsJournal::FlushIfDue(double now) {
  if (waitingEvents_ > 0 && now - oldestWaiting_ >= kBatchSeconds) Flush();
}

void AnalyticsJournal::Flush() {
  if (!file_ || waitingEvents_ == 0) return;
  std::string batch;
  batch.swap(waiting_);
  waitingEvents_ = 0;
  // The file's end is looked at before the first write of the run only, as later batches end in a
  // newline, unless a short write asks for another look.
  if (!checkedTail_) {
    checkedTail_ = true;
    if (EndsTorn()) {
      engine::Log::Error("Analytics file " + file_->filename().string() + " ended in a torn line; it is closed off");
      // The newline goes out in the same write as the batch, so the torn piece stays a line of its
      // own and the first new event starts cleanly.
      batch.insert(batch.begin(), '\n');
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(file_->parent_path(), ec);
  const int fd = ::open(file_->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    engine::Log::Error("Analytics file " + file_->filename().string() + " cannot be opened: " + std::strerror(errno));
    return;
  }
  const ssize_t written = ::write(fd, batch.data(), batch.size());
  if (written != static_cast<ssize_t>(batch.size())) {
    engine::Log::Error("Analytics file " + file_->filename().string() + " took a short write");
    // The next batch starts by closing off whatever part of this one reached the file.
    checkedTail_ = false;
  }
  ::close(fd);
}

}  // namespace platform
