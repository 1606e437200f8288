/*
 * Turns configuration text into typed records and back, driven by each record's VisitFields. Parse
 * hands the JSON object to a Reader, whose ReadFields and Read overloads call one another down
 * through nested records and collect faults; the record is handed out only if there were none.
 * Write and Value make the same walk in the other direction. The template functions fill fresh
 * records from deployment values. A field of a new type needs both a Read overload and a branch in
 * Value that suits it.
 */
#include "framework/server_data_records.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace framework {
namespace {

using nlohmann::json;

// Picks out the types that list their keys through VisitFields; an int, text, optional or list has
// no such member, so it goes to its own Read overload.
template <class T>
concept Record = requires(T& record) {
  T::VisitFields(record, [](std::string_view, auto&) {});
};

std::string Child(const std::string& path, std::string_view key) {
  // The document itself has the empty path, so a top-level key gets no leading dot: "MenuAd", then
  // "MenuAd.QuorvexAd".
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Reads the listed keys of a document into a record that starts at its construction values,
// noting every key at fault instead of stopping at the first.
class Reader {
 public:
  explicit Reader(std::vector<std::string>& faults) : faults_(faults) {}

  bool clean() const { return clean_; }

  template <Record R>
  void ReadFields(const json& object, const std::string& path, R& record) {
    R::VisitFields(record, [&](std::string_view key, auto& field) {
      const auto it = object.find(key);
      if (it != object.end()) Read(*it, Child(path, key), field);
    });
  }

  // A nested record is held by value, so null leaves it at its construction values too.
  template <Record R>
  void Read(const json& value, const std::string& path, R& record) {
    if (value.is_null()) return;
    if (!value.is_object()) return Fault(path);
    ReadFields(value, path, record);
  }

  template <class T>
  void Read(const json& value, const std::string& path, std::optional<T>& field) {
    if (value.is_null()) {
      field.reset();
      return;
    }
    T read{};
    // The value is read into a temporary and the fault count compared, so a list with one bad
    // element never lands in the field. For [3, "x"] the count grows by one and the field keeps
    // what it had.
    const std::size_t before = faults_.size();
    Read(value, path, read);
    if (faults_.size() == before) field = std::move(read);
  }

  template <class T>
  void Read(const json& value, const std::string& path, std::vector<T>& list) {
    if (!value.is_array()) return Fault(path);
    list.assign(value.size(), T{});
    for (std::size_t i = 0; i < value.size(); ++i) Read(value[i], path + "[" + std::to_string(i) + "]", list[i]);
  }

  void Read(const json& value, const std::string& path, std::string& text) {
    if (!value.is_string()) return Fault(path);
    text = value.get<std::string>();
  }

  void Read(const json& value, const std::string& path, bool& flag) {
    if (!value.is_boolean()) return Fault(path);
    flag = value.get<bool>();
  }

  void Read(const json& value, const std::string& path, int& number) {
    const auto read = Integer(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!read) return Fault(path);
    number = static_cast<int>(*read);
  }

  void Read(const json& value, const std::string& path, float& number) {
    if (!value.is_number()) return Fault(path);
    const double read = value.get<double>();
    // Checked as a double before narrowing: 1e39 is a valid double but exceeds the largest float,
    // about 3.4e38, and converting it would be undefined.
    if (!std::isfinite(read) || std::fabs(read) > std::numeric_limits<float>::max()) return Fault(path);
    number = static_cast<float>(read);
  }

  void Read(const json& value, const std::string& path, ADS& source) {
    // The range test alone guards the cast, so the ad sources must stay contiguous between these
    // two enumerators, with the slot states outside them.
    const auto read = Integer(value, static_cast<int>(ADS::QUORVEX), static_cast<int>(ADS::APPLOVIN));
    if (!read) return Fault(path);
    source = static_cast<ADS>(*read);
  }

  void Read(const json& value, const std::string& path, ADSHOWINGTYPE& type) {
    const auto read =
        Integer(value, static_cast<int>(ADSHOWINGTYPE::NORMAL), static_cast<int>(ADSHOWINGTYPE::BACKUP_ROTATIONAL));
    if (!read) return Fault(path);
    type = static_cast<ADSHOWINGTYPE>(*read);
  }

 private:
  static std::optional<std::int64_t> Integer(const json& value, std::int64_t low, std::int64_t high) {
    // The parser stores a non-negative integer as unsigned, and is_number_integer is true for
    // those too, so this branch comes first. Comparing as uint64 keeps huge values from wrapping
    // negative; 3000000000 against int's 2147483647 is refused. The low bound is not tested here,
    // which holds as long as callers pass a low of zero or less.
    if (value.is_number_unsigned()) {
      const auto read = value.get<std::uint64_t>();
      if (read > static_cast<std::uint64_t>(high)) return std::nullopt;
      return static_cast<std::int64_t>(read);
    }
    if (!value.is_number_integer()) return std::nullopt;
    const auto read = value.get<std::int64_t>();
    if (read < low || read > high) return std::nullopt;
    return read;
  }

  void Fault(const std::string& path) {
    faults_.push_back(path);
    clean_ = false;
  }

  std::vector<std::string>& faults_;
  // Kept apart from faults_ because the caller's list may already hold entries from before this
  // document.
  bool clean_ = true;
};

template <Record R>
std::optional<R> Parse(std::string_view text, std::vector<std::string>& faults) {
  // With exceptions off, malformed or empty text comes back as a discarded value instead of a
  // throw.
  const json document = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    faults.emplace_back("(not JSON)");
    return std::nullopt;
  }
  if (!document.is_object()) {
    faults.emplace_back("(not an object)");
    return std::nullopt;
  }
  R record;
  Reader reader(faults);
  reader.ReadFields(document, "", record);
  if (!reader.clean()) return std::nullopt;
  return record;
}

template <Record R>
json Write(const R& record);

// The order of the branches matters little except for text: a string also has begin(), so it is
// excluded from the list branch and written as text, not as an array of character codes.
template <class T>
json Value(const T& field) {
  if constexpr (Record<T>) {
    return Write(field);
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<int>(field);
  } else if constexpr (requires { field.begin(); } && !std::is_same_v<T, std::string>) {
    json list = json::array();
    for (const auto& element : field) list.push_back(Value(element));
    return list;
  } else {
    return field;
  }
}

template <Record R>
json Write(const R& record) {
  json object = json::object();
  R::VisitFields(record, [&](std::string_view key, const auto& field) {
    if constexpr (requires { field.has_value(); }) {
      // An absent value leaves out its key instead of writing null; reading that back gives absent
      // again, because these fields start empty.
      if (field) object[std::string(key)] = Value(*field);
    } else {
      object[std::string(key)] = Value(field);
    }
  });
  return object;
}

std::vector<std::string> OtherGames(const TemplateValues& values) {
  // An empty identifier is kept as an entry, so the list has the same three places as the array.
  return {values.otherGames.begin(), values.otherGames.end()};
}

}  // namespace

std::optional<CommonData> ParseCommonData(std::string_view text, std::vector<std::string>& faults) {
  return Parse<CommonData>(text, faults);
}

std::optional<BaseData> ParseBaseData(std::string_view text, std::vector<std::string>& faults) {
  return Parse<BaseData>(text, faults);
}

nlohmann::json ToJson(const CommonData& data) { return Write(data); }
nlohmann::json ToJson(const BaseData& data) { return Write(data); }

CommonData TemplateCommonData(const TemplateValues& values) {
  CommonData data;
  // The address is joined as it stands and both template paths start with '/', so a trailing slash
  // on contentServer would be doubled.
  const std::string picture = values.contentServer + std::string(kTemplateHouseAdPath);
  data.MenuAd.excludeMenuAds = OtherGames(values);
  data.MenuAd.QuorvexAd.Landscape_Link = picture;
  data.MenuAd.QuorvexAd.Portrait_Link = picture;
  data.MenuAd.QuorvexAd.PackageName = values.advertisedGame;
  data.ExitPage.Landscape_Link = values.exitPage;
  data.ExitPage.Portrait_Link = values.exitPage;
  data.MoreGames = values.moreGames;
  data.MiniMoreGames.folderLocation = values.contentServer + std::string(kTemplateIconFolderPath);
  data.MiniMoreGames.miniGamesPkg = OtherGames(values);
  return data;
}

BaseData TemplateBaseData(const TemplateValues& values) {
  BaseData data;
  data.InterstitialAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
  data.RewardedAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
  data.BackupRotationalInterstitialAdsCount = 0;
  data.BackupRotationalRewardedAdsCount = 0;
  data.MenuAds = {ADS::ADMOB, ADS::QUORVEX};
  const std::vector<ADS> networks = {ADS::VUNGLE, ADS::ENGINEADS, ADS::ADMOB};
  data.VideoAds = networks;
  data.RewardVideoAds = networks;
  data.InterstitialAds = networks;
  data.Share.FacebookShare = values.facebookShare;
  data.Share.WhatsAppShare = values.whatsAppShare;
  data.Share.TwitterShare = values.twitterShare;
  // "&#10;" is left for the native dialog to render as a line break.
  const std::string gameLine = "Enjoying " + values.gameName + "?";
  data.RatePopUp.isEnabled = false;
  data.RatePopUp.levelNumbers = {3, 7, 10};
  data.RatePopUp.message = gameLine + "&#10;  Please Rate us!";
  data.RatePopUp.Coins = 100;
  // The share levels 5, 8 and 9 do not overlap the rate levels 3, 7 and 10, so no level is listed
  // for both prompts.
  data.SharePopUp.levelNumbers = {5, 8, 9};
  data.SharePopUp.message = gameLine + "&#10;  Please Share!";
  data.SharePopUp.Coins = 100;
  data.AdsDelay.AdToAdDelay = 30;
  data.AdsDelay.LevelCompletedDelay = 1;
  data.AdsDelay.LevelFailedDelay = 1;
  data.isBannerAdAvailable = false;
  data.isMiniBannerAdAvailable = false;
  return data;
}

}  // namespace framework
