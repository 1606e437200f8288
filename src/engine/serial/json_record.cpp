#include "engine/serial/json_record.h"

#include <charconv>
#include <exception>

#include "engine/core/log.h"

namespace engine::json_detail {
namespace {

// Parser messages quote the document; keep log lines short and free of raw outside bytes.
std::string LogSafe(std::string_view message) {
  constexpr std::size_t kMaxLength = 160;
  std::string safe;
  for (const char c : message.substr(0, kMaxLength)) safe += (c >= ' ' && c <= '~') ? c : '?';
  if (message.size() > kMaxLength) safe += "...";
  return safe;
}

// A whole number keeps a ".0" so that the document still says the field is fractional.
void AppendDecimal(std::string& text, const char* begin, const char* end) {
  text.append(begin, end);
  if (std::string_view(begin, end).find_first_of(".e") == std::string_view::npos) text += ".0";
}

}  // namespace

std::string FieldPath::Text() const {
  std::string text = parent ? parent->Text() : std::string();
  if (name.empty()) {
    text += '[' + std::to_string(index) + ']';
  } else {
    if (!text.empty()) text += '.';
    text += name;
  }
  return text;
}

void LogRefused(const FieldPath& path) {
  Log::Info("JSON field '" + path.Text() + "' has the wrong type or is out of range; keeping its value");
}

std::optional<nlohmann::json> ParseObject(std::string_view text) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    Log::Error("JSON document not read: " + LogSafe(e.what()));
    return std::nullopt;
  }
  if (!document.is_object()) {
    Log::Error(std::string("JSON document not read: expected an object, found ") + document.type_name());
    return std::nullopt;
  }
  return document;
}

void JsonWriter::Separate() {
  if (!first_) text_ += ',';
  first_ = false;
}

void JsonWriter::BeginObject() {
  Separate();
  text_ += '{';
  first_ = true;
}

void JsonWriter::EndObject() {
  text_ += '}';
  first_ = false;
}

void JsonWriter::BeginArray() {
  Separate();
  text_ += '[';
  first_ = true;
}

void JsonWriter::EndArray() {
  text_ += ']';
  first_ = false;
}

void JsonWriter::Key(std::string_view name) {
  // Keys are C++ field names, which never need escaping.
  Separate();
  text_ += '"';
  text_ += name;
  text_ += "\":";
  first_ = true;
}

void JsonWriter::Bool(bool value) {
  Separate();
  text_ += value ? "true" : "false";
}

void JsonWriter::Integer(std::int64_t value) {
  Separate();
  char buffer[24];
  text_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void JsonWriter::Unsigned(std::uint64_t value) {
  Separate();
  char buffer[24];
  text_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void JsonWriter::Float(float value) {
  Separate();
  if (!std::isfinite(value)) {
    text_ += "null";
    return;
  }
  char buffer[40];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  // Readers parse numbers as doubles. For one float (7.038531e-26, and its negative) the shortest
  // text rounds to a double that then rounds to the neighbouring float; the float's exact value as
  // a double always reads back.
  double readBack = 0.0;
  std::from_chars(buffer, end, readBack);
  if (static_cast<float>(readBack) != value) {
    end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value)).ptr;
  }
  AppendDecimal(text_, buffer, end);
}

void JsonWriter::Double(double value) {
  Separate();
  if (!std::isfinite(value)) {
    text_ += "null";
    return;
  }
  char buffer[40];
  AppendDecimal(text_, buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void JsonWriter::String(std::string_view value) {
  Separate();
  // Invalid UTF-8 (a player name cut mid-character) becomes U+FFFD instead of throwing.
  text_ += nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine::json_detail
