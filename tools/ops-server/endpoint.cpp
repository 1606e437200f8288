/*
 * Sorts request paths into endpoints and converts endpoints to and from their names.
 * GameEndpointNamed searches with EndpointName's own texts, so renaming one there also changes
 * what is accepted as input.
 */
#include "ops-server/endpoint.h"

#include <algorithm>

namespace ops {

std::string_view EndpointName(Endpoint endpoint) {
  switch (endpoint) {
    case Endpoint::Probe:
      return "probe";
    case Endpoint::Time:
      return "time";
    case Endpoint::InstallCount:
      return "installcount";
    case Endpoint::Common:
      return "common";
    case Endpoint::Base:
      return "base";
    case Endpoint::Ads:
      return "ads";
    case Endpoint::Exit:
      return "exit";
    case Endpoint::Stats:
      return "stats";
    case Endpoint::Admin:
      return "admin";
    case Endpoint::Other:
      break;
  }
  return "other";
}

// Looks only through kGameEndpoints, so "stats", "admin" and "other" give none although
// EndpointName produces them.
std::optional<Endpoint> GameEndpointNamed(std::string_view name) {
  const auto it =
      std::find_if(kGameEndpoints.begin(), kGameEndpoints.end(), [&](Endpoint e) { return EndpointName(e) == name; });
  if (it == kGameEndpoints.end()) return std::nullopt;
  return *it;
}

Endpoint EndpointOfPath(std::string_view path) {
  if (path == "/generate_204") return Endpoint::Probe;
  if (path == "/time.php") return Endpoint::Time;
  if (path == "/gamedownload/installcount.php") return Endpoint::InstallCount;
  if (path == "/config/common.json") return Endpoint::Common;
  if (path == "/stats") return Endpoint::Stats;
  // Prefix and suffix may share a slash, so "/config/base.json" counts as Base too, while
  // "/config/common.json" was taken above.
  if (path.starts_with("/config/") && path.ends_with("/base.json")) return Endpoint::Base;
  // The closing slash is part of the test: "/ads/x.jpg" is Ads, but "/ads" alone is Other.
  if (path.starts_with("/ads/")) return Endpoint::Ads;
  if (path.starts_with("/exit/")) return Endpoint::Exit;
  if (path.starts_with("/admin/")) return Endpoint::Admin;
  return Endpoint::Other;
}

}  // namespace ops
