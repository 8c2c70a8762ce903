// The per-user directory and the data lookup order.
#include "app/user_dir.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/code_page.h"
#include "table/file_io.h"

#ifndef ZELT_DATA_DIR
#define ZELT_DATA_DIR "/usr/local/share/zelt"
#endif

namespace zelt {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeDirectory() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = ::getpwuid(::getuid())) {
    if (entry->pw_dir) return entry->pw_dir;
  }
  return ".";
}

std::string ExecutableDirectory() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  std::string path(buffer, size_t(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// The directory as the environment names it, perhaps relative.
std::string NamedUserDirectory() {
  std::string home = Env("ZELT_HOME");
  if (!home.empty()) return home;
  std::string xdg = Env("XDG_CONFIG_HOME");
  if (!xdg.empty()) return xdg + "/zelt";
  return HomeDirectory() + "/.config/zelt";
}

// The form taken at start-up, kept with the name it was taken from: a relative name means
// the directory the program started in, wherever the file dialog walks later.
struct PinnedDirectory {
  std::string named;
  std::string absolute;
};

PinnedDirectory& Pinned() {
  static PinnedDirectory pinned;
  return pinned;
}

}  // namespace

void PinUserDirectory() {
  std::string named = NamedUserDirectory();
  std::string absolute = named;
  if (!named.empty() && named[0] != '/') {
    std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    if (cwd) absolute = std::string(cwd.get()) + "/" + named;
  }
  Pinned() = {std::move(named), std::move(absolute)};
}

std::string UserDirectory() {
  std::string named = NamedUserDirectory();
  const PinnedDirectory& pinned = Pinned();
  if (!pinned.absolute.empty() && named == pinned.named) return pinned.absolute;
  return named;
}

std::string UserFilePath(const std::string& name) { return UserDirectory() + "/" + name; }

std::vector<std::string> DataDirectories() {
  std::vector<std::string> dirs{UserDirectory()};
  std::string exe = ExecutableDirectory();
  if (!exe.empty()) {
    dirs.push_back(exe);
    // An installed program (prefix/bin) finds its data in prefix/share/zelt, whatever the
    // prefix it was built for.
    dirs.push_back(exe + "/../share/zelt");
  }
  dirs.push_back(ZELT_DATA_DIR);
  return dirs;
}

std::string FindDataFile(const std::string& relative) {
  for (const std::string& dir : DataDirectories()) {
    std::string path = dir + "/" + relative;
    if (::access(path.c_str(), F_OK) == 0) return path;
  }
  return "";
}

std::vector<std::string> ListCodeTables() { return ListCodeTablesIn(FindDataFile("tbl")); }

}  // namespace zelt
