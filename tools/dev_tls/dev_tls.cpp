/*
 * Makes and checks certificates by running the openssl command through the shell, and provides a
 * per-user folder to keep them in. Every path in a command goes through quoted and every extra
 * host name through safe_host, because the shell would otherwise interpret their characters.
 * Failures come back as false or an empty path, not as exceptions of its own.
 */
#include "dev_tls.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace dev_tls {

namespace {
bool is_ip_address(const std::string& host) {
  return !host.empty() && (host.find(':') != std::string::npos ||
                           host.find_first_not_of("0123456789.") == std::string::npos);
}

// The names go into a shell command: only what a host name or address can hold passes.
bool safe_host(const std::string& host) {
  return !host.empty() && host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:") ==
                              std::string::npos;
}

// A single quote inside the path closes the quoting, adds an escaped quote and opens it again:
// it's becomes 'it'\''s'.
std::string quoted(const std::filesystem::path& path) {
  std::string text = "'";
  for (char c : path.string()) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
}
}  // namespace

std::filesystem::path private_folder(const std::string& name) {
  const auto folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getuid()));
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat info {};
  // lstat does not follow links, so a symbolic link under this name is refused even when it leads
  // to a proper folder.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      (info.st_mode & 022) != 0)
    return {};
  return folder;
}

bool write_self_signed_certificate(const Files& files, const std::vector<std::string>& addresses) {
  std::string names = "DNS:localhost,IP:127.0.0.1";
  for (const auto& a : addresses) {
    if (!safe_host(a)) return false;
    if (a != "localhost" && a != "127.0.0.1") names += (is_ip_address(a) ? ",IP:" : ",DNS:") + a;
  }
  const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj /CN=localhost"
                              " -addext subjectAltName=" + names + " -keyout " + quoted(files.key) + " -out " +
                              quoted(files.certificate) + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 && std::filesystem::exists(files.certificate);
}

bool still_valid(const Files& files) {
  if (!std::filesystem::exists(files.certificate) || !std::filesystem::exists(files.key)) return false;
  const std::string command = "openssl x509 -checkend 86400 -noout -in " + quoted(files.certificate) + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace dev_tls
