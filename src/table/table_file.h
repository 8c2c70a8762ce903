// Opening, describing and creating table files: the header, the field list and the sibling
// files (memo, backup, alias) named after a table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "table/open_table.h"

namespace zelt {

// True for the version bytes accepted on open without complaint.
bool IsAcceptedVersion(uint8_t version);
// True for the twelve type letters accepted on open ("CNFDLMTGYBI0").
bool IsAcceptedType(uint8_t type);

// With `readOnly` the table (and its memo file, when read) is opened for reading only.
// Why a table did not open.
enum class OpenFailure {
  kNone,
  kSystem,              // the file cannot be opened at all: systemError says why
  kNotRegularFile,      // a device, a pipe, a socket
  kCutShort,            // the file ends inside its header
  kNotATable,           // the header describes no table this program reads
  kUnsupportedVersion,  // a dBase 7 table (48-byte field entries)
};
struct OpenError {
  OpenFailure failure = OpenFailure::kNone;
  int systemError = 0;  // errno, for kSystem
};
// The reason for the user, e.g. "No such file or directory" or "not a dBase table".
std::string OpenErrorText(const OpenError& error);

// Opens read-write (falling back to read-only) or, with readOnly, read-only. On failure
// gives none and, when `error` is given, the reason.
std::unique_ptr<OpenTable> OpenTableFile(const std::string& path, bool readOnly = false, OpenError* error = nullptr);
// Whole records the file holds behind the header. The end byte 0x1A is never counted: with
// a record length of 1 (a table without fields) it would otherwise pass for a record.
uint32_t WholeRecordsInFile(int fd, uint16_t headerLength, uint16_t recordLength);
// The version byte for a damaged one, taken from the memo file actually beside the table:
// a .dbt gives 0x83 (0x8B when its header is the dBase IV one), a .fpt or none 0xF5; a table
// without memo-like fields gets 0x03.
uint8_t VersionFromMemoFile(const std::string& tablePath, bool hasMemoFields);
void CloseTableFile(std::unique_ptr<OpenTable> table);
// Puts a read-only descriptor of the same file in the place of the table's own, so that no
// write can reach the file whatever command tries; sets readOnlyFile. 0 when it cannot.
int ReopenReadOnly(OpenTable& table);

int FieldIndexByName(const OpenTable& table, const std::string& name);
// Alias when aliases are in use and set, else the descriptor's name; for computed columns
// the column's name; empty when there is none.
std::string FieldName(const OpenTable& table, int i);
int FieldNameLength(const OpenTable& table, int i);
const FieldDescriptor* FieldDescriptorOf(const OpenTable& table, int i);
char FieldType(const OpenTable& table, int i);
int FieldWidth(const OpenTable& table, int i);
int FieldWidthByte(const OpenTable& table, int i);
int FieldDecimals(const OpenTable& table, int i);
// Offset of field i within the record (bytes 12-13 as computed on open).
int FieldOffset(const OpenTable& table, int i);
std::string TypeName(const OpenTable& table, int i);
const char* TypeNameOf(const FieldDescriptor& d);
bool IsNumericField(const OpenTable& table, int i);
bool IsMemoField(const OpenTable& table, int i);
bool IsNumericDescriptor(const FieldDescriptor& d);
bool IsMemoDescriptor(const FieldDescriptor& d);
// Byte that fills a blank field of this descriptor.
uint8_t BlankFillByte(const FieldDescriptor& d);

int TableVariantForVersion(uint8_t version);
int TableVariantOf(OpenTable& table);  // also sets memoPath and clears the memo cache
const char* VariantName(int variant);

std::string MemoPathFor(const std::string& tablePath, int variant);
// Directory of `path`, then `name` when given, else the base name of `path` + `extension`.
// An existing sibling is found whatever the case of its name; a new extension takes the
// letter case of the table's own extension.
std::string SiblingPath(const std::string& path, const std::string& extension, const std::string& name = "");

FieldDescriptor MakeFieldDescriptor(const std::string& name, char type, int width);
// The bytes of a new, empty table's header (fixed part, descriptors with their offsets and
// forced widths, terminator), and the fixed part in `header`; empty when the header or the
// record would not fit in 65,535 bytes.
std::vector<uint8_t> NewTableHeaderBytes(std::vector<FieldDescriptor>& descriptors, int variant,
                                         TableHeader* header = nullptr);
int CreateTableFile(const std::string& path, std::vector<FieldDescriptor>& descriptors, int variant,
                    int memoBlockSize, bool createMemo);
int CreateMemoFile(const std::string& tablePath, int variant, int blockSize);

}  // namespace zelt
