#pragma once
// Plain records read from JSON documents (downloaded configuration, saved games) and written back.
//
// A record is a struct with default member initialisers that names its fields once:
//
//   struct Tuning {
//     std::string name = "a";
//     int count = 3;
//     HT_RECORD(name, count)
//   };
//
// The JSON key of a field is its C++ name, letter for letter. Supported field types: bool, every
// integer type, enumerations (as their integer), float, double, std::string, records (held by
// value) and std::vector of any of these.
//
// Documents come from outside, so reading is forgiving and never throws:
//  - a key missing from the document, or set to null, leaves the field as it was; a null list
//    element becomes a default element, so positions in the list are kept;
//  - unknown keys are ignored;
//  - a value that does not fit its field (wrong JSON type, out of range, or a fraction such as 2.5
//    for an integer field) leaves the field as it was and logs one info line naming the field.
//    A whole number written as a float (4.0) is accepted for an integer field;
//  - a list with one unreadable element keeps its old value as a whole: a shortened list would
//    shift every later entry to the wrong index;
//  - a nested record is read field by field; a list is replaced as a whole;
//  - malformed text, or a document that is not an object, leaves the record untouched and logs
//    one error line with the parser's message.
//
// Writing is compact, in declaration order. Floats and doubles get the shortest text that reads
// back as the same value (0.7f writes as 0.7); a whole float keeps a ".0" so the document still
// says it is a fraction. Non-finite floats write as null, which reads back as "keep the default".

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// HT_RECORD(a, b, c) inside a struct lists its fields for reading and writing.
#define HT_RECORD(...)                                                                             \
  template <class Self, class Visitor>                                                             \
  static void VisitRecordFields([[maybe_unused]] Self& self, [[maybe_unused]] Visitor&& visit) {   \
    HT_RECORD_FOR_EACH(HT_RECORD_FIELD, __VA_ARGS__)                                               \
  }

#define HT_RECORD_FIELD(field) visit(std::string_view(#field), self.field);

// Each field takes one rescan; four levels of four-fold nesting allow records of up to 342 fields.
#define HT_RECORD_PARENS ()
#define HT_RECORD_EXPAND(...) HT_RECORD_EXPAND4(HT_RECORD_EXPAND4(HT_RECORD_EXPAND4(HT_RECORD_EXPAND4(__VA_ARGS__))))
#define HT_RECORD_EXPAND4(...) HT_RECORD_EXPAND3(HT_RECORD_EXPAND3(HT_RECORD_EXPAND3(HT_RECORD_EXPAND3(__VA_ARGS__))))
#define HT_RECORD_EXPAND3(...) HT_RECORD_EXPAND2(HT_RECORD_EXPAND2(HT_RECORD_EXPAND2(HT_RECORD_EXPAND2(__VA_ARGS__))))
#define HT_RECORD_EXPAND2(...) HT_RECORD_EXPAND1(HT_RECORD_EXPAND1(HT_RECORD_EXPAND1(HT_RECORD_EXPAND1(__VA_ARGS__))))
#define HT_RECORD_EXPAND1(...) __VA_ARGS__
#define HT_RECORD_FOR_EACH(macro, ...) __VA_OPT__(HT_RECORD_EXPAND(HT_RECORD_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define HT_RECORD_FOR_EACH_STEP(macro, first, ...) \
  macro(first) __VA_OPT__(HT_RECORD_FOR_EACH_AGAIN HT_RECORD_PARENS(macro, __VA_ARGS__))
#define HT_RECORD_FOR_EACH_AGAIN() HT_RECORD_FOR_EACH_STEP

namespace engine {
namespace json_detail {

struct FieldProbe {
  template <class F>
  void operator()(std::string_view, F&) const {}
};

}  // namespace json_detail

template <class T>
concept JsonRecord = requires(T& record) { T::VisitRecordFields(record, json_detail::FieldProbe{}); };

namespace json_detail {

// Where a value sits in the document, for log lines ("lanes[2].speed"). Built on the stack and
// only turned into text when something is refused.
struct FieldPath {
  const FieldPath* parent = nullptr;
  std::string_view name;  // empty for a list element
  std::size_t index = 0;
  std::string Text() const;
};

void LogRefused(const FieldPath& path);
// Parses a whole document; nullopt (after one error line) unless it is an object.
std::optional<nlohmann::json> ParseObject(std::string_view text);

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupported = false;

template <class I>
bool ReadInteger(const nlohmann::json& value, I& out) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (!std::in_range<I>(v)) return false;
    out = static_cast<I>(v);
    return true;
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (!std::in_range<I>(v)) return false;
    out = static_cast<I>(v);
    return true;
  }
  if (value.is_number_float()) {
    const double v = value.get<double>();
    // A power of two is exact in a double, so these bounds compare without rounding.
    const double limit = std::ldexp(1.0, std::numeric_limits<I>::digits);
    const double lowest = std::is_signed_v<I> ? -limit : 0.0;
    if (!(v >= lowest && v < limit) || std::trunc(v) != v) return false;
    out = static_cast<I>(v);
    return true;
  }
  return false;
}

template <class F>
bool ReadFloating(const nlohmann::json& value, F& out) {
  if (!value.is_number()) return false;
  const double v = value.get<double>();
  if constexpr (std::same_as<F, float>) {
    // Half a float step above the largest float: anything below still rounds to it, so the text
    // written for the largest float (3.4028235e+38, itself a little larger) reads back.
    constexpr double kRoundsToMax = 0x1.ffffffp+127;
    if (!(std::fabs(v) < kRoundsToMax)) return false;
    constexpr double kMax = std::numeric_limits<float>::max();
    out = static_cast<float>(std::clamp(v, -kMax, kMax));
  } else {
    if (!std::isfinite(v)) return false;
    out = v;
  }
  return true;
}

template <class T>
void ReadFields(const nlohmann::json& object, T& record, const FieldPath* parent);

// False when the value does not fit `out`; `out` is then unchanged and the caller logs.
template <class T>
bool Read(const nlohmann::json& value, T& out, const FieldPath& path) {
  if (value.is_null()) return true;
  if constexpr (JsonRecord<T>) {
    if (!value.is_object()) return false;
    ReadFields(value, out, &path);
    return true;
  } else if constexpr (std::same_as<T, bool>) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!ReadInteger(value, raw)) return false;
    out = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger(value, out);
  } else if constexpr (std::same_as<T, float> || std::same_as<T, double>) {
    return ReadFloating(value, out);
  } else if constexpr (std::same_as<T, std::string>) {
    if (!value.is_string()) return false;
    out = value.get_ref<const std::string&>();
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!value.is_array()) return false;
    T items;
    items.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      typename T::value_type item{};
      if (!Read(value[i], item, FieldPath{&path, {}, i})) return false;
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  } else {
    static_assert(kUnsupported<T>, "JSON record field type not supported");
  }
}

template <class T>
void ReadFields(const nlohmann::json& object, T& record, const FieldPath* parent) {
  T::VisitRecordFields(record, [&](std::string_view name, auto& field) {
    const auto found = object.find(name);
    if (found == object.end()) return;
    const FieldPath path{parent, name};
    if (!Read(*found, field, path)) LogRefused(path);
  });
}

// Compact JSON text built front to back, so fields come out in declaration order.
class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view name);
  void Bool(bool value);
  void Integer(std::int64_t value);
  void Unsigned(std::uint64_t value);
  void Float(float value);
  void Double(double value);
  void String(std::string_view value);
  std::string Take() { return std::move(text_); }

 private:
  void Separate();
  std::string text_;
  bool first_ = true;
};

template <class T>
void Write(JsonWriter& writer, const T& value) {
  if constexpr (JsonRecord<T>) {
    writer.BeginObject();
    T::VisitRecordFields(value, [&](std::string_view name, const auto& field) {
      writer.Key(name);
      Write(writer, field);
    });
    writer.EndObject();
  } else if constexpr (std::same_as<T, bool>) {
    writer.Bool(value);
  } else if constexpr (std::is_enum_v<T>) {
    Write(writer, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    writer.Integer(value);
  } else if constexpr (std::is_integral_v<T>) {
    writer.Unsigned(value);
  } else if constexpr (std::same_as<T, float>) {
    writer.Float(value);
  } else if constexpr (std::same_as<T, double>) {
    writer.Double(value);
  } else if constexpr (std::same_as<T, std::string>) {
    writer.String(value);
  } else if constexpr (IsVector<T>::value) {
    writer.BeginArray();
    for (const auto& item : value) Write(writer, item);
    writer.EndArray();
  } else {
    static_assert(kUnsupported<T>, "JSON record field type not supported");
  }
}

}  // namespace json_detail

// Reads `text` onto `record`. False (record untouched) when the text is malformed or not an object.
template <JsonRecord T>
bool FromJsonOverwrite(std::string_view text, T& record) {
  const std::optional<nlohmann::json> document = json_detail::ParseObject(text);
  if (!document) return false;
  json_detail::ReadFields(*document, record, nullptr);
  return true;
}

// A default-constructed record with the document's values read onto it.
template <JsonRecord T>
std::optional<T> FromJson(std::string_view text) {
  T record{};
  if (!FromJsonOverwrite(text, record)) return std::nullopt;
  return record;
}

template <JsonRecord T>
std::string ToJson(const T& record) {
  json_detail::JsonWriter writer;
  json_detail::Write(writer, record);
  return writer.Take();
}

}  // namespace engine
