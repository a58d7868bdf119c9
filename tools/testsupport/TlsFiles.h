#pragma once
// A throw-away certificate authority and a server certificate it signs, for
// loopback servers that speak HTTPS: ca.pem, server.pem and server-key.pem
// are written to a folder. The names are the certificate's subject
// alternative names: IP addresses ("127.0.0.1") or host names.
#include <string>
#include <vector>

namespace testsupport {

struct TlsFiles {
  std::string caFile;
  std::string certFile;
  std::string keyFile;
};

// False with a reason when a key, a certificate or a file cannot be made.
bool MakeTlsFiles(const std::string& folder, const std::vector<std::string>& names, TlsFiles& out, std::string& error);

}  // namespace testsupport
