/*
 * Turns an HTML page into a title, text lines and buttons, and runs the one download that supplies
 * it. ExitPageLoad starts the request when constructed; Poll, called repeatedly, hands the
 * finished text to ExitPage::Parse and keeps the result. Parse walks the parser's tree once in
 * document order, calling TextOf for the text of each element it keeps, and TextOf passes what it
 * gathers through Tidy. When no page results, page() stays empty and Fallback is the caller's to
 * ask for.
 */
#include "platform/exit_page.h"

#include <gumbo.h>

#include <utility>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/net/web_service.h"

namespace platform {
namespace {

constexpr const char* kActionAttribute = "data-action";

// Frees the parser's tree however the reading ends.
struct ParsedDocument {
  explicit ParsedDocument(std::string_view html)
      : output(gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size())) {}
  ~ParsedDocument() {
    if (output) gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  // A copy would hold the same tree, and both destructors would destroy it.
  ParsedDocument(const ParsedDocument&) = delete;
  ParsedDocument& operator=(const ParsedDocument&) = delete;
  GumboOutput* output;
};

bool IsElement(const GumboNode* node) { return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE; }

const GumboAttribute* ActionOf(const GumboNode* node) {
  return IsElement(node) ? gumbo_get_attribute(&node->v.element.attributes, kActionAttribute) : nullptr;
}

// In reverse, so the stack hands them out in document order.
void PushChildren(std::vector<const GumboNode*>& stack, const GumboVector& children) {
  // Children A, B, C are pushed C, B, A, so A is popped first. The index is tested before it is
  // decremented, so an empty list ends at once although the type is unsigned.
  for (unsigned i = children.length; i-- > 0;) stack.push_back(static_cast<const GumboNode*>(children.data[i]));
}

// Whitespace runs become one blank; control characters count as whitespace. Cut to the bound on a
// character boundary.
std::string Tidy(const std::string& raw) {
  std::string out;
  bool blank = false;
  for (const char c : raw) {
    if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') {
      // Only noted here and written ahead of the next visible character, so blanks at either end
      // vanish: "  a \n b " becomes "a b". The cast above keeps UTF-8 bytes from 0x80 up from
      // comparing as negative where char is signed.
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  if (out.size() > ExitPage::kMaxTextBytes) {
    // out[cut] is the first byte to go. If it is a UTF-8 continuation byte, the cut moves back to
    // the character's lead byte: a two-byte character at 159 and 160 moves it from 160 to 159,
    // dropping the character whole.
    size_t cut = ExitPage::kMaxTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}

// The text under `root`, leaving out scripts, styles and the buttons nested inside it. Walked with
// a stack of its own, so a deeply nested page cannot exhaust the thread's stack.
std::string TextOf(const GumboNode* root) {
  std::string raw;
  std::vector<const GumboNode*> stack = {root};
  while (!stack.empty()) {
    const GumboNode* node = stack.back();
    stack.pop_back();
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
      raw += node->v.text.text;
      continue;
    }
    if (!IsElement(node)) continue;
    const GumboTag tag = node->v.element.tag;
    if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE) continue;
    // The root is exempt, since Parse also calls this on a button to get its label.
    if (node != root && ActionOf(node)) continue;
    if (tag == GUMBO_TAG_BR) raw += ' ';
    PushChildren(stack, node->v.element.children);
  }
  return Tidy(raw);
}

}  // namespace

std::optional<ExitPage> ExitPage::Parse(std::string_view html) {
  const ParsedDocument document(html);
  if (!document.output) return std::nullopt;
  ExitPage page;
  // Only the first title counts, even when its text is empty.
  bool titled = false;
  size_t leftOut = 0;
  // Past the screen's room, entries are counted and left out.
  const auto keep = [&leftOut](auto& list, auto item, size_t room) {
    if (list.size() < room) {
      list.push_back(std::move(item));
    } else {
      ++leftOut;
    }
  };
  std::vector<const GumboNode*> stack = {document.output->document};
  while (!stack.empty()) {
    const GumboNode* node = stack.back();
    stack.pop_back();
    if (node->type == GUMBO_NODE_DOCUMENT) {
      PushChildren(stack, node->v.document.children);
      continue;
    }
    if (!IsElement(node)) continue;
    const GumboTag tag = node->v.element.tag;
    if (tag == GUMBO_TAG_TITLE && !titled) {
      page.title = TextOf(node);
      titled = true;
    } else if (tag == GUMBO_TAG_P) {
      if (std::string line = TextOf(node); !line.empty()) keep(page.lines, std::move(line), kMaxLines);
    }
    // An empty attribute value makes no button, as there would be nothing to answer with. The
    // label is tidied and cut, but the action keeps the attribute's exact value.
    if (const GumboAttribute* action = ActionOf(node); action && action->value[0] != '\0') {
      std::string label = TextOf(node);
      if (label.empty()) label = Tidy(action->value);
      keep(page.buttons, Button{std::move(label), action->value}, kMaxButtons);
    }
    // Descends into paragraphs and buttons too; that is how a button left out of its paragraph's
    // line still gets its own entry.
    PushChildren(stack, node->v.element.children);
  }
  if (page.buttons.empty()) return std::nullopt;
  if (leftOut) {
    engine::Log::Info("Native sandbox: the exit page has more than fits on the screen; " + std::to_string(leftOut) +
                      " lines and buttons are left out");
  }
  return page;
}

ExitPage ExitPage::Fallback() {
  return {engine::Application::productName(), {"Do you want to exit?"}, {{"Yes", "close"}, {"No", "no"}}};
}

// address_ is declared before request_ and so is initialised first; the request must use the
// member, because the parameter has been moved from.
ExitPageLoad::ExitPageLoad(std::string address, const engine::RequestOptions& options)
    : address_(std::move(address)), request_(engine::WebRequest::Get(address_, options)) {}

bool ExitPageLoad::Poll() {
  if (!request_ || !request_->isDone()) return false;
  const std::string where = engine::WebService::LoggableUrl(address_);
  if (request_->isError()) {
    // The web service has logged the failure itself as an error.
    engine::Log::Info("Native sandbox: the exit page " + where + " did not load (" + request_->error() +
                      "); the plain exit page stands in");
  } else {
    page_ = ExitPage::Parse(request_->text());
    if (!page_) {
      engine::Log::Error("Native sandbox: the exit page " + where +
                         " has no button to answer with; the plain exit page stands in");
    }
  }
  // Dropping the request makes loading() false and every later Poll return false, so the result is
  // announced once.
  request_.reset();
  return true;
}

}  // namespace platform
