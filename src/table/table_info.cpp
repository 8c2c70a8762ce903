// Database information: the items and the report.
#include "table/table_info.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "table/file_io.h"
#include "table/memo.h"
#include "table/table_file.h"

namespace zelt {

namespace {

std::string Bytes(long long size) { return std::to_string(size) + " bytes"; }

std::string UpdateDate(const OpenTable& table) {
  const int day = table.header.updateDay, month = table.header.updateMonth, year = table.header.updateYear + 1900;
  char text[32];
  switch (table.dateFormat) {
    case 2: std::snprintf(text, sizeof text, "%02d.%02d.%04d", month, day, year); break;
    case 3: std::snprintf(text, sizeof text, "%04d.%02d.%02d", year, month, day); break;
    default: std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year); break;
  }
  return text;
}

}  // namespace

std::vector<InfoItem> DatabaseInfoItems(OpenTable& table) {
  std::vector<InfoItem> items;
  const int variant = TableVariantOf(table);
  items.push_back({"File:", table.tablePath});
  items.push_back({"Type:", VariantName(variant)});
  items.push_back({"Last updated:", UpdateDate(table)});
  items.push_back({"File    size:", Bytes(static_cast<long long>(FileSize(table.tableFile)))});
  items.push_back({"Header  size:", Bytes(table.header.headerLength)});
  items.push_back({"Record  size:", Bytes(table.header.recordLength)});
  items.push_back({"Record count:", std::to_string(table.header.recordCount)});
  items.push_back({"Fields count:", std::to_string(table.fieldCount)});
  const bool memo = table.firstMemoField != -1;
  items.push_back({"Memo-fields:", memo ? "Yes" : "No"});
  if (!memo) return items;
  items.push_back({"Memo-file:", table.memoPath});
  struct stat status {};
  items.push_back({"Memo-file size:",
                   ::stat(table.memoPath.c_str(), &status) == 0 ? Bytes(static_cast<long long>(status.st_size))
                                                                : "not found"});
  items.push_back({"Blocksize:", Bytes(MemoBlockSize(table))});
  return items;
}

std::string ShortenedPath(const std::string& path, size_t width) {
  if (path.size() <= width || width < 6) return path;
  return path.substr(0, 3) + "..." + path.substr(path.size() - (width - 6));
}

std::string DatabaseInfoReport(const std::vector<InfoItem>& items) {
  std::string report;
  for (const InfoItem& item : items) report += std::string(item.label) + "\t" + item.value + "\r\n";
  return report;
}

int AppendTextToFile(const std::string& path, const std::string& text) {
  FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0664));
  if (!file.valid()) return 0;
  const off_t end = FileSize(file.get());
  if (end < 0 || WriteAt(file.get(), text.data(), text.size(), end) != ssize_t(text.size())) return 0;
  return ::close(file.release()) == 0 ? 1 : 0;
}

}  // namespace zelt
