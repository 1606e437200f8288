#pragma once
// Reads the tab-separated translation resource once per run: a header naming the languages, then one
// line per key with its text in each language. Kept alive across scene loads.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "menus/localization/language.h"

namespace menus::Localization {

class TextReader : public engine::Component {
 public:
  static constexpr const char* kDefaultResource = "MultiLanguageData";

  // Under the packed assets; an absolute path is taken as it is.
  std::string resourceFileName = kDefaultResource;
  // The resource as loaded.
  std::string multiLanguageTextAsset;
  std::string allLangCombinedText;
  std::vector<std::string> splitTextsIntoLines;
  std::vector<Language> allLanguages;

  static engine::Ref<TextReader> Instance;
  static int numberOfLanguages;

  // Fills allLanguages from the resource's text (also used on its own by tests).
  void ReadText(const std::string& text);

  void Awake() override;
};

}  // namespace menus::Localization
