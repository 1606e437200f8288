/*
 * Turns a secret kept in a file into a digest and checks request headers against it. Load reads,
 * trims and digests the text. LoadOrCreate makes the file first when it is missing and then goes
 * through Load too, so new and old tokens take the same path. Verify trims and digests what a
 * request offers in the same way, and the two sides match only while both are prepared alike.
 */
#include "ops-server/admin_token.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/store/atomic_file.h"

namespace ops {
namespace {

constexpr std::size_t kMaxTokenFile = 4096;

// The result is a view into the caller's text, which must outlive it; text of nothing but white
// space gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Each of the 32 bytes gives two hex digits, 0xa7 becoming "a7", so a secret has 64 characters. An
// empty result means the random source failed.
std::string NewSecret() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string secret;
  for (const unsigned char b : bytes) {
    secret += kHex[b >> 4];
    secret += kHex[b & 15];
  }
  return secret;
}

// Made with O_EXCL so that a token another process wrote meanwhile is never overwritten.
bool WriteSecret(const std::filesystem::path& file, const std::string& secret, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot create " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  const std::string line = secret + "\n";
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
  if (!written) error = "cannot write " + file.string() + ": " + std::strerror(errno);
  ::close(fd);
  // A partly written file must not stay: the next LoadOrCreate would find it and try to load it.
  if (!written) std::filesystem::remove(file);
  return written;
}

}  // namespace

std::optional<AdminToken> AdminToken::Load(const std::filesystem::path& file, std::string& error) {
  std::string text;
  if (!engine::ReadWholeFile(file, text, kMaxTokenFile, &error)) return std::nullopt;
  const std::string_view secret = Trimmed(text);
  // Counted after trimming, so padding cannot make up the length.
  if (secret.size() < 16) {
    error = file.string() + " holds no token of at least 16 characters";
    return std::nullopt;
  }
  return FromSecret(secret);
}

std::optional<AdminToken> AdminToken::LoadOrCreate(const std::filesystem::path& file, std::string& error) {
  std::error_code exists;
  if (!std::filesystem::exists(file, exists)) {
    const std::string secret = NewSecret();
    if (secret.empty()) {
      error = "no random bytes for a new admin token";
      return std::nullopt;
    }
    // A failed creation is forgiven when the file exists afterwards: another process made it
    // first, and Load below takes that token.
    if (!WriteSecret(file, secret, error) && !std::filesystem::exists(file, exists)) return std::nullopt;
  }
  return Load(file, error);
}

AdminToken AdminToken::FromSecret(std::string_view secret) { return AdminToken(DigestOf(secret)); }

AdminToken::Check AdminToken::Verify(std::string_view authorizationHeader) const {
  constexpr std::string_view kScheme = "Bearer ";
  if (!authorizationHeader.starts_with(kScheme)) return Check::Missing;
  const std::string_view offered = Trimmed(authorizationHeader.substr(kScheme.size()));
  if (offered.empty()) return Check::Missing;
  const Digest digest = DigestOf(offered);
  return CRYPTO_memcmp(digest.data(), digest_.data(), digest.size()) == 0 ? Check::Accepted : Check::Refused;
}

AdminToken::Digest AdminToken::DigestOf(std::string_view text) {
  Digest digest{};
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
  return digest;
}

}  // namespace ops
