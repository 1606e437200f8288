#pragma once
// Faults the server can play per game endpoint, so the game's fallbacks can be seen at work:
//   down        the connection is closed with no answer
//   500         status 500
//   slow:S      the normal answer, after S seconds
//   garbage     status 200 with random bytes
//   oversize[:M] status 200 with a body of M MiB (64 by default), streamed
//   truncated   a Content-Length larger than the body sent, then the connection is closed
//   none        no fault

#include <httplib.h>

#include <array>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "ops-server/endpoint.h"

namespace ops {

struct Fault {
  enum class Kind { None, Down, Status500, Slow, Garbage, Oversize, Truncated };
  Kind kind = Kind::None;
  double seconds = 0;     // Slow
  std::size_t bytes = 0;  // Oversize

  bool operator==(const Fault&) const = default;
};

// None for an unknown kind or a bad argument.
std::optional<Fault> ParseFault(std::string_view text);
std::string FaultText(const Fault& fault);

// The fault set on each endpoint; read by every request, set by options and the admin endpoint.
class FaultTable {
 public:
  void Set(Endpoint endpoint, const Fault& fault);
  Fault Get(Endpoint endpoint) const;

 private:
  mutable std::mutex mutex_;
  std::array<Fault, kEndpointCount> faults_{};
};

// Plays `fault` on a request. True when the fault made the answer (or dropped the connection);
// false when the normal handler should answer, after `sleep` for a slow fault. `sleep` returns
// false when the server is stopping, and the request is then answered at once.
bool PlayFault(const Fault& fault, const httplib::Request& request, httplib::Response& response,
               std::string_view contentType, const std::function<bool(double seconds)>& sleep);

}  // namespace ops
