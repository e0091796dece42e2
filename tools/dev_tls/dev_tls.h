// Self-signed certificates for the developer servers in tools/ (the sample feed, the web build's
// server): made with the openssl command and kept in a folder only this user can write.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dev_tls {

/// A certificate and its key, both PEM files.
struct Files {
  std::filesystem::path certificate;
  std::filesystem::path key;
};

/// `<temp>/<name>-<uid>/`, made when missing; empty when it exists but is not a folder this user
/// alone owns and can write (someone else could swap the certificate in it).
std::filesystem::path private_folder(const std::string& name);

/// Writes a self-signed certificate (its own CA, so a phone can install it as one) for localhost,
/// 127.0.0.1 and each of `addresses` (IP addresses or host names), valid 30 days, with its key.
/// False when openssl fails.
bool write_self_signed_certificate(const Files& files, const std::vector<std::string>& addresses = {});

/// True when the certificate exists and is valid for at least another day.
bool still_valid(const Files& files);

}  // namespace dev_tls
