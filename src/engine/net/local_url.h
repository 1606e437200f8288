#pragma once
// file:// URLs and the packed-asset form jar:file://<package>!/assets/<name> are read from disk
// rather than the network. A file URL may name a file in the assets or the data folder, an asset
// URL one in the assets folder; both are judged by the real path, after symbolic links, so a link
// planted inside a folder cannot lead out of it. Only regular files are read.
//
// Answers: 200 with the file's bytes; 404 with "file not found" when it is missing; no status and
// an error for a URL that cannot be served (a path leaving its folders, a file URL naming another
// host, a device or FIFO).

#include <filesystem>
#include <string>

#include "engine/net/response_body.h"
#include "engine/net/web_backend.h"

namespace engine {

bool IsLocalUrl(const std::string& url);
struct LocalFolders {
  std::filesystem::path assets;
  std::filesystem::path data;
};

WebOutcome ServeLocalUrl(const std::string& url, const LocalFolders& folders, ResponseBody& body);

}  // namespace engine
