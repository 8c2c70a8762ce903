// Table encoding with the RC4 stream cipher: the password's key stream, the six engine hooks
// that keep an encoded table readable, and the walk that encodes or decodes every record.
// Every record is XORed with the same key stream from its first byte (the deletion mark).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "table/open_table.h"

namespace zelt {

// A password of odd length gets this byte appended, so every key has an even length. Tables
// encoded in one run must decode in every other: the byte never changes.
constexpr uint8_t kPasswordPadding = ' ';
// Passwords are cut to this many characters, as the dialog allows.
constexpr size_t kMaxPasswordLength = 32;

// The first `length` bytes of the RC4 key stream of a password (padded as above).
std::vector<uint8_t> Rc4KeyStream(std::string_view password, size_t length);

// Installs the six hooks for `password`; the key stream is computed here, once. An empty
// password clears them. ClearPassword removes all six.
void SetPassword(OpenTable& table, std::string_view password);
void ClearPassword(OpenTable& table);
bool HasPassword(const OpenTable& table);

// Reports each record reached by a walk (for the progress window); the count is physical.
using WalkProgress = std::function<void(int64_t record)>;

// The number of records whose deletion mark, XORed with the first key-stream byte of
// `password` (none for an empty password), is neither " " nor "*"; -1 when the file cannot be
// read. A password that fits leaves 0; a table that is not encoded has 0 with no password.
int64_t RecordsWithForeignMarks(OpenTable& table, std::string_view password);

struct WalkResult {
  int ok = 1;
  int64_t failedRecord = -1;  // physical record (from 0) where a read or write failed
};

// Encodes (decode false) or decodes every record of the file with `password`, reading and
// writing blocks of records straight from and to the file, physical order, no hooks. The
// table's own hooks are left as they were. A failed read or write stops the walk and names
// the record reached; the records before it are already changed.
WalkResult EncodeTableRecords(OpenTable& table, std::string_view password, const WalkProgress& progress = {});

}  // namespace zelt
