#pragma once
// The shared secret that PUT and the admin endpoints ask for, as "Authorization: Bearer <token>".
// Only its digest is kept in memory, and requests are compared digest to digest in constant time,
// so neither a log line nor the timing of an answer gives it away.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ops {

class AdminToken {
 public:
  enum class Check { Accepted, Missing, Refused };

  // The token in `file`, or none with `error` set. Surrounding white space is ignored.
  static std::optional<AdminToken> Load(const std::filesystem::path& file, std::string& error);
  // The token in `file`, made there (random, mode 0600) when the file does not exist yet.
  static std::optional<AdminToken> LoadOrCreate(const std::filesystem::path& file, std::string& error);
  static AdminToken FromSecret(std::string_view secret);

  // Missing: no bearer credentials at all (401); Refused: the wrong token (403).
  Check Verify(std::string_view authorizationHeader) const;

 private:
  using Digest = std::array<unsigned char, 32>;
  explicit AdminToken(const Digest& digest) : digest_(digest) {}
  static Digest DigestOf(std::string_view text);

  Digest digest_;
};

}  // namespace ops
