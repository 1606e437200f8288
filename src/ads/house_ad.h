#pragma once
// What the house-ad picture refresh and the launch-ad screen share: the cached picture, the
// configured house ad and the day stamps of its downloads.

#include <filesystem>
#include <optional>
#include <string>

#include "framework/date_time.h"

namespace ads::house_ad {

std::filesystem::path PictureFile();
// The configured house ad's advertised game and picture address; empty when not configured.
std::string PackageName();
std::string PictureLink();
// Today as the trusted clock says (the device clock without a hub).
framework::DateTime Today();
// The stored day stamp: that day's midnight as ISO text, and back.
std::string DayStamp(framework::DateTime day);
std::optional<framework::DateTime> ParseDayStamp(const std::string& text);

}  // namespace ads::house_ad
