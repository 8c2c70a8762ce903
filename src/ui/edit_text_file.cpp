// EditTextFile: reading the file whole, the viewer over it, and the save through a
// temporary file and a rename, so a failed write never damages the file being replaced.
#include "ui/edit_text_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "console/screen.h"
#include "table/file_io.h"
#include "ui/message_box.h"
#include "ui/text_viewer.h"

namespace zelt {

namespace {

constexpr int kErrorHelp = 100;

void ShowError(const std::string& text) { MessageBox(text, "Error", "OK", 1, kErrorHelp); }

}  // namespace

TextFileRead ReadTextFile(const std::string& path, int64_t size) {
  TextFileRead result;
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.valid()) {
    if (errno != ENOENT) result.status = TextFileRead::Status::kUnreadable;
    return result;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    result.status = TextFileRead::Status::kUnreadable;
    return result;
  }
  uint64_t limit = uint64_t(info.st_size);
  if (size > 0 && limit > uint64_t(size - 1)) {
    limit = uint64_t(size - 1);
    result.complete = false;
  }
  result.text.resize(size_t(limit));
  ssize_t got = ReadAt(file.get(), result.text.data(), result.text.size(), 0);
  if (got < 0) {
    result.text.clear();
    result.status = TextFileRead::Status::kUnreadable;
    return result;
  }
  result.text.resize(size_t(got));
  result.status = TextFileRead::Status::kRead;
  return result;
}

int EditTextFile(const std::string& path, int context, std::string_view title, int64_t size, bool readOnly) {
  TextFileRead read = ReadTextFile(path, size);
  if (read.status == TextFileRead::Status::kUnreadable) {
    ShowError("Cannot open file\n" + path);
    return 0;
  }
  const bool exists = read.status == TextFileRead::Status::kRead;
  const TextArea area{9, 3, Console().columns - 10, Console().rows - 4};
  std::unique_ptr<TextViewer> viewer = OpenTextViewer(std::move(read.text), area, title);
  viewer->readOnly = readOnly || !read.complete;
  const int cursor = GetCursorPos();
  int saved = 0;
  if (RunTextViewer(*viewer, context) != 1) {
    if (!viewer->joined.empty()) {
      saved = ReplaceFileContents(path, viewer->joined) ? 1 : 0;
      if (!saved) ShowError("Cannot write file\n" + path);
    } else if (!exists || ::unlink(path.c_str()) == 0 || errno == ENOENT) {
      saved = 1;
    } else {
      ShowError("Cannot delete file\n" + path);
    }
  }
  SetCursorPos(cursor & 0xFF, cursor >> 8);
  CloseTextViewer(std::move(viewer));
  return saved;
}

}  // namespace zelt
