#pragma once
// A throw-away certificate for loopback TLS servers: self-signed for 127.0.0.1, so a client that
// is told to trust exactly this file verifies the server as it would a real one.

#include <filesystem>

namespace testing_support {

struct TlsCertificate {
  std::filesystem::path certificate;  // PEM; also what the client trusts
  std::filesystem::path key;          // PEM
};

// Writes "loopback.crt" and "loopback.key" into `dir`; throws when OpenSSL fails.
TlsCertificate WriteLoopbackCertificate(const std::filesystem::path& dir);

}  // namespace testing_support
