// Translations: reading the tab-separated resource, choosing the language (device, name, index,
// dropdown), and pushing texts to the registered labels, including those that appear during a load.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/overlay/overlay.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/localization/dropdown_observer.h"
#include "menus/localization/image_observer.h"
#include "menus/localization/language_handler.h"
#include "menus/localization/select_language_handler.h"
#include "menus/localization/text_reader.h"
#include "menus/localization/ui_text_observer.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using menus::LanguageHandler;
using menus::Localization::TextReader;
namespace ui = engine::ui;

// Runs translations along their whole path: a tab-separated text goes into a file, a TextReader
// loads it into one table per language column, and a LanguageHandler pushes the chosen column's
// texts to the registered observers. The choice is the "LanguageIndex" preference, counted from
// zero over the language columns, so in this text 1 is Spanish. The observer registry, the loading
// flag and the set of reported keys are static and shared between tests, which is why SetUp resets
// them. A typical test makes the reader first, then the labels, then the handler, and steps the
// world before it looks at a label.
constexpr const char* kThreeLanguages =
    "KEY\tEnglish\tSpanish\tFrench\n"
    "PLAY\tPLAY\tJUGAR\tJOUER\n"
    "BACK\tBACK\tVOLVER\tRETOUR\n";

// Sets a locale variable for one test and puts the old value back.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* value) {
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid once the variable changes.
    if (const char* old = std::getenv("LC_ALL")) old_ = old;
    // The last argument 1 overwrites an existing value; with 0 a machine that already sets LC_ALL
    // would keep its own locale and the case would test that instead.
    setenv("LC_ALL", value, 1);
  }
  ~ScopedLocale() {
    if (old_) {
      setenv("LC_ALL", old_->c_str(), 1);
    } else {
      // A variable that was absent is removed again rather than set to an empty string, since
      // getenv tells the two apart.
      unsetenv("LC_ALL");
    }
  }

 private:
  // Empty when LC_ALL was not set at all, which the destructor must distinguish from a variable
  // set to "".
  std::optional<std::string> old_;
};

// GoogleTest builds a new fixture object for each test and calls SetUp after its constructor, so
// the world already exists when the static state is cleared.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Labels from an earlier test would otherwise still be registered when this test's handler
    // pushes its texts.
    LanguageHandler::observers.clear();
    // Put back to the state during a load, in which a label that wakes waits for the push at the
    // end. A test that left it false would make the next test's labels ask for their text as soon
    // as they wake.
    LanguageHandler::isSceneLoading = true;
    // A key reported by an earlier test would count as already logged, and the tests that expect
    // its error line would miss it.
    LanguageHandler::missingTextKeys.clear();
  }

  // The settings' language list, wired as the scenes wire it, started.
  ui::Dropdown* LanguageDropdown() {
    GameObject* go = GameObject::Create("LanguageDrop");
    // Kept inactive until the components know each other; otherwise they would wake with their
    // references still unset.
    go->SetActive(false);
    auto* dropdown = go->AddComponent<ui::Dropdown>();
    dropdown->captionText = GameObject::Create("Caption", go->transform())->AddComponent<ui::Text>();
    auto* select = go->AddComponent<menus::SelectLanguageHandler>();
    select->dropDownListMultiLanguage = dropdown;
    // The index the event passes is dropped, since SelectLanguage takes none. The listener keeps a
    // plain pointer, which is fine here because both components sit on the same object.
    dropdown->onValueChanged.AddListener([select](int) { select->SelectLanguage(); });
    go->SetActive(true);
    // The options are filled in by this frame, so callers can compare the list as soon as the
    // function returns.
    world.Step();
    return dropdown;
  }

  // The translations from `text` written to a file, read as the game reads them.
  TextReader* Reader(const std::string& text) {
    const std::filesystem::path file = world.dataDir() / "MultiLanguageData";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it. Binary mode keeps "\r\n" as written. A second call in one
    // test truncates the file, so only the newest text is read.
    std::ofstream(file, std::ios::binary) << text;
    return ReaderOf(file.string());
  }
  TextReader* ReaderOf(const std::string& resource) {
    GameObject* go = GameObject::Create("Localization");
    go->SetActive(false);
    auto* reader = go->AddComponent<TextReader>();
    // Set while the object is inactive, because the file is read on waking: the tests look at
    // allLanguages right after this call, without a step.
    reader->resourceFileName = resource;
    go->SetActive(true);
    return reader;
  }

  // The handler needs no wiring, so it is added to an active object. Callers step the world
  // afterwards, and that is when the stored or device language reaches the labels.
  LanguageHandler* Handler() { return GameObject::Create("LanguageHandler")->AddComponent<LanguageHandler>(); }

  // `built` stands for the text the screen was made with. Its default matches no translation, so a
  // label that was not updated cannot pass for a translated one.
  ui::Text* Translated(const std::string& key, const std::string& built = "built") {
    GameObject* go = GameObject::Create("Label " + key);
    // Woken once complete, as a template or a scene build wakes it.
    go->SetActive(false);
    auto* label = go->AddComponent<ui::Text>();
    label->text = built;
    auto* observer = go->AddComponent<menus::UITextObserver>();
    observer->textHolder = label;
    observer->key = key;
    go->SetActive(true);
    return label;
  }

  testing_support::TestWorld world;
};

// The header is trimmed, so "Spanish\r" becomes SPANISH, while texts are kept byte for byte and
// the last column holds "JUGAR\r".
TEST_F(LocalizationTest, HeaderNamesAreUpperCasedAndTrimmedAndCarriageReturnsStayInTexts) {
  TextReader* reader = Reader("KEY\t english \tSpanish\r\nPLAY\tPLAY\tJUGAR\r\nBACK\tBACK\tVOLVER\r\n");
  ASSERT_EQ(TextReader::numberOfLanguages, 2);
  // An assertion rather than an expectation: with fewer languages the indexing below would run
  // past the end.
  ASSERT_EQ(reader->allLanguages.size(), 2u);
  EXPECT_EQ(reader->allLanguages[0].name, "ENGLISH");
  EXPECT_EQ(reader->allLanguages[1].name, "SPANISH");
  EXPECT_EQ(reader->allLanguages[0].ValueOfKey("PLAY"), "PLAY");
  EXPECT_EQ(reader->allLanguages[1].ValueOfKey("PLAY"), "JUGAR\r");
  EXPECT_EQ(reader->allLanguages[1].ValueOfKey("BACK"), "VOLVER\r");
  // An unknown key gives an empty string, the same answer as a key whose text is empty.
  EXPECT_EQ(reader->allLanguages[0].ValueOfKey("MISSING"), "");
  EXPECT_EQ(TextReader::Instance.get(), reader);
  EXPECT_FALSE(world.HasLog("Localization", engine::LogLevel::Error)) << "a final line feed is no damage";
}

// The second PLAY row is ignored in both columns, so neither GO nor VAMOS shows up. The two tabs
// after EMPTY enclose an empty English text, which keeps VACIO in the Spanish column instead of
// sliding it one to the left.
TEST_F(LocalizationTest, FirstOccurrenceOfAKeyWinsInEveryLanguageAndEmptyColumnsCount) {
  TextReader* reader = Reader("KEY\tEnglish\tSpanish\nPLAY\tPLAY\tJUGAR\nPLAY\tGO\tVAMOS\nEMPTY\t\tVACIO\n");
  EXPECT_EQ(reader->allLanguages[0].ValueOfKey("PLAY"), "PLAY");
  EXPECT_EQ(reader->allLanguages[1].ValueOfKey("PLAY"), "JUGAR");
  EXPECT_EQ(reader->allLanguages[0].ValueOfKey("EMPTY"), "");
  EXPECT_EQ(reader->allLanguages[1].ValueOfKey("EMPTY"), "VACIO");
}

TEST_F(LocalizationTest, ReadingStopsAtAShortLineKeepingWhatCameBefore) {
  TextReader* reader = Reader("KEY\tEnglish\tSpanish\nPLAY\tPLAY\tJUGAR\nBACK\tBACK\nNEXT\tNEXT\tSIGUIENTE\n");
  EXPECT_EQ(reader->allLanguages[1].ValueOfKey("PLAY"), "JUGAR");
  // The short row is dropped whole, even though its English text was there.
  EXPECT_EQ(reader->allLanguages[0].ValueOfKey("BACK"), "");
  EXPECT_EQ(reader->allLanguages[0].ValueOfKey("NEXT"), "") << "nothing after the short line is read";
  EXPECT_TRUE(world.HasLog("line 3 has 2 of 3 columns", engine::LogLevel::Error));
}

// Whatever is wrong with the resource, the reader must return, log one error and leave the labels
// usable.
TEST_F(LocalizationTest, MissingOrDamagedResourceLogsOneLineAndLabelsKeepTheirEnglish) {
  struct Case {
    const char* what;
    std::optional<std::string> text;  // nothing: read `path` instead
    std::string path;
    // A fragment of the expected error, enough to tell the kinds of damage apart.
    const char* line;
  };
  const std::filesystem::path fifo = world.dataDir() / "MultiLanguageFifo";
  // No process writes to this FIFO, so an ordinary blocking open for reading would wait forever.
  // The file type has to be noticed first.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The oversized text is a good header followed by 5 << 20 = 5,242,880 letters without a tab. It
  // must be refused for its size, not reported as a short line.
  const Case cases[] = {
      {"missing", std::nullopt, (world.dataDir() / "nowhere" / "MultiLanguageData").string(), "cannot read"},
      {"empty", std::string(""), "", "names no language"},
      {"no language column", std::string("KEY\nPLAY\n"), "", "names no language"},
      {"far too large", "KEY\tEnglish\tSpanish\n" + std::string(5u << 20, 'x'), "", "larger than"},
      // Reading either of these never ended.
      {"a FIFO", std::nullopt, fifo.string(), "not a regular file"},
      {"an endless device", std::nullopt, "/dev/zero", "not a regular file"},
  };
  for (const Case& c : cases) {
    LanguageHandler::observers.clear();
    // The error count below is per case, so lines from the previous round must go.
    world.ClearLogs();
    if (c.text) {
      Reader(*c.text);
    } else {
      ReaderOf(c.path);
    }
    ui::Text* label = Translated("PLAY", "PLAY");
    LanguageHandler* handler = Handler();
    world.Step();
    // Asks for a language when no table was loaded. That must neither index into an empty list nor
    // blank the label.
    handler->SetLanguageIndex(1);
    EXPECT_EQ(label->text, "PLAY") << c.what;
    // The count covers loading, the handler's start and the push to the label, so the label's
    // missing key may not add a second error to the resource's own.
    int errors = 0;
    for (const engine::LogLine& line : world.logs()) errors += line.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1) << c.what;
    EXPECT_TRUE(world.HasLog(c.line, engine::LogLevel::Error)) << c.what;
    Destroy(label->gameObject());
    Destroy(handler->gameObject());
    // Gives the two removals a frame to take effect before the next case builds the same objects
    // again.
    world.Step();
  }
}

// A stored index beats the device: es_ES with 2 stored stays at 2 and shows JOUER. Japanese has no
// column, so nothing is stored and the label shows the first language.
TEST_F(LocalizationTest, DeviceLanguageChoosesTheIndexOnlyWhenAColumnHasIt) {
  struct Case {
    const char* locale;
    std::optional<int> stored;  // "LanguageIndex" before the start
    std::optional<int> after;   // nothing: the key stays absent
    const char* shows;
  };
  const Case cases[] = {{"es_ES.UTF-8", std::nullopt, 1, "JUGAR"},
                        {"fr_FR", std::nullopt, 2, "JOUER"},
                        {"ja_JP.UTF-8", std::nullopt, std::nullopt, "PLAY"},
                        {"es_ES.UTF-8", 2, 2, "JOUER"},
                        // A machine without a language set reads as English, not as an unknown one.
                        {"C.UTF-8", std::nullopt, 0, "PLAY"},
                        {"C", std::nullopt, 0, "PLAY"},
                        {"POSIX", std::nullopt, 0, "PLAY"}};
  for (const Case& c : cases) {
    // Each round is a fresh launch. Preferences outlive the restart, so the index is deleted as
    // well, and the static state is reset by calling SetUp by hand.
    world.RestartEngine();
    SetUp();
    PlayerPrefs::DeleteKey("LanguageIndex");
    if (c.stored) PlayerPrefs::SetInt("LanguageIndex", *c.stored);
    // Must be in place before the step below, in which the handler starts and asks for the device
    // language. It ends with the round, so the next one begins from the machine's own value.
    ScopedLocale locale(c.locale);
    Reader(kThreeLanguages);
    ui::Text* label = Translated("PLAY");
    Handler();
    world.Step();
    if (c.after) {
      // The default of -1 separates a missing key from a stored 0, which matters for the "C" and
      // "POSIX" rows that expect English to be written.
      EXPECT_EQ(PlayerPrefs::GetInt("LanguageIndex", -1), *c.after) << c.locale;
    } else {
      EXPECT_FALSE(PlayerPrefs::HasKey("LanguageIndex")) << c.locale << ": tried again at the next start";
    }
    EXPECT_EQ(label->text, c.shows) << c.locale;
  }
}

TEST_F(LocalizationTest, ChoosingByNameOrIndexUpdatesEveryLabelAndPicture) {
  Reader(kThreeLanguages);
  ui::Text* play = Translated("PLAY");
  GameObject* sign = GameObject::Create("Sign");
  auto* image = sign->AddComponent<ui::Image>();
  auto* pictures = sign->AddComponent<menus::ImageObserver>();
  pictures->targetImg = image;
  // Pictures are chosen by language index and must follow the column order of the header: index 1
  // gives sign_es.
  pictures->sourceSprites = {{"sign_en"}, {"sign_es"}, {"sign_fr"}};
  LanguageHandler* handler = Handler();
  world.Step();

  // Names are matched without regard to case against the upper-cased header, so this finds SPANISH
  // and stores 1.
  handler->SetLanguageIndex("sPaNiSh");
  EXPECT_EQ(PlayerPrefs::GetInt("LanguageIndex", -1), 1);
  EXPECT_EQ(play->text, "JUGAR");
  EXPECT_EQ(image->sprite.name, "sign_es");

  handler->SetLanguageIndex("Klingon");
  EXPECT_EQ(PlayerPrefs::GetInt("LanguageIndex", -1), 1) << "no such column: the index stays";

  handler->SetLanguageIndex(2);
  EXPECT_EQ(play->text, "JOUER");
  EXPECT_EQ(image->sprite.name, "sign_fr");

  // A stored index the file has no column for reads the first language instead of failing.
  handler->SetLanguageIndex(7);
  EXPECT_EQ(play->text, "PLAY");
  EXPECT_EQ(image->sprite.name, "sign_fr") << "no picture for it: the picture stays";
}

// A key one language lacks (or leaves empty) must not blank what the screen built: each label and
// dropdown option falls back to its own built text, not to the last language's, and the key is
// logged once however often the texts are pushed.
TEST_F(LocalizationTest, KeyALanguageLacksKeepsTheBuiltTextAndIsLoggedOncePerKey) {
  // Three situations in one file: WHEEL has a text everywhere, TILT is empty in Spanish alone, and
  // NOT_IN_FILE has no row.
  Reader("KEY\tEnglish\tSpanish\tFrench\n"
         "PLAY\tPLAY\tJUGAR\tJOUER\n"
         "TILT\tTILT\t\tINCLINAISON\n"
         "WHEEL\tWHEEL\tVOLANTE\tVOLANT\n");
  ui::Text* missing = Translated("NOT_IN_FILE", "Built text");
  ui::Text* emptyInSpanish = Translated("TILT", "tilt as built");
  GameObject* go = GameObject::Create("SteerDrop");
  go->SetActive(false);
  auto* dropdown = go->AddComponent<ui::Dropdown>();
  dropdown->options = {"tilt", "wheel", "buttons"};
  auto* options = go->AddComponent<menus::DropdownObserver>();
  options->dropdown = dropdown;
  // Keys belong to options by position, so "buttons" is the option whose key has no entry.
  options->optionKeys = {"TILT", "WHEEL", "NOT_IN_FILE"};
  go->SetActive(true);
  LanguageHandler* handler = Handler();
  world.Step();

  // French comes before Spanish on purpose: it replaces the built text, so the next switch shows
  // whether TILT returns to "tilt as built" or is stuck on INCLINAISON.
  handler->SetLanguageIndex(2);
  EXPECT_EQ(missing->text, "Built text");
  EXPECT_EQ(emptyInSpanish->text, "INCLINAISON");
  EXPECT_EQ(dropdown->options, (std::vector<std::string>{"INCLINAISON", "VOLANT", "buttons"}));

  handler->SetLanguageIndex(1);
  EXPECT_EQ(emptyInSpanish->text, "tilt as built") << "the built text, not the French one shown before";
  EXPECT_EQ(dropdown->options, (std::vector<std::string>{"tilt", "VOLANTE", "buttons"}));
  // Choosing the same language again and pushing by hand repeat the failed lookups, which must not
  // add log lines.
  handler->SetLanguageIndex(1);
  handler->UpdateLanguageText();

  int lines = 0;
  // The comparison adds 0 or 1 per line, and the quotes make it match the key as the log prints
  // it.
  for (const engine::LogLine& line : world.logs()) lines += line.text.find("\"NOT_IN_FILE\"") != std::string::npos;
  EXPECT_EQ(lines, 1) << "one line for the key, though a label and an option lack it and texts were pushed often";
  EXPECT_TRUE(world.HasLog("no SPANISH text for key \"TILT\"", engine::LogLevel::Error));
  EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("NOT_IN_FILE"), "") << "the lookup itself still reports nothing";
}

TEST_F(LocalizationTest, LanguageDropdownListsTheHeaderAndChoosesByCaption) {
  Reader(kThreeLanguages);
  // Stored before the handler and the list start, so the list has to open on French rather than on
  // its first option.
  PlayerPrefs::SetInt("LanguageIndex", 2);
  ui::Text* play = Translated("PLAY");
  Handler();
  ui::Dropdown* dropdown = LanguageDropdown();

  EXPECT_EQ(dropdown->options, (std::vector<std::string>{"ENGLISH", "SPANISH", "FRENCH"}));
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(dropdown->captionText->text, "FRENCH");
  // Fires onValueChanged, whose listener calls SelectLanguage. Preference and label are checked
  // without a step, so the change has to happen within this call.
  dropdown->SetValue(1);
  EXPECT_EQ(PlayerPrefs::GetInt("LanguageIndex", -1), 1);
  EXPECT_EQ(play->text, "JUGAR");
}

// With a "LANGUAGE_NAME" entry each option is the language's own name, and choosing one still
// chooses its column.
TEST_F(LocalizationTest, LanguageDropdownListsEachLanguageByItsOwnName) {
  // The row ends in a tab, which makes the French text empty yet present. Without that tab the row
  // would have three of four columns and count as short.
  Reader(std::string(kThreeLanguages) + "LANGUAGE_NAME\tEnglish\tEspañol\t\n");
  PlayerPrefs::SetInt("LanguageIndex", 0);
  ui::Text* play = Translated("PLAY");
  Handler();
  ui::Dropdown* dropdown = LanguageDropdown();

  // French has no own name in this file: its column's name stands in.
  EXPECT_EQ(dropdown->options, (std::vector<std::string>{"English", "Español", "FRENCH"}));
  // "Español" matches no header name, so the choice has to be traced back to its column and cannot
  // be looked up by the caption alone.
  dropdown->SetValue(1);
  EXPECT_EQ(PlayerPrefs::GetInt("LanguageIndex", -1), 1);
  EXPECT_EQ(play->text, "JUGAR");
  dropdown->SetValue(2);
  EXPECT_EQ(PlayerPrefs::GetInt("LanguageIndex", -1), 2);
  EXPECT_EQ(play->text, "JOUER");
}

// Toasts carry fixed English texts; they come on screen in the player's language when a "TOAST_"
// entry has the text, and as given otherwise.
TEST_F(LocalizationTest, ToastsShowInThePlayersLanguage) {
  // A toast is found by its English text, not by its key. "No network" is in the file too, but its
  // key lacks the "TOAST_" prefix, so that toast stays as given.
  Reader(std::string(kThreeLanguages) +
         "TOAST_OFFLINE\tNetwork Not Available\tRed no disponible\tRéseau indisponible\n"
         "OFFLINE_LABEL\tNo network\tSin red\tPas de réseau\n");
  PlayerPrefs::SetInt("LanguageIndex", 1);
  Handler();
  world.Step();
  struct Case {
    const char* toast;
    const char* shows;
  };
  const Case cases[] = {{"Network Not Available", "Red no disponible"},
                        // Only fixed messages are looked up, not any label's text.
                        {"No network", "No network"},
                        {"Something else", "Something else"}};
  for (const Case& c : cases) {
    engine::Overlay::Get().ShowToast(c.toast, 0.1f);
    EXPECT_EQ(engine::Overlay::Get().currentToast(), c.shows) << c.toast;
    // Longer than the toast's 0.1 seconds, so it is gone before the next case shows its own.
    world.StepSeconds(0.2);
  }
  // A language chosen while a toast waits is the one it shows in.
  engine::Overlay::Get().ShowToast("Something else", 0.5f);
  // Waits behind the first toast, which lasts 0.5 seconds. After 0.6 seconds this one is showing,
  // and its French text proves that translation happens on display and not when the toast is
  // queued.
  engine::Overlay::Get().ShowToast("Network Not Available", 0.5f);
  LanguageHandler::instance()->SetLanguageIndex(2);
  world.StepSeconds(0.6);
  EXPECT_EQ(engine::Overlay::Get().currentToast(), "Réseau indisponible");
}

TEST_F(LocalizationTest, LabelsEnabledDuringALoadAreUpdatedOnceAfterItAndLaterOnesAtOnce) {
  // Records what the handler sends: the number of calls reveals a double update that the final
  // text would hide.
  struct Counter : menus::Observer {
    int calls = 0;
    std::string last;
    void OnLanguageChanged(const std::string& value) override {
      ++calls;
      last = value;
    }
  };
  PlayerPrefs::SetInt("LanguageIndex", 1);
  Reader(kThreeLanguages);
  // Handler and reader must outlive the scene change, or nothing would be left to push texts when
  // the new scene is ready.
  DontDestroyOnLoad(Handler()->gameObject());
  DontDestroyOnLoad(TextReader::Instance->gameObject());
  world.Step();

  // A static can be used without a capture, so the registered builder holds no reference to this
  // test's stack.
  static engine::Ref<Counter> inScene;
  // The static is initialised once per process, so a repeated run would otherwise begin with the
  // previous run's object.
  inScene = nullptr;
  engine::SceneManager::Register("LocalizationScene", 90, [](engine::SceneStages&) {
    auto* counter = GameObject::Create("Counter")->AddComponent<Counter>();
    counter->key = "BACK";
    inScene = counter;
  });
  engine::SceneManager::LoadScene("LocalizationScene");
  world.Step();
  ASSERT_TRUE(inScene);
  // One call, not two: enabling during the load stays silent and the push at its end does the
  // telling.
  EXPECT_EQ(inScene->calls, 1);
  EXPECT_EQ(inScene->last, "VOLVER");
  EXPECT_FALSE(LanguageHandler::isSceneLoading);

  ui::Text* late = Translated("PLAY");
  EXPECT_EQ(late->text, "JUGAR") << "after the load a new label is told at once";
  late->gameObject()->SetActive(false);
  // Counter and the late label were both registered; disabling the label leaves Counter.
  EXPECT_EQ(LanguageHandler::observers.size(), 1u) << "a disabled label leaves the registry";
}

// The game's own file: every entry has a text in every language, so no label empties in any of them.
TEST_F(LocalizationTest, PackedTranslationsCoverEveryKeyInFiveLanguages) {
  TextReader* reader = ReaderOf(TextReader::kDefaultResource);
  ASSERT_EQ(reader->allLanguages.size(), 5u);
  const char* names[] = {"ENGLISH", "SPANISH", "FRENCH", "GERMAN", "PORTUGUESE"};
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(reader->allLanguages[k].name, names[k]);
  // Keeps the loops below from passing on an empty or nearly empty table.
  EXPECT_GT(reader->allLanguages[0].keyValuePair.size(), 40u);
  for (const auto& language : reader->allLanguages) {
    EXPECT_EQ(language.keyValuePair.size(), reader->allLanguages[0].keyValuePair.size()) << language.name;
    for (const auto& [key, text] : language.keyValuePair) {
      EXPECT_FALSE(text.empty()) << language.name << " " << key;
      // A file saved with "\r\n" line ends would leave a carriage return on each text of the last
      // column, because the reader does not strip it.
      EXPECT_EQ(text.find('\r'), std::string::npos) << language.name << " " << key;
    }
  }
  for (const char* key : {"COINS", "CRASHED", "PLAY", "GARAGE", "DRIVE_FREE_RIDE", "HELP_LINE_4", "LOADING", "OWNED"}) {
    EXPECT_NE(reader->allLanguages[0].ValueOfKey(key), "") << key;
  }
  // Each language is listed by its own name.
  const char* own[] = {"English", "Español", "Français", "Deutsch", "Português"};
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(reader->allLanguages[k].ValueOfKey("LANGUAGE_NAME"), own[k]);
  // Every fixed message the player may see as a toast has its entry, the English text exactly as sent.
  for (const char* toast :
       {"Network Not Available", "Internet Not Available", "No Ads please try later...", "2000 Cash Added Successfully",
        "1000 Cash Added Successfully", "Facebook App Not Installed", "WhatsApp  Not Installed",
        "Twitter App Not Installed", "Instagram App Not Installed", "Not enough coins"}) {
    // The text must equal the message byte for byte, including one that has two spaces in a row,
    // and must sit under a "TOAST_" key, or the toast would appear untranslated.
    bool found = false;
    for (const auto& [key, text] : reader->allLanguages[0].keyValuePair)
      found |= key.starts_with("TOAST_") && text == toast;
    EXPECT_TRUE(found) << toast;
  }
  EXPECT_FALSE(world.HasLog("Localization", engine::LogLevel::Error));
}

}  // namespace
