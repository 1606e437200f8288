/*
 * Converts between zoneless date-times and text, and reads the device clock into the same type. A
 * time reply is cut at '#', then each half into three numbers, and the first part that does not
 * fit ends the parse with nothing. The helpers pass views into the caller's text, so no piece may
 * outlive it.
 */
#include "framework/date_time.h"

#include <charconv>
#include <cstdio>
#include <tuple>
#include <ctime>
#include <vector>

namespace framework {
namespace {

using namespace std::chrono;

// Keeps empty pieces and returns at least one: "5::7" gives "5", "" and "7". Callers can therefore
// check the shape by counting, and Decimal refuses the empty ones.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

// Plain decimal digits only: no sign, no blanks, at most nine digits.
std::optional<int> Decimal(std::string_view text) {
  // Nine digits reach at most 999999999, which fits an int, so a longer number is refused before
  // it could overflow.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts a leading minus and stops quietly at the first non-digit, so "-5" and "12a"
  // need these extra tests.
  if (error != std::errc() || end != text.data() + text.size() || text.front() == '-' || text.front() == '+') {
    return std::nullopt;
  }
  return value;
}

std::optional<std::vector<int>> Fields(std::string_view text, char separator) {
  const auto parts = Split(text, separator);
  if (parts.size() != 3) return std::nullopt;
  std::vector<int> out;
  for (auto part : parts) {
    const auto value = Decimal(part);
    if (!value) return std::nullopt;
    out.push_back(*value);
  }
  return out;
}

}  // namespace

DateTime DeviceNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so 126 and 11 stand for December 2026.
  const local_days day{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
  return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

std::optional<DateTime> ParseTimeReply(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  const auto halves = Split(text, '#');
  if (halves.size() != 2) return std::nullopt;
  const auto date = Fields(halves[0], '-');
  const auto time = Fields(halves[1], ':');
  if (!date || !time) return std::nullopt;
  const auto [d, m, y] = std::tuple((*date)[0], (*date)[1], (*date)[2]);
  const auto [hh, mm, ss] = std::tuple((*time)[0], (*time)[1], (*time)[2]);
  // Decimal lets no negative through, so the clock fields need only upper bounds.
  if (y < 1 || y > 9999 || hh > 23 || mm > 59 || ss > 59) return std::nullopt;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, std::chrono::day{static_cast<unsigned>(d)}};
  // Applies month lengths and leap years: 29-02-2028 passes, 29-02-2026 does not.
  if (!ymd.ok()) return std::nullopt;
  return local_days{ymd} + hours{hh} + minutes{mm} + seconds{ss};
}

std::string ToIsoText(DateTime when) {
  // Rounding down rather than towards zero keeps the clock part non-negative before 1970: one
  // second before the epoch prints as 1969-12-31T23:59:59.
  const auto day = floor<days>(when);
  const year_month_day ymd{day};
  const hh_mm_ss clock{when - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
  return text;
}

}  // namespace framework
