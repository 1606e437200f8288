#pragma once
// The server's addresses grouped by what they serve, for fault injection, request counts and logs.

#include <array>
#include <optional>
#include <string_view>

namespace ops {

enum class Endpoint { Probe, Time, InstallCount, Common, Base, Ads, Exit, Stats, Admin, Other };

inline constexpr std::size_t kEndpointCount = 10;

// The endpoints the game calls; these are the ones faults can be set on.
inline constexpr std::array<Endpoint, 7> kGameEndpoints = {Endpoint::Probe,  Endpoint::Time, Endpoint::InstallCount,
                                                           Endpoint::Common, Endpoint::Base, Endpoint::Ads,
                                                           Endpoint::Exit};

// "probe", "time", "installcount", "common", "base", "ads", "exit", "stats", "admin", "other".
std::string_view EndpointName(Endpoint endpoint);
// A game endpoint by name; none for any other text.
std::optional<Endpoint> GameEndpointNamed(std::string_view name);
// The endpoint a request path (without its query) belongs to.
Endpoint EndpointOfPath(std::string_view path);

}  // namespace ops
