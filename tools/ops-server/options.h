#pragma once
// The server's command line.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ops-server/endpoint.h"
#include "ops-server/faults.h"

namespace ops {

struct ServerOptions {
  int port = 47780;  // 0: any free port
  std::string bind = "127.0.0.1";
  std::filesystem::path data = "ops-data";
  std::string publicUrl;                 // the address the documents point at; by default where it listens
  std::filesystem::path cert, key;       // both, for HTTPS
  std::filesystem::path adminTokenFile;  // by default <data>/admin-token, made on first start
  std::vector<std::pair<Endpoint, Fault>> faults;
  int threads = 128;  // a kept-alive connection holds one of them while it lasts
};

struct ParsedOptions {
  std::optional<ServerOptions> options;  // none for --help or an error
  bool help = false;
  std::string error;  // one line, when the command line is wrong
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

extern const char* const kUsage;

}  // namespace ops
