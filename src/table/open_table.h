// OpenTable: everything the program holds for one open table file. Each subsystem owns a
// group of fields (marked below); all of them share this one layout.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "table/column_table.h"
#include "table/table_format.h"

namespace zelt {

struct OpenTable;
struct ConditionWorkArea;  // the expression language's per-run work area
struct CodePagePair;       // a DOS page with its Windows partner (export/code_page.h)

// Cipher hooks: the same transformation serves reading and writing.
using RecordHook = std::function<void(OpenTable&)>;
using FieldHook = std::function<void(OpenTable&, int field)>;
using MarkHook = std::function<void(OpenTable&)>;
// Code-page translation of a text in place (read: table -> screen, write: screen -> table).
using TranslateHook = std::function<void(uint8_t* text, size_t length)>;
using UpperCaseHook = std::function<void(char* text, size_t length)>;
using SortProgress = std::function<int(int comparison)>;

// Indices of the table variant (also the index of the name shown to the user).
enum TableVariant : int { kDBase3 = 0, kFoxPro = 1, kDBase4 = 2, kVisualFoxPro = 3, kUnknownVariant = 4 };

// headerErrors bits.
constexpr uint32_t kErrorVersion = 1u << 0;
constexpr uint32_t kErrorFields = 1u << 1;
constexpr uint32_t kErrorRecordCount = 1u << 2;
// The descriptors do not end at a terminator inside the header length: the table is opened
// read-only, so no write can take record bytes for descriptors or the other way round.
constexpr uint32_t kErrorHeaderLength = 1u << 3;

struct OpenTable {
  // --- header and field list ---
  int tableFile = -1;   // POSIX descriptor of the table file
  int memoFile = -1;    // open only during one memo read or write
  bool readOnlyFile = false;  // the read-write open failed and the file was opened read-only
  uint32_t headerErrors = 0;
  std::string tablePath;
  std::string memoPath;
  std::string aliasPath;
  TableHeader header;
  std::vector<FieldDescriptor> fields = std::vector<FieldDescriptor>(kMaxFields);
  std::vector<std::array<char, 32>> aliases = std::vector<std::array<char, 32>>(kMaxFields);
  std::vector<int32_t> columnOrder = std::vector<int32_t>(kMaxFields, -1);

  // --- field values ---
  int32_t dateFormat = 0;    // 0 raw, 1 d.m.y, 2 m.d.y, 3 y.m.d
  int32_t memoAsNumber = 0;
  int32_t ansiText = 0;      // 1: the table's text is in the ANSI code page
  int32_t ignoreCase = 0;
  int32_t sortDescending = 0;
  int32_t useAliases = 0;
  int32_t trimMode = 0;
  int32_t hideDeleted = 0;
  int32_t reverseOrder = 0;
  int32_t locked = 0;
  int32_t changeLockDepth = 0;  // > 0 while a change holds the whole-file lock (ChangeLock)
  bool lockRefused = false;     // the last change was refused: another program holds the lock
  bool interruptedMemoPack = false;  // a memo pack was killed half-way: the program asks to undo it
  int32_t bakEnabled = 0;
  int32_t bakDone = 0;
  std::string bakPath;
  int32_t literalBrackets = 0;
  TranslateHook readTranslate;   // table text -> screen
  TranslateHook writeTranslate;  // screen text -> table
  // The table's code pages, decided when it is opened; kept for the whole run, never owned.
  const CodePagePair* codePages = nullptr;
  int32_t utf8Text = 0;  // the text is UTF-8 (a ".cpg" says so): shown converted, never written
  UpperCaseHook upperCaseHook;
  SortProgress sortProgress;
  uint16_t fieldCount = 0;
  int32_t firstMemoField = -1;

  // --- browse view positions ---
  int32_t formView = 0;
  int32_t currentRow = 0;
  int32_t currentColumn = 0;
  int32_t topRow = 0;
  int32_t leftColumn = 0;
  int64_t lastGoTo = 0;            // the number last typed into "Go to record"
  int32_t searchColumn = 0;        // column position the search looks in "By field"
  std::string canonicalPath;       // the file's real path: one table, one slot
  std::string tableAlias;          // from the data dictionary
  std::vector<uint8_t> editCopy;   // allocated when opened into a slot

  // --- records ---
  uint8_t deletionByte = kLiveMark;
  std::vector<uint8_t> recordBuffer;  // kRecordBufferSize bytes
  std::vector<char> textBuffer;       // kRecordBufferSize bytes: display text of one field
  std::vector<uint8_t> clipRecord;    // empty = no clipboard record yet
  int32_t useFilterMap = 1;
  int32_t changeDepth = 0;        // > 0 while a change of several steps runs (MultiStepChange)
  int32_t bakFailedInChange = 0;  // its backup copy failed: not tried again until it ends
  int32_t bakAnswerInChange = 0;  // 1 go on / -1 refuse without the backup, asked once per change
  int32_t bakWaived = 0;          // the user chose to go on without a backup for this opening
  // Asks whether to go on when a requested backup cannot be made (false: refuse the change).
  std::function<bool(OpenTable&)> continueWithoutBackup;

  // --- memo cache ---
  std::vector<char> memoCache;  // last memo text read, with its block number
  int64_t memoCacheBlock = -1;

  // --- filter and order ---
  std::string filterText;
  std::vector<int32_t> filterMap;
  bool hasFilterMap = false;
  int32_t filterCount = 0;
  std::unique_ptr<ConditionWorkArea, void (*)(ConditionWorkArea*)> filterWork{nullptr, nullptr};
  int32_t pendingKeyCount = 0;
  std::array<int32_t, 20> pendingKeys{};
  std::vector<int32_t> sortMap;
  bool hasSortMap = false;
  int32_t sortKeyCount = 0;
  const int32_t* sortKeyList = nullptr;

  // --- date formats (per-table copies) ---
  std::array<std::string, 4> dateFormats{"%10s", "%02d.%02d.%04d", "%02d.%02d.%04d", "%04d.%02d.%02d"};
  std::array<std::string, 4> dateTimeFormats{"%14s", "%02d.%02d.%04d %02d:%02d:%02d",
                                             "%02d.%02d.%04d %02d:%02d:%02d",
                                             "%04d.%02d.%02d %02d:%02d:%02d"};

  // --- column table (column setup and computed columns) ---
  std::unique_ptr<ColumnTable> computedColumns;

  // --- cipher hooks (database encoding) ---
  RecordHook afterReadRecord;
  RecordHook beforeWriteRecord;
  FieldHook afterReadField;
  FieldHook beforeWriteField;
  MarkHook afterReadMark;
  MarkHook beforeWriteMark;

  OpenTable() = default;
  OpenTable(const OpenTable&) = delete;
  OpenTable& operator=(const OpenTable&) = delete;
  ~OpenTable();
};

}  // namespace zelt
