// Batch header repair: the run over the matching files and the lines it prints. Whether a
// table needs a new header, and what is written, is the corrector's business; the lines
// report what actually changed in the file.
#include "app/batch_repair.h"

#include <cstdio>
#include <fcntl.h>
#include <memory>

#include "app/command_line.h"
#include "table/file_io.h"
#include "table/header_repair.h"
#include "table/table_file.h"
#include "table/table_format.h"

namespace zelt {

namespace {

constexpr size_t kFixedHeader = 32;

void Complain(const std::string& name, const std::string& reason) {
  std::fprintf(stderr, "zelt: %s: %s\n", name.c_str(), reason.c_str());
}

// The file's fixed header as it is on disk now; false when it cannot be read whole.
bool ReadFixedHeader(const std::string& path, uint8_t bytes[kFixedHeader]) {
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  return file.valid() && ReadAt(file.get(), bytes, kFixedHeader, 0) == ssize_t(kFixedHeader);
}

// Repairs (or, in a read-only run, only inspects) one file; 1 when it is counted as
// corrected, 0 when it needed nothing, -1 when it could not be opened.
int RepairOne(const std::string& path, const BatchCorrector& correct, bool readOnly) {
  OpenError error;
  std::unique_ptr<OpenTable> table = OpenTableFile(path, true, &error);
  if (!table) {
    Complain(path, OpenErrorText(error));
    return -1;
  }
  uint8_t before[kFixedHeader];
  if (!ReadFixedHeader(path, before)) {
    Complain(path, "cannot be read");
    return -1;
  }
  if (readOnly) {
    if (table->headerErrors == 0) return 0;
    uint8_t corrected[kFixedHeader];
    table->header.Pack(corrected);
    std::printf("%s: %s (read-only: not written)\n", path.c_str(), DescribeHeaderChange(before, corrected).c_str());
    return 1;
  }
  table.reset();  // the corrector opens the table itself
  if (!correct(path)) return 0;
  uint8_t after[kFixedHeader];
  std::string change = ReadFixedHeader(path, after) ? DescribeHeaderChange(before, after) : "";
  std::printf("%s: %s\n", path.c_str(), change.empty() ? "header written again" : change.c_str());
  return 1;
}

}  // namespace

std::string DescribeHeaderChange(const uint8_t before[32], const uint8_t after[32]) {
  const TableHeader old = TableHeader::Unpack(before), now = TableHeader::Unpack(after);
  std::string text;
  char part[96];
  auto add = [&text, &part] {
    if (!text.empty()) text += ", ";
    text += part;
  };
  if (old.version != now.version) {
    std::snprintf(part, sizeof part, "version byte 0x%02X -> 0x%02X", old.version, now.version);
    add();
  }
  if (old.recordCount != now.recordCount) {
    std::snprintf(part, sizeof part, "record count %u -> %u", unsigned(old.recordCount), unsigned(now.recordCount));
    add();
  }
  if (old.headerLength != now.headerLength) {
    std::snprintf(part, sizeof part, "header length %u -> %u", unsigned(old.headerLength), unsigned(now.headerLength));
    add();
  }
  if (old.recordLength != now.recordLength) {
    std::snprintf(part, sizeof part, "record length %u -> %u", unsigned(old.recordLength), unsigned(now.recordLength));
    add();
  }
  return text;
}

int CorrectHeaderReportingRefusals(const std::string& path) {
  const char* refusal = nullptr;
  int written = CorrectHeaderInBatch(path, &refusal);
  if (refusal) Complain(path, std::string("header not corrected: ") + refusal);
  return written;
}

int RunBatchRepair(const std::vector<std::string>& names, const BatchCorrector& correct, bool readOnly) {
  int corrected = 0;
  bool failed = false;
  for (const std::string& name : names) {
    std::vector<std::string> paths = ExpandWildcard(name);
    if (paths.empty()) {
      failed = true;
      // A plain name says why it did not open; a pattern only that it found nothing.
      if (name.find_first_of("*?") == std::string::npos) {
        OpenError error;
        bool opens = OpenTableFile(name, true, &error) != nullptr;
        Complain(name, opens ? "not a regular file" : OpenErrorText(error));
      } else {
        Complain(name, "no file matches");
      }
      continue;
    }
    for (const std::string& path : paths) {
      int result = RepairOne(path, correct, readOnly);
      if (result < 0) failed = true;
      if (result > 0) ++corrected;
    }
  }
  std::printf("%d %s %s\n", corrected, corrected == 1 ? "table" : "tables",
              readOnly ? "to correct (read-only: nothing written)" : "corrected");
  std::fflush(stdout);
  return failed ? 2 : 0;
}

}  // namespace zelt
