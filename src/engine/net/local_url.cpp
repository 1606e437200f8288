#include "engine/net/local_url.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/store/atomic_file.h"

namespace engine {
namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kPackedScheme = "jar:";
constexpr std::string_view kAssetsMarker = "!/assets/";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// False for a broken escape or an encoded NUL, which no real file name holds.
bool PercentDecode(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // In "a%4" the '%' is at 1 and 1 + 2 reaches the size 3, so the escape is refused before
    // text[i + 2] is read out of range.
    if (i + 2 >= text.size()) return false;
    const int hi = HexValue(text[i + 1]);
    const int lo = HexValue(text[i + 2]);
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return false;
    // %2F gives 2 * 16 + 15 = 47, a slash. Decoded characters are not scanned again, so %2541 ends
    // as the text %41.
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

struct Target {
  std::filesystem::path path;
  std::string error;
  bool fromAssetsOnly = false;
};

// Both sides resolved, so "assets/../x" and links out of the folder compare as where they lead.
bool IsInside(const std::filesystem::path& real, const std::filesystem::path& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  const std::filesystem::path root = std::filesystem::weakly_canonical(folder, ec);
  if (ec || root.empty()) return false;
  // Compared element by element, not as text: under the root /g/assets the path /g/assets2/x
  // differs at the second name and is outside, while /g/assets itself counts as inside.
  auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  // A trailing separator leaves an empty last element on the folder's side.
  return rootEnd == root.end() || (std::next(rootEnd) == root.end() && rootEnd->empty());
}

Target ResolveFileUrl(std::string_view rest) {
  // "file:///path" or "file://localhost/path"; any other host is not on this machine.
  if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(std::string_view("localhost").size());
  if (rest.empty() || rest.front() != '/') return {{}, "unsupported file URL (not a local absolute path)"};
  std::string path;
  if (!PercentDecode(rest, path)) return {{}, "malformed file URL"};
  return {path, {}};
}

Target ResolveAssetUrl(std::string_view url, const std::filesystem::path& assetsDir) {
  const size_t marker = url.find(kAssetsMarker);
  if (marker == std::string_view::npos) return {{}, "unsupported packed-asset URL (no !/assets/)"};
  std::string name;
  if (!PercentDecode(url.substr(marker + kAssetsMarker.size()), name) || name.empty()) {
    return {{}, "malformed packed-asset URL"};
  }
  // The name is tested after decoding, so %2e%2e is caught as ".." too. A rooted name is refused
  // because operator/ would let it replace assetsDir.
  const std::filesystem::path relative(name);
  const bool escapes = relative.has_root_path() || std::any_of(relative.begin(), relative.end(),
                                                                [](const auto& part) { return part == ".."; });
  if (escapes) return {{}, "asset path leaves the assets folder: " + name};
  return {assetsDir / relative, {}, true};
}

}  // namespace

bool IsLocalUrl(const std::string& url) {
  return StartsWithNoCase(url, kFileScheme) || StartsWithNoCase(url, kPackedScheme);
}

WebOutcome ServeLocalUrl(const std::string& url, const LocalFolders& folders, ResponseBody& body) {
  const std::string_view view(url);
  const Target target = StartsWithNoCase(view, kFileScheme) ? ResolveFileUrl(view.substr(kFileScheme.size()))
                                                            : ResolveAssetUrl(view, folders.assets);
  WebOutcome outcome;
  if (!target.error.empty()) {
    outcome.error = target.error;
    return outcome;
  }
  std::error_code ec;
  // The path need not exist for this call, so a missing file inside a folder still reaches the 404
  // below.
  const std::filesystem::path real = std::filesystem::weakly_canonical(target.path, ec);
  const bool allowed =
      !ec && (IsInside(real, folders.assets) || (!target.fromAssetsOnly && IsInside(real, folders.data)));
  if (!allowed) {
    outcome.error = target.fromAssetsOnly ? "asset path leaves the assets folder: " + target.path.string()
                                          : "file URL outside the assets and data folders: " + target.path.string();
    return outcome;
  }
  // A folder, device or FIFO is no file to serve (and reading the last two never ends).
  if (!std::filesystem::is_regular_file(real, ec)) {
    outcome.responseCode = 404;
    outcome.error = "file not found: " + target.path.string();
    return outcome;
  }
  // When file_size fails it returns the largest value, which would look too large; with ec set the
  // decision is left to the read.
  if (std::filesystem::file_size(real, ec) > body.maxBytes() && !ec) {
    outcome.error = "body too large (limit " + std::to_string(body.maxBytes()) + " bytes)";
    return outcome;
  }
  std::string bytes;
  std::string why;
  if (!ReadWholeFile(real, bytes, body.maxBytes(), &why)) {
    outcome.error = why;
    return outcome;
  }
  // The outcome carries no error here because the body keeps its own, which WebService::Finish
  // prefers.
  if (!body.Append(bytes.data(), bytes.size())) return outcome;
  outcome.responseCode = 200;
  return outcome;
}

}  // namespace engine
