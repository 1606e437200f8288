#pragma once
// The exit page the companion's web view shows, as the operations server writes it:
//
//   <title>  the page's title
//   <p>      one line of text each (buttons inside a paragraph are not part of its line)
//   any element with a data-action attribute: a button; its text is the label, the attribute's
//            value is what the page answers when it is pressed ("close", "no", "rateit" or an
//            application identifier)
//
// The page is read with a real HTML parser, so broken markup reads as a browser would read it. A
// page without a single button cannot be answered and counts as unreadable.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/web_request.h"

namespace platform {

struct ExitPage {
  struct Button {
    std::string label;
    std::string action;
    bool operator==(const Button&) const = default;
  };
  std::string title;
  std::vector<std::string> lines;
  std::vector<Button> buttons;

  // What fits on the screen; the rest of a longer page is left out.
  static constexpr size_t kMaxLines = 8;
  static constexpr size_t kMaxButtons = 4;
  static constexpr size_t kMaxTextBytes = 160;

  // Empty when the page has no button.
  static std::optional<ExitPage> Parse(std::string_view html);
  // Shown when the real page is missing: the product's name, a question and "close" / "no".
  static ExitPage Fallback();
};

// One preload of the exit page: fetched once, read when it arrives.
class ExitPageLoad {
 public:
  ExitPageLoad(std::string address, const engine::RequestOptions& options);

  // Looks at the transfer; true once on the call that finds it finished (then page() or failed()).
  bool Poll();
  bool loading() const { return request_ != nullptr; }
  const std::optional<ExitPage>& page() const { return page_; }
  const std::string& address() const { return address_; }

 private:
  std::string address_;
  std::shared_ptr<engine::WebRequest> request_;
  std::optional<ExitPage> page_;
};

}  // namespace platform
