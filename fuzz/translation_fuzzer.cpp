// The tab-separated translation resource, as a damaged or hand-edited file may hold it.

#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "menus/localization/text_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  menus::Localization::TextReader reader;
  reader.ReadText(std::string(fuzz::AsText(data, size)));
  // This count is a static member, so it belongs to the class and not to this reader; it is read
  // only after ReadText has run.
  const int languages = menus::Localization::TextReader::numberOfLanguages;
  // The clamp keeps a negative count from turning into a huge size_t: -1 expects an empty list.
  fuzz::Require(reader.allLanguages.size() == static_cast<size_t>(std::max(languages, 0)),
                "one language per header column after the first");
  for (const menus::Localization::Language& language : reader.allLanguages) (void)language.ValueOfKey("Play");
  return 0;
}
