#pragma once
// Calendar date-times without a zone, as the time service and the device clock give them.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

using DateTime = std::chrono::local_seconds;

// The device's local date and time now.
DateTime DeviceNow();
// Day-month-year "#" hour:minute:second in decimal, leading zeros allowed ("18-12-2026#09:28:15");
// nothing for any other shape or an impossible date or time.
std::optional<DateTime> ParseTimeReply(std::string_view text);
// "2030-02-01T03:04:05".
std::string ToIsoText(DateTime when);

}  // namespace framework
