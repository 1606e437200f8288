#pragma once
// The configuration documents the server answers: the shared one and one per game.
//
// A document PUT by an operator is checked with the game's own parsers, written to the data
// folder (whole-file replace) and answered from then on, across restarts. Until then the server
// answers its starting documents, made at each start from its own address, so they keep pointing
// at it wherever it listens.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

namespace ops {

class DocumentStore {
 public:
  using LogLine = std::function<void(const std::string&)>;

  struct Starting {
    std::string common;
    std::map<std::string, std::string> base;  // per game identifier
  };

  // Reads the documents stored in `folder` over the starting ones. A stored document that no
  // longer reads is left on the disk, logged, and not answered.
  DocumentStore(std::filesystem::path folder, Starting starting, const LogLine& log);

  std::string Common() const;
  // None for a game with no document; `game` must be a checked identifier.
  std::optional<std::string> Base(const std::string& game) const;

  struct Outcome {
    bool stored = false;
    std::vector<std::string> faults;  // keys at fault when the document was refused
    std::string error;                // why a sound document could not be written
  };
  Outcome PutCommon(const std::string& text);
  Outcome PutBase(const std::string& game, const std::string& text);

 private:
  std::filesystem::path CommonFile() const;
  std::filesystem::path BaseFile(const std::string& game) const;
  bool Write(const std::filesystem::path& file, const std::string& text, Outcome& outcome);

  std::filesystem::path folder_;
  mutable std::shared_mutex mutex_;
  std::mutex writing_;  // one writer at a time: the whole-file write goes through one temporary name
  std::shared_ptr<const std::string> common_;
  std::map<std::string, std::shared_ptr<const std::string>> base_;
};

}  // namespace ops
