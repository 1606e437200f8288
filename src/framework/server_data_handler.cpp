/*
 * Fetches the shared document, then the game's, and passes the results on to the rest of the
 * framework. LoadServerData runs LoadDocument for each; that tries the remote address, then the
 * packed copy, and puts either text through Parsed. A document that fails both ways leaves its
 * record empty and does not stop the sequence, so the hub is still told that loading has ended.
 */
#include "framework/server_data_handler.h"

#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "framework/plugin_manager.h"
#include "framework/quorvex_lib_handler_quorvex.h"

namespace framework {
namespace {

constexpr size_t kMaxDocumentBytes = 1024 * 1024;

std::string Joined(const std::vector<std::string>& faults) {
  std::string out;
  for (const auto& f : faults) out += (out.empty() ? "" : ", ") + f;
  return out;
}

std::string WithHost(std::string text, const std::string& host) {
  static const std::string kMarker = "{host}";
  // The search resumes after the inserted host, so a host that itself contained the marker could
  // not keep the loop running forever.
  for (size_t at = text.find(kMarker); at != std::string::npos; at = text.find(kMarker, at + host.size())) {
    text.replace(at, kMarker.size(), host);
  }
  return text;
}

template <class Record, class Parse>
std::optional<Record> Parsed(const std::string& text, const char* name, Parse parse) {
  std::vector<std::string> faults;
  auto record = parse(text, faults);
  if (!record) {
    engine::Log::Error(std::string("The ") + name + " configuration document was refused: " +
                       (faults.empty() ? std::string("not a configuration document") : Joined(faults)));
  }
  return record;
}

}  // namespace

// The strings are held by value in the coroutine's frame, so they last across its waits; record
// and source are written after a wait, so what they point to must still exist then.
template <class Record, class Parse>
engine::Coroutine ServerDataHandler::LoadDocument(std::string url, std::string packedName, const char* label,
                                                  Parse parse, std::optional<Record>* record, Source* source) {
  engine::RequestOptions options;
  options.timeoutSeconds = requestTimeOut;
  options.maxBodyBytes = kMaxDocumentBytes;
  auto remote = engine::WebRequest::Get(url, options);
  co_await remote;
  if (!remote->isError()) {
    *record = Parsed<Record>(remote->text(), label, parse);
    *source = Source::Remote;
    // A refused answer falls through to the packed copy, and the provisional Remote mark is
    // overwritten below.
    if (*record) co_return;
  } else {
    engine::Log::Info(std::string("The ") + label + " configuration document could not be fetched (" + remote->error() +
                      "); the packed copy is used");
  }
  const std::string package = engine::Application::assetsPath().parent_path().string();
  auto packed = engine::WebRequest::Get("jar:file://" + package + "!/assets/" + packedName + ".txt", options);
  co_await packed;
  *record = Parsed<Record>(WithHost(packed->text(), PackedDocumentsHost), label, parse);
  *source = *record ? Source::Packed : Source::None;
}

const char* ServerDataHandler::SourceName(Source source) {
  switch (source) {
    case Source::Remote: return "remote";
    case Source::Packed: return "packed";
    case Source::None: break;
  }
  return "none";
}

engine::Coroutine ServerDataHandler::LoadServerData() {
  // The addresses are copied before the first wait; after it, Instance is read again instead of
  // relying on this pointer.
  const PluginManager* hub = PluginManager::Instance.get();
  const std::string commonURL = hub ? hub->CommonDataURL : "";
  const std::string baseURL = hub ? hub->BaseDataURL : "";

  co_await StartCoroutine(
      LoadDocument(commonURL, CommomDataFileName, "shared", ParseCommonData, &CommonData, &commonSource));
  co_await StartCoroutine(LoadDocument(baseURL, BaseDataFileName, "game", ParseBaseData, &BaseData, &baseSource));

  co_await engine::WaitForNextFrame{};
  if (QuorvexLibHandler_Quorvex::Instance) QuorvexLibHandler_Quorvex::Instance->LoadWebView();
  // Without the game's document there is no ad delay to start the ad timer from; it keeps its value.
  if (PluginManager::Instance && BaseData) PluginManager::Instance->lastShown = BaseData->AdsDelay.AdToAdDelay;
  // Set before the hub is told, so OnServerDataLoaded already sees the flag; it means that loading
  // ended, not that either record exists.
  isInitilized = true;
  if (PluginManager::Instance) PluginManager::Instance->OnServerDataLoaded();
}

}  // namespace framework
