#include "support/tls_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace testing_support {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("loopback certificate: ") + what);
}

void WritePem(const std::filesystem::path& file, const std::function<int(std::FILE*)>& write) {
  // unique_ptr skips its deleter for null, so a failed fopen is never passed to fclose.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "wb"), std::fclose);
  Check(out && write(out.get()) == 1, "cannot write a PEM file");
}

}  // namespace

TlsCertificate WriteLoopbackCertificate(const std::filesystem::path& dir) {
  std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(EVP_RSA_gen(2048), EVP_PKEY_free);
  Check(key != nullptr, "no key");
  std::unique_ptr<X509, void (*)(X509*)> cert(X509_new(), X509_free);
  Check(cert != nullptr, "no certificate");
  // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // Offsets in seconds from now: valid since an hour ago and for the next 24 hours.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24L * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same, as self-signing requires. The name is copied, so its entry
  // has to be added first.
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
  // Clients that connect by address match it against an IP entry, not a DNS one. CA:TRUE lets a
  // client take this certificate as its own trust root.
  for (const char* ext : {"subjectAltName=IP:127.0.0.1", "basicConstraints=critical,CA:TRUE"}) {
    const std::string text(ext);
    const size_t eq = text.find('=');
    X509_EXTENSION* made = X509V3_EXT_conf(nullptr, &ctx, text.substr(0, eq).c_str(), text.substr(eq + 1).c_str());
    Check(made != nullptr, "bad extension");
    // The certificate stores a copy, so the original is freed here.
    X509_add_ext(cert.get(), made, -1);
    X509_EXTENSION_free(made);
  }
  // The signature covers the fields set above, so it comes last. X509_sign returns the signature's
  // size, or 0 on failure.
  Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "cannot sign");

  TlsCertificate out{dir / "loopback.crt", dir / "loopback.key"};
  WritePem(out.certificate, [&](std::FILE* f) { return PEM_write_X509(f, cert.get()); });
  // Without a cipher the key is written unencrypted, so loading it needs no passphrase.
  WritePem(out.key,
           [&](std::FILE* f) { return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
  return out;
}

}  // namespace testing_support
