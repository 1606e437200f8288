#pragma once
// file:// URLs and the packed-asset form jar:file://<package>!/assets/<name> are read from disk
// rather than the network: the first from anywhere on the file system, the second only from the
// assets folder.
//
// Answers: 200 with the file's bytes; 404 with "file not found" when it is missing; no status and
// an error for a URL that cannot be served (an asset name leaving the assets folder, a file URL
// naming another host).

#include <filesystem>
#include <string>

#include "engine/net/response_body.h"
#include "engine/net/web_backend.h"

namespace engine {

bool IsLocalUrl(const std::string& url);
WebOutcome ServeLocalUrl(const std::string& url, const std::filesystem::path& assetsDir, ResponseBody& body);

}  // namespace engine
