// The configuration documents as the server (or a man in the middle) may send them. A record that
// is read must write out to a document that reads back as the same record.

#include <string>
#include <vector>

#include "framework/server_data_records.h"
#include "fuzz_support.h"

namespace {

template <class Record, class Parse>
void CheckDocument(std::string_view text, Parse parse) {
  std::vector<std::string> faults;
  const std::optional<Record> record = parse(text, faults);
  if (!record) {
    fuzz::Require(!faults.empty(), "a refused document names its faults");
    return;
  }
  std::vector<std::string> again;
  const std::string written = framework::ToJson(*record).dump();
  const std::optional<Record> reread = parse(written, again);
  fuzz::Require(reread.has_value(), "a written document reads back");
  fuzz::Require(*reread == *record, "a written document reads back as the same record");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  CheckDocument<framework::CommonData>(text, framework::ParseCommonData);
  CheckDocument<framework::BaseData>(text, framework::ParseBaseData);
  return 0;
}
