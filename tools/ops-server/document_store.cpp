/*
 * Keeps the configuration documents in memory and mirrors accepted replacements to disk. The
 * constructor lays the stored files over the starting texts; afterwards reads are answered from
 * memory alone. A put parses first, then writes the file, then swaps the text in memory, so a
 * refused or unwritten document changes nothing that is answered. The writing_ lock is taken
 * before mutex_, and readers need only mutex_.
 */
#include "ops-server/document_store.h"

#include <mutex>

#include "engine/store/atomic_file.h"
#include "framework/server_data_records.h"
#include "ops-server/names.h"

namespace ops {
namespace {

constexpr std::size_t kMaxDocument = 1024 * 1024;

std::string Joined(const std::vector<std::string>& faults) {
  std::string text;
  for (const auto& fault : faults) text += (text.empty() ? "" : ", ") + fault;
  return text;
}

bool ReadsAsCommon(const std::string& text, std::vector<std::string>& faults) {
  return framework::ParseCommonData(text, faults).has_value();
}

bool ReadsAsBase(const std::string& text, std::vector<std::string>& faults) {
  return framework::ParseBaseData(text, faults).has_value();
}

}  // namespace

DocumentStore::DocumentStore(std::filesystem::path folder, Starting starting, const LogLine& log)
    : folder_(std::move(folder)), common_(std::make_shared<const std::string>(std::move(starting.common))) {
  for (auto& [game, text] : starting.base) base_[game] = std::make_shared<const std::string>(std::move(text));

  // A null result means "keep what is there": the callers below replace a starting text only when
  // the stored one was read and parsed.
  const auto load = [&](const std::filesystem::path& file, auto reads) -> std::shared_ptr<const std::string> {
    std::string text, error;
    if (!engine::ReadWholeFile(file, text, kMaxDocument, &error)) {
      log("documents: cannot read " + file.string() + ": " + error);
      return nullptr;
    }
    std::vector<std::string> faults;
    if (!reads(text, faults)) {
      log("documents: " + file.string() + " is left unused, keys at fault: " + Joined(faults));
      return nullptr;
    }
    return std::make_shared<const std::string>(std::move(text));
  };

  std::error_code error;
  if (std::filesystem::exists(CommonFile(), error)) {
    if (auto text = load(CommonFile(), ReadsAsCommon)) common_ = std::move(text);
  }
  // With an error code given, a missing "base" folder makes the loop run zero times instead of
  // throwing, as on a first start.
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "base", error)) {
    const std::string game = entry.path().stem().string();
    // The file name without ".json" becomes the key, so it must pass the same identifier check as
    // a game's name elsewhere.
    if (entry.path().extension() != ".json" || !IsApplicationIdentifier(game)) continue;
    if (auto text = load(entry.path(), ReadsAsBase)) base_[game] = std::move(text);
  }
}

std::filesystem::path DocumentStore::CommonFile() const { return folder_ / "common.json"; }

// The name becomes part of a path as it stands, which is why games must be checked identifiers.
std::filesystem::path DocumentStore::BaseFile(const std::string& game) const {
  return folder_ / "base" / (game + ".json");
}

std::string DocumentStore::Common() const {
  std::shared_lock lock(mutex_);
  // The text is copied while the shared lock is held, so a put cannot replace it halfway.
  return *common_;
}

std::optional<std::string> DocumentStore::Base(const std::string& game) const {
  std::shared_lock lock(mutex_);
  const auto it = base_.find(game);
  if (it == base_.end()) return std::nullopt;
  return *it->second;
}

// Makes the folder on demand, so the first put works in an empty data folder. On failure the
// reason is left in outcome.error.
bool DocumentStore::Write(const std::filesystem::path& file, const std::string& text, Outcome& outcome) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    outcome.error = "cannot make " + file.parent_path().string() + ": " + error.message();
    return false;
  }
  return engine::WriteFileAtomically(file, text, &outcome.error);
}

DocumentStore::Outcome DocumentStore::PutCommon(const std::string& text) {
  Outcome outcome;
  if (!ReadsAsCommon(text, outcome.faults)) return outcome;
  std::lock_guard writing(writing_);
  // The slow disk write happens under writing_ alone, so readers go on getting the old text
  // meanwhile; mutex_ is held just for the swap.
  if (!Write(CommonFile(), text, outcome)) return outcome;
  std::unique_lock lock(mutex_);
  common_ = std::make_shared<const std::string>(text);
  outcome.stored = true;
  return outcome;
}

DocumentStore::Outcome DocumentStore::PutBase(const std::string& game, const std::string& text) {
  Outcome outcome;
  // Parsing needs no lock because it touches only the caller's text. On refusal the faults are
  // filled in and stored stays false.
  if (!ReadsAsBase(text, outcome.faults)) return outcome;
  std::lock_guard writing(writing_);
  if (!Write(BaseFile(game), text, outcome)) return outcome;
  std::unique_lock lock(mutex_);
  base_[game] = std::make_shared<const std::string>(text);
  outcome.stored = true;
  return outcome;
}

}  // namespace ops
