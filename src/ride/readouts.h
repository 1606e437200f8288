#pragma once
// How the ride writes its numbers: whole units for speeds, kilometres truncated to one decimal for
// distances (a trip-meter reading that changes slowly enough to read at speed; 1000 world units
// make a kilometre).

#include <cmath>
#include <string>

namespace ride {

inline std::string WholeNumber(float value) { return std::to_string(static_cast<long long>(std::floor(value))); }

inline std::string Kilometres(float units) {
  const long long tenths = static_cast<long long>(std::floor(units / 100.0f));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace ride
