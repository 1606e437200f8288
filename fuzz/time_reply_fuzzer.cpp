// The time service's one-line reply. A reply that is taken must give a real calendar date-time that
// reads back the same when written in the reply's own shape.

#include <chrono>
#include <string>

#include "framework/date_time.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<framework::DateTime> when = framework::ParseTimeReply(fuzz::AsText(data, size));
  if (!when) return 0;
  using namespace std::chrono;
  const local_days day = floor<days>(*when);
  const year_month_day date{day};
  fuzz::Require(date.ok(), "a taken reply is a real date");
  const hh_mm_ss time{*when - day};
  const std::string reply = std::to_string(static_cast<unsigned>(date.day())) + "-" +
                            std::to_string(static_cast<unsigned>(date.month())) + "-" +
                            std::to_string(static_cast<int>(date.year())) + "#" + std::to_string(time.hours().count()) +
                            ":" + std::to_string(time.minutes().count()) + ":" + std::to_string(time.seconds().count());
  const std::optional<framework::DateTime> again = framework::ParseTimeReply(reply);
  fuzz::Require(again == when, "a taken reply written out again reads back the same");
  fuzz::Require(!framework::ToIsoText(*when).empty(), "a taken reply has a text form");
  return 0;
}
