/*
 * Builds the invitation page for a share target and writes the pages that are not yet in the
 * folder. The pages differ only in the target named on the body element; the game's name and
 * package come from publisher_games.h.
 */
#include "ops-server/share_page.h"

#include "engine/store/atomic_file.h"
#include "ops-server/publisher_games.h"

namespace ops {

std::string SharePageHtml(const std::string& target) {
  // The constant is a string_view, which can't be joined to a std::string with '+', hence the
  // copy.
  const std::string name(kServedGameName);
  // `target` goes into an attribute as it stands, so it has to be a plain word that needs no HTML
  // escaping.
  return R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta property="og:title" content=")html" +
         name + R"html(">
<meta property="og:description" content="Weave through highway traffic on a superbike. Free to play.">
<title>)html" +
         name + R"html(</title>
<style>
  body { margin: 0; padding: 2rem; background: #140a32; color: #f4f0ff; font-family: "DejaVu Sans", sans-serif;
         text-align: center; }
  a { display: inline-block; margin-top: 1rem; padding: 0.8rem 1.6rem; border-radius: 2rem;
      background: linear-gradient(#ffe14d, #ff8a1a); color: #140a32; font-weight: bold; text-decoration: none; }
</style>
</head>
<body data-shared-to=")html" +
         target + R"html(">
<h1>)html" +
         name + R"html(</h1>
<p>A friend challenges you: weave through highway traffic on a superbike and beat their distance.</p>
<a href="market://details?id=)html" +
         std::string(kServedGame) + R"html(">Get )html" + name + R"html(</a>
</body>
</html>
)html";
}

bool EnsureSharePages(const std::filesystem::path& folder, std::string& error) {
  for (const char* target : {"facebook", "whatsapp", "twitter"}) {
    const std::filesystem::path file = folder / (std::string(target) + ".html");
    std::error_code ignored;
    // Existing pages are left alone, so a changed text shows up only once the old files are
    // deleted.
    if (std::filesystem::exists(file, ignored)) continue;
    if (!engine::WriteFileAtomically(file, SharePageHtml(target), &error)) return false;
  }
  return true;
}

}  // namespace ops
