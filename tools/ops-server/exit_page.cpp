/*
 * Builds the exit page in two layouts and puts the missing ones on disk. EnsureExitPages asks
 * ExitPageHtml for each page that is not there yet and writes it as a whole file; a page that
 * exists is left alone.
 */
#include "ops-server/exit_page.h"

#include "engine/store/atomic_file.h"
#include "ops-server/pictures.h"
#include "ops-server/publisher_games.h"

namespace ops {

std::string ExitPageHtml(bool portrait) {
  // Landscape puts the poster beside the texts, portrait above them.
  const std::string layout =
      portrait ? "flex-direction: column; max-width: 28rem;" : "flex-direction: row; max-width: 56rem;";
  // The address has no host, so the browser asks the server the page came from, whatever its
  // address or port.
  const std::string picture = std::string("/ads/") + (portrait ? kPortraitPicture : kLandscapePicture) + ".jpg";
  // The raw text is closed and reopened around each inserted value. Values go in unescaped, so the
  // constants must already be valid as HTML text and inside an attribute. The title, the
  // paragraphs and the data-action attributes are what the game reads, so a change to them changes
  // its panel, while the styles matter only to a browser.
  return R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Leaving already?</title>
<style>
  body { margin: 0; min-height: 100vh; display: flex; align-items: center; justify-content: center;
         background: linear-gradient(160deg, #140a32, #3a0f5c 55%, #7a1f5c); color: #f4f0ff;
         font-family: "DejaVu Sans", sans-serif; }
  main { display: flex; )html" +
         layout + R"html( gap: 1.5rem; align-items: center; padding: 1.5rem;
         background: rgba(10, 4, 24, 0.6); border-radius: 1rem; }
  img { width: )html" +
         (portrait ? "60%" : "50%") + R"html(; border-radius: 0.75rem; }
  h1 { margin: 0 0 0.5rem; font-size: 1.6rem; }
  p { margin: 0.25rem 0; line-height: 1.4; }
  .buttons { display: grid; grid-template-columns: 1fr 1fr; gap: 0.6rem; margin-top: 1rem; }
  button { padding: 0.7rem 1rem; border: 0; border-radius: 2rem; font-size: 1rem; font-weight: bold;
           background: #3ef2ff; color: #140a32; }
  button.store { grid-column: 1 / -1; background: linear-gradient(#ffe14d, #ff8a1a); }
  button.leave { background: #ff2e63; color: #fff; }
</style>
</head>
<body>
<main>
<img src=")html" +
         picture + R"html(" alt="City Drift">
<section>
<h1>Leaving already?</h1>
<p>Thanks for riding )html" +
         std::string(kServedGameName) + R"html(!</p>
<p>Before you go: )html" +
         std::string(kAdvertisedGameName) + R"html(, our neon street racer, is free to play.</p>
<div class="buttons">
<button class="store" data-action=")html" +
         std::string(kAdvertisedGame) + R"html(">Get )html" + std::string(kAdvertisedGameName) + R"html(</button>
<button data-action="rateit">Rate us</button>
<button data-action="no">Keep riding</button>
<button class="leave" data-action="close">Exit</button>
</div>
</section>
</main>
</body>
</html>
)html";
}

bool EnsureExitPages(const std::filesystem::path& folder, std::string& error) {
  for (const bool portrait : {false, true}) {
    const std::filesystem::path file =
        folder / (std::string(portrait ? kPortraitExitPage : kLandscapeExitPage) + ".html");
    std::error_code ignored;
    // Keeps pages edited by hand. It also means a change to ExitPageHtml reaches an existing
    // folder only after the old files are removed. If the check itself fails, exists gives false
    // and the write below is tried, which reports its own error.
    if (std::filesystem::exists(file, ignored)) continue;
    // Stops at the first failure; the landscape page may then be in place already without the
    // portrait one.
    if (!engine::WriteFileAtomically(file, ExitPageHtml(portrait), &error)) return false;
  }
  return true;
}

}  // namespace ops
