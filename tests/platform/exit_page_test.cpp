// The exit page: read from the operations server's HTML, fetched from a loopback server, shown as
// a full-screen panel whose buttons answer WebViewCallback, and replaced by the plain exit page
// whenever the real one cannot be had.

#include "platform/exit_page.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "companion_fixture.h"
#include "engine/net/scripted_web_backend.h"
#include "support/loopback_server.h"

namespace companion_testing {
namespace {

using engine::LogLevel;
using engine::OverlayKind;
using platform::ExitPage;
using namespace std::chrono_literals;

// One row of the parse table. An empty page means Parse must refuse the html. The name becomes the
// suffix of the generated test's name, so it must be unique and made of characters GoogleTest
// accepts there, letters and digits.
struct ParseCase {
  const char* name;
  std::string html;
  std::optional<ExitPage> page;
};

// GoogleTest finds this overload by the argument's type and uses it when it describes a parameter.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ExitPageParse : public ::testing::TestWithParam<ParseCase> {};

// Whether a page came back at all is compared first, with an assertion that ends the test, because
// the checks below dereference both the parsed and the expected page.
TEST_P(ExitPageParse, ReadsTitleLinesAndButtons) {
  const std::optional<ExitPage> page = ExitPage::Parse(GetParam().html);
  ASSERT_EQ(page.has_value(), GetParam().page.has_value());
  // Both sides are known to agree by now, so no page here means the row expected a refusal and
  // there is nothing left to compare.
  if (!page) return;
  EXPECT_EQ(page->title, GetParam().page->title);
  EXPECT_EQ(page->lines, GetParam().page->lines);
  EXPECT_EQ(page->buttons, GetParam().page->buttons);
}

// Four different tags carry data-action, so the attribute and not the tag makes a button. The
// first paragraph has a run of spaces and a line break that must shrink to single spaces, and the
// paragraph written by the script must not turn up as a third line. The loopback server's routes
// serve this page too.
const char* const kPage = R"(<!DOCTYPE html>
<html><head><title>Leaving so soon?</title><style>p { color: red }</style></head>
<body>
  <p>Thanks for riding   Highway
     Throttle!</p>
  <p>Try our other games:</p>
  <a href="#" data-action="com.quorvex.bikestunt"><img src="stunt.png">Bike Stunt</a>
  <button data-action="rateit">Rate Us</button>
  <div data-action="no">Keep Riding</div>
  <span data-action="close">Exit</span>
  <script>document.write("<p>never a line</p>")</script>
</body></html>)";

// A br becomes a plain space while nbsp stays U+00A0, so "one<br>two&nbsp;three" keeps two
// different separators. An unclosed title takes all the markup after it as its text, which leaves
// no button, and a page without buttons is refused. The PNG row passes its length of 16 because
// its bytes contain zeros, and a plain C string would end at the first of them, after eight bytes.
INSTANTIATE_TEST_SUITE_P(
    Pages, ExitPageParse,
    ::testing::Values(
        ParseCase{"TheServersPage", kPage,
                  ExitPage{"Leaving so soon?",
                           {"Thanks for riding Highway Throttle!", "Try our other games:"},
                           {{"Bike Stunt", "com.quorvex.bikestunt"},
                            {"Rate Us", "rateit"},
                            {"Keep Riding", "no"},
                            {"Exit", "close"}}}},
        ParseCase{"ButtonsInsideAParagraphAreNotItsText",
                  R"(<title>Bye</title><p>Sure? <b>Really</b> <a data-action="close">Yes</a></p>)",
                  ExitPage{"Bye", {"Sure? Really"}, {{"Yes", "close"}}}},
        ParseCase{"EntitiesAndLineBreaks",
                  R"(<title>Fish &amp; Chips</title><p>one<br>two&nbsp;three</p><i data-action="no">&lt;No&gt;</i>)",
                  ExitPage{"Fish & Chips", {"one two\u00a0three"}, {{"<No>", "no"}}}},
        ParseCase{"AnUnclosedTitleSwallowsThePage",
                  R"(<title>Broken<p>first<div data-action="close">Exit<div data-action="no">Stay)", std::nullopt},
        ParseCase{"UnclosedBodyTags",
                  R"(<html><title>T</title><p>first<p>second<div data-action="close">Exit<div data-action="no">Stay)",
                  ExitPage{"T", {"first", "second"}, {{"Exit", "close"}, {"Stay", "no"}}}},
        ParseCase{"AButtonWithoutTextShowsItsAction", R"(<a data-action="rateit"><img src="star.png"></a>)",
                  ExitPage{"", {}, {{"rateit", "rateit"}}}},
        ParseCase{"AnEmptyActionIsNoButton", R"(<a data-action="">Nothing</a><a data-action="no">No</a>)",
                  ExitPage{"", {}, {{"No", "no"}}}},
        ParseCase{"NoButtonsIsUnreadable", R"(<title>Exit</title><p>Bye</p><a href="/close">Exit</a>)", std::nullopt},
        ParseCase{"EmptyDocument", "", std::nullopt},
        ParseCase{"NotHtmlAtAll", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExitPageLimits, ALongPageKeepsWhatFitsOnTheScreen) {
  std::string html = "<title>" + std::string(400, 'T') + "</title>";
  for (int i = 0; i < 12; ++i) html += "<p>line " + std::to_string(i) + "</p>";
  for (int i = 0; i < 6; ++i) html += "<a data-action=\"a" + std::to_string(i) + "\">B" + std::to_string(i) + "</a>";
  // This paragraph comes after the line limit has been reached, and after the buttons, so it must
  // not push out a line that was already kept.
  html += "<p>" + std::string(60, 'x') + "\xc3\xa9" + std::string(200, 'y') + "</p>";
  const std::optional<ExitPage> page = ExitPage::Parse(html);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title, std::string(ExitPage::kMaxTextBytes, 'T'));
  ASSERT_EQ(page->lines.size(), ExitPage::kMaxLines);
  EXPECT_EQ(page->lines.back(), "line 7");
  ASSERT_EQ(page->buttons.size(), ExitPage::kMaxButtons);
  EXPECT_EQ(page->buttons.back().action, "a3");
}

TEST(ExitPageLimits, TextIsCutOnACharacterBoundary) {
  // The é takes two bytes, 0xC3 0xA9, so the label is one byte over the limit. A cut at exactly
  // kMaxTextBytes would leave a lone 0xC3, which is not valid UTF-8. The whole character has to
  // go, leaving a label one byte shorter than the limit.
  const std::string html = "<a data-action=\"no\">" + std::string(ExitPage::kMaxTextBytes - 1, 'x') + "\xc3\xa9</a>";
  const std::optional<ExitPage> page = ExitPage::Parse(html);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->buttons[0].label, std::string(ExitPage::kMaxTextBytes - 1, 'x'));
}

// As deep as the sandbox's size bound lets a page be.
TEST(ExitPageLimits, ADeeplyNestedPageIsReadWithoutRunningOutOfStack) {
  std::string html;
  // The divs are never closed, so every five bytes add a level of nesting. The loop stops within
  // 40 bytes of the bound, which leaves room for the 31 bytes of the closing link.
  const auto bound = static_cast<size_t>(platform::NativeSandboxSettings{}.exitPageMaxBytes);
  while (html.size() + 40 < bound) html += "<div>";
  html += "<a data-action=\"close\">Exit</a>";
  const std::optional<ExitPage> page = ExitPage::Parse(html);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->buttons, (std::vector<ExitPage::Button>{{"Exit", "close"}}));
}

// The operations server on the loopback interface.
class ExitPageServer : public CompanionTest {
 protected:
  // Each route stands for one outcome of a load: a good page, a second good page, one that cannot
  // be read, an error status, one that is too large, one held back until the test releases it, and
  // one that is too slow.
  ExitPageServer() : CompanionTest({.frameTime = 1.0 / 60.0, .realWeb = true, .dataDir = {}}) {
    auto& s = server.server();
    s.Get("/exit", [](const httplib::Request&, httplib::Response& res) { res.set_content(kPage, "text/html"); });
    s.Get("/portrait", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"(<title>Portrait</title><a data-action="no">Stay</a>)", "text/html");
    });
    s.Get("/no-buttons", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<title>Exit</title><p>Bye</p>", "text/html");
    });
    // The body is the good page, so only the status can make this load fail.
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content(kPage, "text/html");
    });
    // The padding is 40 KiB of spaces after a page that would otherwise parse, so only the size
    // can be the reason for refusing it.
    s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kPage) + std::string(40 * 1024, ' '), "text/html");
    });
    // The handler runs on a server thread and waits for OpenGate. The predicate covers a gate
    // opened before the request arrived, and the five-second limit lets the handler finish even if
    // nobody opens it.
    s.Get("/gated", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(gateMutex);
      gateChanged.wait_for(lock, 5s, [this] { return gateOpen; });
      res.set_content(R"(<title>Arrived late</title><a data-action="close">Exit</a>)", "text/html");
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server.Sleep(3s);
      res.set_content(kPage, "text/html");
    });
  }
  // A test that ends early, on a failed assertion for instance, may leave a /gated handler
  // waiting. Opening the gate here spares it the rest of its five seconds.
  ~ExitPageServer() override { OpenGate(); }

  // May be called repeatedly, since the gate never closes again; a test that opens it does so once
  // more through the destructor. The flag changes under the mutex so that a waiting handler cannot
  // miss it, and the notification follows the unlock so that the woken thread can take the mutex
  // at once.
  void OpenGate() {
    {
      std::lock_guard lock(gateMutex);
      gateOpen = true;
    }
    gateChanged.notify_all();
  }

  // With an address the call only starts loading. The same call without arguments is what puts the
  // page on the screen.
  void Preload(const std::string& path) { sandbox->Call("showWebView", {server.url(path), "PluginManager"s}); }

  // Frames until the preload has an outcome, or five seconds of real time.
  bool StepUntilLoaded() {
    // The limit is in real time because the transfer runs over a real socket, whatever time the
    // frames simulate. The short sleep gives the server's threads a chance to run between frames.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (sandbox->exitPageLoading() && std::chrono::steady_clock::now() < deadline) {
      world.Step();
      std::this_thread::sleep_for(2ms);
    }
    // Asks for the state again instead of reporting the time-out, so a load that ends in the last
    // frame still counts. True means the load is over, not that it succeeded.
    return !sandbox->exitPageLoading();
  }

  testing_support::LoopbackServer server;
  std::mutex gateMutex;
  std::condition_variable gateChanged;
  // Guarded by gateMutex: the test's thread writes it and a server thread reads it.
  bool gateOpen = false;
};

TEST_F(ExitPageServer, ThePreloadedPageIsShownAndItsButtonsAnswer) {
  Initilize();
  Preload("/exit");
  ASSERT_TRUE(StepUntilLoaded());
  sandbox->Call("showWebView");
  const engine::OverlayItem panel = Top();
  ASSERT_EQ(panel.kind, OverlayKind::Panel);
  EXPECT_EQ(panel.title, "Leaving so soon?");
  EXPECT_EQ(panel.text, "Thanks for riding Highway Throttle!\nTry our other games:");
  EXPECT_EQ(panel.buttons, (std::vector<std::string>{"Bike Stunt", "Rate Us", "Keep Riding", "Exit"}));
  EXPECT_TRUE(sandbox->webViewShown());

  ASSERT_TRUE(overlay().Press(panel.id, "Rate Us"));
  // Both buttons are pressed before a frame runs, so the check below also shows that no answer is
  // lost and that they arrive in the order of the presses. A button answers with its action, not
  // its label: "Rate Us" sends "rateit".
  ASSERT_TRUE(overlay().Press(panel.id, "Bike Stunt"));
  EXPECT_EQ(AnswersAfterAFrame(),
            (std::vector<Answer>{{"WebViewCallback", "rateit"}, {"WebViewCallback", "com.quorvex.bikestunt"}}));
  // The page stays until the game hides it.
  EXPECT_EQ(Top().id, panel.id);
  // Showing a page that is already up must keep the same panel, which the unchanged id proves.
  sandbox->Call("showWebView");
  EXPECT_EQ(Top().id, panel.id);
  sandbox->Call("hideWebView");
  EXPECT_EQ(Top().kind, OverlayKind::Toast);
  EXPECT_FALSE(sandbox->webViewShown());
  EXPECT_EQ(ErrorCount(), 0u);
}

// The first load is allowed to finish, so the second replaces a page that is ready to show and not
// one still on its way.
TEST_F(ExitPageServer, ASecondPreloadReplacesThePage) {
  Initilize();
  Preload("/exit");
  ASSERT_TRUE(StepUntilLoaded());
  Preload("/portrait");
  ASSERT_TRUE(StepUntilLoaded());
  sandbox->Call("showWebView");
  EXPECT_EQ(Top().title, "Portrait");
}

// The log field is a fragment the log must contain, and settings is the text of a settings file,
// or null to keep the defaults.
struct BrokenCase {
  const char* name;
  std::string path;  // empty: a port nothing listens on
  const char* log;
  const char* settings;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added. TestWithParam would bring in that base a second time.
class BrokenExitPage : public ExitPageServer, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenExitPage, LogsOneLineAndThePlainExitPageStandsIn) {
  const BrokenCase& c = GetParam();
  // Written before Initilize so that the file is in place whenever the start-up reads it.
  if (c.settings) WriteDataFile("native_sandbox.json", c.settings);
  Initilize();
  if (c.path.empty()) {
    sandbox->Call("showWebView",
                  {"http://127.0.0.1:" + std::to_string(testing_support::LoopbackServer::FreePort()) + "/exit",
                   "PluginManager"s});
  } else {
    Preload(c.path);
  }
  // Passes for a failed load as well, since it only waits for loading to end.
  ASSERT_TRUE(StepUntilLoaded());
  // One error line: the web service's for a failed transfer, the sandbox's for a page it cannot read.
  EXPECT_EQ(ErrorCount(), 1u);
  EXPECT_TRUE(world.HasLog(c.log));
  EXPECT_TRUE(world.HasLog("the plain exit page stands in"));

  sandbox->Call("showWebView");
  const engine::OverlayItem panel = Top();
  EXPECT_EQ(panel.title, "Highway Throttle");
  EXPECT_EQ(panel.text, "Do you want to exit?");
  EXPECT_EQ(panel.buttons, (std::vector<std::string>{"Yes", "No"}));
  // Pressed in the reverse of the order shown, so the answers must follow the presses. The plain
  // page maps "No" to "no" and "Yes" to "close", the same actions the served page uses.
  ASSERT_TRUE(overlay().Press(panel.id, "No"));
  ASSERT_TRUE(overlay().Press(panel.id, "Yes"));
  EXPECT_EQ(AnswersAfterAFrame(), (std::vector<Answer>{{"WebViewCallback", "no"}, {"WebViewCallback", "close"}}));
  // Still the one error from the load: showing the plain page adds none.
  EXPECT_EQ(ErrorCount(), 1u);
}

// Only NoButtons arrives intact and fails in the parser; the other rows fail as transfers. The
// slow route answers after 3 seconds against a limit of 0.2, so the time-out is reached long
// before the page.
INSTANTIATE_TEST_SUITE_P(Pages, BrokenExitPage,
                         ::testing::Values(BrokenCase{"NoButtons", "/no-buttons", "has no button to answer with",
                                                      nullptr},
                                           BrokenCase{"NotFound", "/missing", "did not load (HTTP 404)", nullptr},
                                           BrokenCase{"Unreachable", "", "did not load", nullptr},
                                           BrokenCase{"LargerThanTheBound", "/huge", "did not load", nullptr},
                                           BrokenCase{"SlowerThanTheTimeOut", "/slow", "did not load",
                                                      R"({"exitPageTimeoutSeconds": 0.2})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExitPageServer, APageStillLoadingIsReplacedWhenItArrives) {
  Initilize();
  Preload("/gated");
  // One frame passes while the gate is shut, so the page is still loading when it is asked for and
  // the plain one has to appear.
  world.Step();
  sandbox->Call("showWebView");
  EXPECT_EQ(Top().title, "Highway Throttle");
  OpenGate();
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // Waits for the title and not for loading to end, because the swap on the screen is what matters
  // here.
  while (Top().title != "Arrived late" && std::chrono::steady_clock::now() < deadline) {
    world.Step();
    std::this_thread::sleep_for(2ms);
  }
  const engine::OverlayItem panel = Top();
  EXPECT_EQ(panel.title, "Arrived late");
  int panels = 0;
  // Each comparison adds 0 or 1. A total of one shows that the late page took the plain page's
  // place and was not stacked on top of it.
  for (const engine::OverlayItem& item : overlay().Shown()) panels += item.kind == OverlayKind::Panel;
  EXPECT_EQ(panels, 1);
  ASSERT_TRUE(overlay().Press(panel.id, "Exit"));
  EXPECT_EQ(AnswersAfterAFrame(), (std::vector<Answer>{{"WebViewCallback", "close"}}));
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(ExitPageServer, ShowingAPageNeverPreloadedShowsThePlainOne) {
  Initilize();
  sandbox->Call("showWebView");
  EXPECT_EQ(Top().buttons, (std::vector<std::string>{"Yes", "No"}));
  // Showing without a preload is logged at Info, unlike a load that failed, which counts as an
  // error.
  EXPECT_TRUE(world.HasLog("no exit page was preloaded", LogLevel::Info));
  ASSERT_TRUE(overlay().Press(Top().id, "Yes"));
  EXPECT_EQ(AnswersAfterAFrame(), (std::vector<Answer>{{"WebViewCallback", "close"}}));
}

struct LocalAddressCase {
  const char* name;
  std::string address;
};

void PrintTo(const LocalAddressCase& c, std::ostream* os) { *os << c.name; }

// Uses the base fixture with its default settings and no loopback server. The web backend's list
// of requests then shows whether anything was sent.
class LocalExitPageAddress : public CompanionTest, public ::testing::WithParamInterface<LocalAddressCase> {};

// The address comes from the configuration; only a web page may stand in the exit page's place.
TEST_P(LocalExitPageAddress, IsRefusedAndThePlainPageShown) {
  // A readable page with a button really exists under the name the NoScheme row uses. If that
  // address were opened as a file, the title would be "Local" and the check below would fail.
  WriteDataFile("exit.html", R"(<title>Local</title><a data-action="close">Exit</a>)");
  Initilize();
  sandbox->Call("showWebView", {GetParam().address, "PluginManager"s});
  // A few frames give a load that was wrongly started time to show itself before the checks.
  world.Step(3);
  EXPECT_FALSE(sandbox->exitPageLoading());
  EXPECT_EQ(ErrorCount(), 1u);
  EXPECT_TRUE(world.HasLog("the exit page address is not a web address", LogLevel::Error));
  sandbox->Call("showWebView");
  EXPECT_EQ(Top().title, "Highway Throttle");
  EXPECT_TRUE(world.web()->requests().empty());
}

// Two addresses have a scheme that is not a web one, and the third has none at all.
INSTANTIATE_TEST_SUITE_P(Addresses, LocalExitPageAddress,
                         ::testing::Values(LocalAddressCase{"File", "file:///etc/hostname"},
                                           LocalAddressCase{"PackedAsset", "jar:file:///app.apk!/assets/exit.html"},
                                           LocalAddressCase{"NoScheme", "exit.html"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace companion_testing
