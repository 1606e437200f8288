#pragma once
// Loads the two configuration documents once per start (the shared one, then the game's own), each
// from its address with the packed copy as fallback, and holds the parsed records for the run.
// Both stay absent when the start-up found no connection, so every reader tests for them.

#include <optional>
#include <string>

#include "engine/core/coroutine.h"
#include "framework/handler_instance.h"
#include "framework/server_data_records.h"

namespace framework {

class ServerDataHandler : public HandlerInstance<ServerDataHandler> {
 public:
  // Where a record came from, for the run report.
  enum class Source { None, Remote, Packed };
  // "remote", "packed" or "none".
  static const char* SourceName(Source source);

  std::optional<framework::CommonData> CommonData;
  std::optional<framework::BaseData> BaseData;
  bool isInitilized = false;
  // Base names of the packed copies (".txt" in the assets); set in the scene.
  std::string CommomDataFileName;
  std::string BaseDataFileName;
  // Stands for "{host}" in the packed copies' links; set in the scene from the deployment.
  std::string PackedDocumentsHost;
  // A document that takes longer is taken as failed, so a stalled server cannot hold the start.
  float requestTimeOut = 10.0f;

  Source commonSource = Source::None;
  Source baseSource = Source::None;

  // Run by the hub over several frames; ends with PluginManager::OnServerDataLoaded.
  engine::Coroutine LoadServerData();

 private:
  // One document: the remote answer, or the packed copy when the request fails or its answer is
  // refused.
  template <class Record, class Parse>
  engine::Coroutine LoadDocument(std::string url, std::string packedName, const char* label, Parse parse,
                                 std::optional<Record>* record, Source* source);
};

}  // namespace framework
