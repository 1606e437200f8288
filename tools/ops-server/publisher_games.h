#pragma once
// The makers' games as this server presents them: the game it serves, and the others that its
// house ad, exit page and more-games list advertise.

#include <array>
#include <string_view>

namespace ops {

inline constexpr std::string_view kServedGame = "com.quorvex.highwaythrottle";
inline constexpr std::string_view kServedGameName = "Highway Throttle";

// The game the house ad and the exit page advertise.
inline constexpr std::string_view kAdvertisedGame = "com.quorvex.citydrift";
inline constexpr std::string_view kAdvertisedGameName = "City Drift";

inline constexpr std::array<std::string_view, 3> kOtherGames = {"com.quorvex.citydrift", "com.quorvex.dunerally",
                                                                "com.quorvex.harbourdash"};

}  // namespace ops
