#pragma once
// The pages the game's shares link to, one per share target: a short invitation to the game.
// Drawn once into the data folder's "share" folder and served from there.

#include <filesystem>
#include <string>

namespace ops {

// "facebook", "whatsapp", "twitter".
std::string SharePageHtml(const std::string& target);

// Writes each page missing from `folder`. False, with `error`, if one could not be written.
bool EnsureSharePages(const std::filesystem::path& folder, std::string& error);

}  // namespace ops
