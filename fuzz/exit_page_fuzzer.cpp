// The HTML exit page as any server may send it: a page that is taken fits the screen and can be
// answered.

#include "fuzz_support.h"
#include "platform/exit_page.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::ExitPage;
  const std::optional<ExitPage> page = ExitPage::Parse(fuzz::AsText(data, size));
  if (!page) return 0;
  fuzz::Require(!page->buttons.empty() && page->buttons.size() <= ExitPage::kMaxButtons, "a page has 1 to 4 buttons");
  fuzz::Require(page->lines.size() <= ExitPage::kMaxLines, "a page's lines fit the screen");
  fuzz::Require(page->title.size() <= ExitPage::kMaxTextBytes, "a page's title fits");
  for (const std::string& line : page->lines) fuzz::Require(line.size() <= ExitPage::kMaxTextBytes, "a line fits");
  for (const ExitPage::Button& button : page->buttons) {
    fuzz::Require(button.label.size() <= ExitPage::kMaxTextBytes, "a button's label fits");
  }
  return 0;
}
