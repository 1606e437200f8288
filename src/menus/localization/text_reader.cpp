#include "menus/localization/text_reader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/store/atomic_file.h"

namespace menus::Localization {

engine::Ref<TextReader> TextReader::Instance;
int TextReader::numberOfLanguages = 0;

namespace {

// The shipped resource is a few tens of kilobytes; a file far past that is not it.
constexpr size_t kMaxResourceBytes = 4u << 20;

// Empty pieces count: "a\t\tb" is three columns.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(separator, from);
    out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

std::string LanguageName(const std::string& column) {
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  auto first = std::find_if_not(column.begin(), column.end(), blank);
  auto last = std::find_if_not(column.rbegin(), column.rend(), blank).base();
  std::string name(first, first < last ? last : first);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

void TextReader::ReadText(const std::string& text) {
  allLangCombinedText = text;
  // Line feeds only: a carriage return before one stays in the line (and so in the last language's text).
  splitTextsIntoLines = Split(text, '\n');
  allLanguages.clear();
  const std::vector<std::string> header = Split(splitTextsIntoLines.front(), '\t');
  numberOfLanguages = static_cast<int>(header.size()) - 1;
  for (size_t k = 1; k < header.size(); ++k) allLanguages.push_back(Language{LanguageName(header[k]), {}});
  if (numberOfLanguages < 1) {
    engine::Log::Error("Localization: " + resourceFileName + " names no language in its header; texts stay in English");
    return;
  }
  for (size_t j = 1; j < splitTextsIntoLines.size(); ++j) {
    const std::vector<std::string> columns = Split(splitTextsIntoLines[j], '\t');
    if (static_cast<int>(columns.size()) < numberOfLanguages + 1) {
      // The empty line after a final line feed ends the file as well; anything else is damage.
      const bool trailing = j + 1 == splitTextsIntoLines.size() && splitTextsIntoLines[j].empty();
      if (!trailing) {
        engine::Log::Error("Localization: " + resourceFileName + " line " + std::to_string(j + 1) + " has " +
                           std::to_string(columns.size()) + " of " + std::to_string(numberOfLanguages + 1) +
                           " columns; the texts after it are not read");
      }
      return;
    }
    for (int k = 0; k < numberOfLanguages; ++k) {
      allLanguages[static_cast<size_t>(k)].SetKeyValue(columns[0], columns[static_cast<size_t>(k) + 1]);
    }
  }
}

void TextReader::Awake() {
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  const std::filesystem::path file = engine::Application::assetsPath() / resourceFileName;
  std::string text;
  std::string error;
  if (!engine::ReadWholeFile(file, text, kMaxResourceBytes, &error)) {
    numberOfLanguages = 0;
    allLanguages.clear();
    engine::Log::Error("Localization: cannot read " + file.string() + " (" + error + "); texts stay in English");
    return;
  }
  multiLanguageTextAsset = std::move(text);
  ReadText(multiLanguageTextAsset);
}

}  // namespace menus::Localization
