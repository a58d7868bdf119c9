/*
 * Makes a new P-256 CA and a server certificate signed by it, then writes both certificates and
 * the server's key as PEM files. Each certificate takes the same steps: MakeCert fills the common
 * fields, the issuer is set, extensions are added, and signing comes last because the signature
 * covers all the rest. The CA's key is never written, so it is gone once MakeTlsFiles returns.
 */
#include "tools/testsupport/TlsFiles.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <arpa/inet.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace testsupport {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

bool IsIp(const std::string& name) {
  unsigned char buffer[16];
  return inet_pton(AF_INET, name.c_str(), buffer) == 1 || inet_pton(AF_INET6, name.c_str(), buffer) == 1;
}

// The context supplies the certificates that some values are computed from: "hash" reads the
// subject's key, "keyid:always" the issuer's key identifier. X509_add_ext stores a copy, so the
// extension is freed here either way.
bool AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (!ext) return false;
  const bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

Cert MakeCert(EVP_PKEY* key, const std::string& commonName, long serial) {
  Cert cert(X509_new());
  // Version numbers start at zero, so 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Starts an hour back to tolerate small clock differences, and ends 30 days from now.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 60L * 60 * 24 * 30);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                             -1, 0);
  return cert;
}

// Writes the certificate if there is one, otherwise the key, unencrypted. The fclose result counts
// because buffered data may fail to reach the disk only then.
bool WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = cert ? PEM_write_X509(file, cert) == 1 : PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  return std::fclose(file) == 0 && ok;
}

}  // namespace

bool MakeTlsFiles(const std::string& folder, const std::vector<std::string>& names, TlsFiles& out, std::string& error) {
  std::error_code ec;
  // The error is not read here; a folder that could not be made shows up when WritePem cannot open
  // its file.
  std::filesystem::create_directories(folder, ec);
  Key caKey(EVP_EC_gen("P-256"));
  Key serverKey(EVP_EC_gen("P-256"));
  if (!caKey || !serverKey) {
    error = "cannot make keys";
    return false;
  }
  Cert ca = MakeCert(caKey.get(), "Pixolet loopback CA", 1);
  // Issuer equal to subject makes this a self-signed root.
  X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
  bool ok = AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE") &&
            AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign") &&
            AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash") &&
            X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0;
  Cert server = MakeCert(serverKey.get(), names.empty() ? "localhost" : names.front(), 2);
  X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
  std::string alt;
  for (const auto& name : names) {
    if (!alt.empty()) alt += ",";
    alt += (IsIp(name) ? "IP:" : "DNS:") + name;
  }
  // The authority key identifier is taken from the CA's subject key identifier, so the CA's
  // extensions must already be in place.
  ok = ok && AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE") &&
       AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth") &&
       (alt.empty() || AddExtension(server.get(), ca.get(), NID_subject_alt_name, alt)) &&
       AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always") &&
       X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0;
  if (!ok) {
    error = "cannot make the certificates";
    return false;
  }
  const std::filesystem::path dir(folder);
  // The paths are filled in before writing, so they name complete files only when the result is
  // true.
  out.caFile = (dir / "ca.pem").string();
  out.certFile = (dir / "server.pem").string();
  out.keyFile = (dir / "server-key.pem").string();
  if (!WritePem(out.caFile, ca.get(), nullptr) || !WritePem(out.certFile, server.get(), nullptr) ||
      !WritePem(out.keyFile, nullptr, serverKey.get())) {
    error = "cannot write the certificate files in " + folder;
    return false;
  }
  std::filesystem::permissions(out.keyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               ec);
  return true;
}

}  // namespace testsupport
