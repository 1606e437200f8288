// The same endpoints over HTTPS, with a certificate made for the test.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>

#include "ops_server_fixture.h"

namespace {

using ops_testing::OpsServerTest;

// A self-signed certificate for 127.0.0.1 and its key, written as PEM files.
bool WriteSelfSigned(const std::filesystem::path& certFile, const std::filesystem::path& keyFile) {
  EVP_PKEY* key = EVP_RSA_gen(2048);
  X509* cert = X509_new();
  // Later steps run only while ok holds, and there is a single way out. Both free functions at the
  // end accept null, so a failed allocation needs no special path.
  bool ok = key && cert;
  if (ok) {
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    // The offset is in seconds from now, so the certificate is valid for one hour.
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer equal to subject is what makes it self-signed. The signature covers names, dates and
    // public key, so signing has to come last.
    X509_set_issuer_name(cert, name);
    ok = X509_sign(cert, key, EVP_sha256()) > 0;
  }
  if (ok) {
    FILE* c = std::fopen(certFile.c_str(), "w");
    FILE* k = std::fopen(keyFile.c_str(), "w");
    // With no cipher and no password the key is written unencrypted, and the server can load it
    // without a passphrase.
    ok = c && k && PEM_write_X509(c, cert) && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (c) std::fclose(c);
    if (k) std::fclose(k);
  }
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

TEST_F(OpsServerTest, ServesHttpsWithTheGivenCertificate) {
  const auto cert = data_ / "cert.pem", key = data_ / "key.pem";
  ASSERT_TRUE(WriteSelfSigned(cert, key));
  ops::ServerOptions options;
  options.cert = cert;
  options.key = key;
  StartServer(options);
  EXPECT_TRUE(server_->baseUrl().starts_with("https://127.0.0.1:")) << server_->baseUrl();

  httplib::SSLClient client("127.0.0.1", server_->port());
  // A self-signed certificate is its own authority, so the client is given the same file as its CA
  // list; without it, verification would fail.
  client.set_ca_cert_path(cert.c_str());
  client.enable_server_certificate_verification(true);
  const auto time = client.Get("/time.php");
  ASSERT_TRUE(time) << httplib::to_string(time.error());
  EXPECT_EQ(time->status, 200);
  const auto common = client.Get("/config/common.json");
  ASSERT_TRUE(common);
  // Links inside the document must use the https address too. The leading quote ties the match to
  // the start of a JSON string.
  EXPECT_NE(common->body.find("\"https://127.0.0.1:"), std::string::npos);

  // Plain HTTP on the same port gets no answer.
  auto plain = Client();
  const auto refused = plain.Get("/time.php");
  // Either outcome will do, a failed request or an error status, as long as the page is not
  // served.
  EXPECT_TRUE(!refused || refused->status != 200);
}

TEST_F(OpsServerTest, UnusableCertificateIsRefusedAtStart) {
  std::ofstream(data_ / "cert.pem") << "not a certificate";
  std::ofstream(data_ / "key.pem") << "not a key";
  // StartServer asserts success, so this test calls Create itself. The server from SetUp is
  // released first because it uses the same data folder, and port and data must be filled in by
  // hand.
  server_.reset();
  ops::ServerOptions options;
  options.port = 0;
  options.data = data_;
  options.cert = data_ / "cert.pem";
  options.key = data_ / "key.pem";
  std::string error;
  EXPECT_FALSE(ops::OpsServer::Create(
      options, [](const std::string&) {}, error));
  EXPECT_NE(error.find("cannot serve HTTPS"), std::string::npos) << error;
}

}  // namespace
