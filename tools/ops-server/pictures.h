#pragma once
// The house-ad pictures: posters for another of the makers' games, one landscape and one
// portrait, drawn once into the data folder's "ads" folder and served from there.

#include <filesystem>
#include <functional>
#include <string>

namespace ops {

inline constexpr const char* kLandscapePicture = "house_ad_landscape";  // 1200 x 744
inline constexpr const char* kPortraitPicture = "house_ad_portrait";    // 676 x 1200

class Typeface;

// The poster as JPEG bytes; without a face it is drawn without its texts.
std::string DrawHouseAdPoster(int width, int height, const Typeface* face);

// Draws each picture missing from `folder`, with a log line if the font is missing. False, with
// `error`, if a picture could not be written.
bool EnsurePictures(const std::filesystem::path& folder, const std::function<void(const std::string&)>& log,
                    std::string& error);

}  // namespace ops
