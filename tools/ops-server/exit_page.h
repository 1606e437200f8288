#pragma once
// The exit page the game shows in its web view when the player leaves. What the game reads of it:
//   <title>                the panel's title
//   each <p>               one line of text
//   each data-action="…"   a button: its text is the label, the attribute its answer: "close"
//                          (leave the game), "no" (stay), "rateit" (rate this game), or the
//                          application identifier of another game, whose store page it opens
// Drawn once into the data folder's "exit" folder, landscape and portrait, and served from there.

#include <filesystem>
#include <string>

namespace ops {

inline constexpr const char* kLandscapeExitPage = "landscape";
inline constexpr const char* kPortraitExitPage = "portrait";

std::string ExitPageHtml(bool portrait);

// Writes each page missing from `folder`. False, with `error`, if one could not be written.
bool EnsureExitPages(const std::filesystem::path& folder, std::string& error);

}  // namespace ops
