// The per-user directory, the data lookup order and crash-safe whole-file replacement.
#include "app/user_dir.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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

mode_t Umask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string UserDirectory() {
  std::string home = Env("ZELT_HOME");
  if (!home.empty()) return home;
  std::string xdg = Env("XDG_CONFIG_HOME");
  if (!xdg.empty()) return xdg + "/zelt";
  return HomeDirectory() + "/.config/zelt";
}

std::string UserFilePath(const std::string& name) { return UserDirectory() + "/" + name; }

bool EnsureDirectory(const std::string& path) {
  if (path.empty()) return false;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !EnsureDirectory(path.substr(0, slash))) return false;
  return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

std::vector<std::string> DataDirectories() {
  std::vector<std::string> dirs{UserDirectory()};
  std::string exe = ExecutableDirectory();
  if (!exe.empty()) dirs.push_back(exe);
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

bool ReplaceFileContents(const std::string& requested, const std::string& contents) {
  // A settings file kept elsewhere through a symbolic link is replaced where it really is,
  // so the link survives.
  std::string path = requested;
  struct stat link {};
  if (::lstat(requested.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) path = CanonicalPath(requested);
  std::string directory = DirectoryOf(path);
  if (!EnsureDirectory(directory)) return false;
  std::string temporary = path + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  FileHandle file(fd);
  // Keep the permissions of the file being replaced; a new file gets the usual ones.
  struct stat old {};
  mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : mode_t(0666 & ~Umask());
  ::fchmod(fd, mode);
  bool ok = WriteAt(fd, contents.data(), contents.size(), 0) == ssize_t(contents.size()) && ::fsync(fd) == 0;
  file.reset();
  if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace zelt
