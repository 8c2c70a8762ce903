// The file dialog's listing: reading and sorting a directory, formatting its lines, the
// keys, directory changes and the mount points.
#include "ui/file_list.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "console/screen_text.h"
#include "table/wildcard.h"

namespace zelt {

namespace {

constexpr int kNameColumns = 29;

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 'a' + 'A') : c; }

int Group(const FileEntry& e) { return e.isParent ? 0 : e.isDirectory ? 1 : 2; }

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(uint8_t(a[i])) != Upper(uint8_t(b[i]))) return false;
  return true;
}

// Sorted through compact keys over one buffer of upper-cased names: the comparisons stay
// in a few megabytes even for 100,000 names, and the entries themselves move once.
void SortEntries(std::vector<FileEntry>& entries) {
  struct Key {
    uint32_t offset, length, index;
    int group;
  };
  std::string folded;
  std::vector<Key> keys(entries.size());
  for (uint32_t i = 0; i < keys.size(); ++i) {
    const std::string& name = entries[i].name;
    keys[i] = {uint32_t(folded.size()), uint32_t(name.size()), i, Group(entries[i])};
    for (char c : name) folded += char(Upper(uint8_t(c)));
  }
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (a.group != b.group) return a.group < b.group;
    const int order = std::memcmp(folded.data() + a.offset, folded.data() + b.offset,
                                  std::min(a.length, b.length));
    if (order != 0) return order < 0;
    if (a.length != b.length) return a.length < b.length;
    return entries[a.index].name < entries[b.index].name;
  });
  std::vector<FileEntry> sorted;
  sorted.reserve(entries.size());
  for (const Key& key : keys) sorted.push_back(std::move(entries[key.index]));
  entries = std::move(sorted);
}

FileEntry MakeEntry(std::string name, bool isDirectory) {
  FileEntry entry;
  entry.shown = PathToScreen(name);
  entry.name = std::move(name);
  entry.isDirectory = isDirectory;
  entry.isParent = entry.name == "..";
  return entry;
}

// Whether a name is a directory: the directory listing usually says so; links and file
// systems that do not are asked with stat (a link to a directory is a directory).
bool IsDirectoryEntry(const dirent& d) {
  if (d.d_type == DT_DIR) return true;
  if (d.d_type != DT_LNK && d.d_type != DT_UNKNOWN) return false;
  struct stat st {};
  return ::stat(d.d_name, &st) == 0 && S_ISDIR(st.st_mode);
}

void ReadDetails(FileEntry& entry) {
  if (entry.detailsRead) return;
  entry.detailsRead = true;
  struct stat st {};
  // A dangling link still shows the link's own size and time.
  if (::stat(entry.name.c_str(), &st) != 0 && ::lstat(entry.name.c_str(), &st) != 0) return;
  entry.size = int64_t(st.st_size);
  entry.modified = int64_t(st.st_mtime);
}

int LastIndex(const FileListState& state) { return int(state.entries.size()) - 1; }

void KeepSelectionVisible(FileListState& state) {
  const int reach = std::max(state.pageRows - 1, 0);
  if (state.selected > state.firstVisible + reach) state.firstVisible = state.selected - reach;
  if (state.selected < state.firstVisible) state.firstVisible = state.selected;
}

void Select(FileListState& state, int index) {
  state.selected = std::clamp(index, 0, std::max(LastIndex(state), 0));
  KeepSelectionVisible(state);
}

// The last component of a path ("/a/b/" gives "b"); "" for "/".
std::string LastComponent(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ParentOf(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void GoUp(FileListState& state) {
  const std::string left = LastComponent(state.directory);
  // ".." follows the real tree whatever the path's length; inside a directory that was
  // removed it fails, and the parent named by the path is the way out.
  if (::chdir("..") != 0) {
    const std::string parent = ParentOf(state.directory);
    if (parent.empty() || ::chdir(parent.c_str()) != 0) {
      ReadDirectory(state);
      return;
    }
  }
  state.rememberedName = left;
  ReadDirectory(state);
}

FileListAction Enter(FileListState& state, std::string* chosen) {
  if (state.entries.empty()) return FileListAction::kNone;
  const FileEntry& entry = state.entries[size_t(state.selected)];
  if (!entry.isDirectory) {
    if (chosen) *chosen = EntryPath(state, entry);
    return FileListAction::kChosen;
  }
  if (entry.isParent) {
    GoUp(state);
  } else if (::chdir(entry.name.c_str()) == 0) {
    state.rememberedName.clear();
    ReadDirectory(state);
  } else {
    ReadDirectory(state);  // the directory stays; what it holds may have changed
  }
  return FileListAction::kRedraw;
}

void FindByFirstCharacter(FileListState& state, uint8_t ch) {
  const uint8_t wanted = Upper(ch);
  const std::vector<uint8_t>& initials = state.initials;
  auto found = std::find(initials.begin() + state.selected + 1, initials.end(), wanted);
  if (found == initials.end()) {
    found = std::find(initials.begin(), initials.begin() + state.selected + 1, wanted);
    if (found == initials.begin() + state.selected + 1) return;
  }
  Select(state, int(found - initials.begin()));
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// The kernel writes a space in a mount point as "\040", and tab, newline and backslash alike.
void UnescapeOctal(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && IsOctal(text[i + 1]) && IsOctal(text[i + 2]) &&
        IsOctal(text[i + 3])) {
      const int value = (text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0');
      out += char(value & 0xFF);
      i += 3;
    } else {
      out += text[i];
    }
  }
  text = std::move(out);
}

}  // namespace

std::string CurrentDirectory() {
  // glibc sizes the buffer itself and walks up when the path is longer than the kernel
  // will hand over in one piece.
  std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
  return path ? std::string(path.get()) : std::string();
}

void ReadDirectory(FileListState& state) {
  // A directory removed under the dialog has no path any more; its old one still names
  // the way out and the title.
  std::string now = CurrentDirectory();
  if (!now.empty() || state.directory.empty()) state.directory = std::move(now);
  state.entries.clear();
  if (state.directory != "/") state.entries.push_back(MakeEntry("..", true));
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("."), &::closedir);
  state.readable = dir != nullptr;
  if (dir) {
    const bool hiddenFiles = state.mask.starts_with('.');
    while (const dirent* d = ::readdir(dir.get())) {
      std::string name = d->d_name;
      if (name == "." || name == "..") continue;
      if (IsDirectoryEntry(*d)) {
        state.entries.push_back(MakeEntry(std::move(name), true));
      } else if ((name[0] != '.' || hiddenFiles) && WildcardMatch(state.mask, name)) {
        // Hidden files show only for a mask that asks for them, as on the command line.
        state.entries.push_back(MakeEntry(std::move(name), false));
      }
    }
  }
  SortEntries(state.entries);
  state.initials.resize(state.entries.size());
  for (size_t i = 0; i < state.entries.size(); ++i) {
    const std::string& shown = state.entries[i].shown;
    state.initials[i] = shown.empty() ? 0 : Upper(uint8_t(shown[0]));
  }

  if (!state.rememberedName.empty()) {
    auto exact = std::find_if(state.entries.begin(), state.entries.end(),
                              [&](const FileEntry& e) { return e.name == state.rememberedName; });
    if (exact == state.entries.end()) {
      exact = std::find_if(state.entries.begin(), state.entries.end(), [&](const FileEntry& e) {
        return SameNameIgnoringCase(e.name, state.rememberedName);
      });
    }
    if (exact != state.entries.end()) state.selected = int(exact - state.entries.begin());
  } else {
    state.selected = 0;
  }
  state.selected = std::clamp(state.selected, 0, std::max(LastIndex(state), 0));
  state.firstVisible = std::max(state.selected - std::max(state.pageRows - 1, 0), 0);
}

std::string SizeText(int64_t size) {
  char text[32];
  if (size <= 9999999999LL) {
    std::snprintf(text, sizeof(text), "%10lld", static_cast<long long>(std::max<int64_t>(size, 0)));
    return text;
  }
  static constexpr char kUnits[] = "KMGTPE";
  int unit = 0;
  size /= 1024;
  while (size > 999999999LL && unit < 5) {
    size /= 1024;
    ++unit;
  }
  std::snprintf(text, sizeof(text), "%9lld%c", static_cast<long long>(size), kUnits[unit]);
  return text;
}

std::string FileLine(FileEntry& entry, int dateFormat) {
  const std::string name = entry.shown.substr(0, kNameColumns);
  char line[128];
  if (entry.isParent) {
    std::snprintf(line, sizeof(line), "%-29s|[UP---DIR]|  Date  |  Time  ", name.c_str());
    return line;
  }
  ReadDetails(entry);
  std::tm tm{};
  const std::time_t t = static_cast<std::time_t>(entry.modified);
  if (!::localtime_r(&t, &tm)) tm = std::tm{};
  const int day = tm.tm_mday, month = tm.tm_mon + 1, year = (tm.tm_year + 1900) % 100;
  int a = month, b = day, c = year;
  if (dateFormat == 1) a = day, b = month, c = year;
  if (dateFormat == 3) a = year, b = month, c = day;
  const std::string middle = entry.isDirectory ? "[SUB--DIR]" : SizeText(entry.size);
  std::snprintf(line, sizeof(line), "%-29s|%s|%02d.%02d.%02d|%02d:%02d:%02d", name.c_str(),
                middle.c_str(), a, b, c, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return line;
}

std::string EntryPath(const FileListState& state, const FileEntry& entry) {
  // Without a known directory the name is still good relative to the current one.
  if (state.directory.empty()) return entry.name;
  std::string path = state.directory;
  if (path.empty() || path.back() != '/') path += '/';
  return path + entry.name;
}

FileListAction FileListKey(FileListState& state, KeyCode key, std::string* chosen) {
  const int last = LastIndex(state);
  const int page = std::max(state.pageRows - 1, 1);
  switch (key) {
    case kKeyHome: Select(state, 0); return FileListAction::kRedraw;
    case kKeyUp:
    case kKeyLeft: Select(state, state.selected - 1); return FileListAction::kRedraw;
    case kKeyDown:
    case kKeyRight: Select(state, state.selected + 1); return FileListAction::kRedraw;
    case kKeyEnd: Select(state, last); return FileListAction::kRedraw;
    case kKeyPgUp: Select(state, state.selected - page); return FileListAction::kRedraw;
    case kKeyPgDn: Select(state, state.selected + page); return FileListAction::kRedraw;
    case kKeyF2: return FileListAction::kDriveList;
    case kKeyF9: return FileListAction::kMaskPrompt;
    case kKeyF10: return FileListAction::kCancel;
    case kKeyCtrlBackslash:
      ChangeToDirectory(state, "/");
      return FileListAction::kRedraw;
    case kKeyBackspace:
      if (state.entries.empty() || !state.entries[0].isParent) return FileListAction::kNone;
      Select(state, 0);
      return Enter(state, chosen);
    default: break;
  }
  const uint8_t ch = KeyChar(key);
  if (ch == 0x0D) return Enter(state, chosen);
  if (ch == 0x1B) return FileListAction::kCancel;
  if (ch >= 0x20 && !state.entries.empty()) {
    FindByFirstCharacter(state, ch);
    return FileListAction::kRedraw;
  }
  return FileListAction::kNone;
}

bool ChangeToDirectory(FileListState& state, const std::string& directory) {
  const bool changed = ::chdir(directory.c_str()) == 0;
  state.rememberedName.clear();
  ReadDirectory(state);
  return changed;
}

void SetMask(FileListState& state, const std::string& mask) {
  state.mask = mask;
  ReadDirectory(state);
}

std::vector<std::string> ParseMountPoints(std::string_view mountsText) {
  std::vector<std::string> points;
  std::istringstream lines{std::string(mountsText)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, point;
    if (!(fields >> device >> point) || point.empty() || point[0] != '/') continue;
    UnescapeOctal(point);
    points.push_back(point);
  }
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

std::vector<std::string> MountPoints() {
  std::ifstream file("/proc/self/mounts");
  if (!file) return {};
  std::ostringstream text;
  text << file.rdbuf();
  return ParseMountPoints(text.str());
}

int MountPointOf(const std::vector<std::string>& mountPoints, const std::string& directory) {
  int best = -1;
  size_t bestLength = 0;
  for (size_t i = 0; i < mountPoints.size(); ++i) {
    const std::string& point = mountPoints[i];
    const bool holds = point == "/" ||
                       (directory.starts_with(point) &&
                        (directory.size() == point.size() || directory[point.size()] == '/'));
    if (holds && (best < 0 || point.size() > bestLength)) {
      best = int(i);
      bestLength = point.size();
    }
  }
  return best;
}

}  // namespace zelt
