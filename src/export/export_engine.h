// The export engine: the records of the current view, through the exported columns, written
// as text, program source, SQL, HTML, XML, CSV or a new table file, in three bands
// (structure, column headers, records). UI-free: every outcome is a result code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "export/structure_listing.h"
#include "table/open_table.h"

namespace zelt {

// Code page of the written text.
enum ExportCodePage : int { kPageAsIs = 0, kPageAnsi = 1, kPageOem = 2, kPageUtf8 = 3 };

struct ExportSettings {
  std::string fileName;
  int format = kExportText;
  int existingFileMode = 0;  // 0 append to an existing file, 1 replace it
  int recordRange = 0;       // 0 all, 1 the current record, 2 the records of recordList
  std::string recordList;
  int copyDeleted = 0;
  int copyBlank = 0;
  int memoAsText = 0;
  int markDeleted = 0;
  int recordNumbers = 0;
  int codePage = kPageAsIs;
  int structureBand = 0;
  int columnHeaderBand = 1;
  int detailBand = 1;

  // Format options.
  int txtTrim = 0;  // 0 none, 1 trailing blanks, 2 leading blanks, 3 both
  int txtQuoting = 0;
  char txtQuoteChar = '"';
  int txtDelimiters = 1;
  char txtDelimiter = '|';
  int prgQuotes = 0;  // 0 apostrophes, 1 double quotes, 2 square brackets
  int sql2000 = 0;
  std::string htmlHeader;
  std::string htmlFooter;
  int dbfVariant = 0;       // 0 as the source, 1 dBase III, 2 FoxPro, 3 dBase IV, 4 Visual FoxPro
  int dbfBlockSize = 256;   // 0 or less: as the source

  // Value preparation for the formats other than text: 1 trailing blanks removed (the
  // default: leading blanks of a text are data), 3 both sides.
  int valueTrim = 1;
  // Dates as YYYY-MM-DD and date-times as YYYY-MM-DD hh:mm:ss instead of the table's display
  // format (SQL always writes them so).
  int isoDates = 0;

  // Files that must never be written over (the open tables); the source table and its memo
  // file are always protected.
  std::function<bool(const std::string& canonicalPath)> isOpenTable;
  // Called once for every row of the range taken from the view, written or skipped (a
  // progress display follows it); may stay empty.
  std::function<void()> onRow;
};

enum class ExportResult : int {
  kDone = 0,
  kCannotOpen,       // the output cannot be opened or created
  kWriteFailed,      // a write or the close failed (also a failed memo file)
  kOpenTable,        // the output is the source table, its memo file or another open table
  kNotATable,        // appending to a file that is not a table (format 5)
  kBadBlockSize,     // memo block size above 65,535
  kNotAppendable,    // appending XML to a file that does not end with its root element
  kBadFormat,
};

struct ExportStats {
  int64_t records = 0;  // records written in the detail band
};

// Writes the export file named by settings.fileName (appending or replacing as settings
// say; the overwrite question is the caller's).
ExportResult RunExport(OpenTable& table, const ExportSettings& settings, ExportStats* stats = nullptr);
// Writes the export of any format but 5 to an open descriptor (standard output, a pipe, a
// temporary file); the descriptor stays open. A regular file that already holds text is
// added to (CSV leaves out its header line, XML goes inside the root element it ends with,
// or is refused), unless `newDocument` says the output is a document of its own.
ExportResult RunExportTo(OpenTable& table, const ExportSettings& settings, int fd, ExportStats* stats = nullptr,
                         bool newDocument = false);
// Format 5 into the table file at `path`, created anew (no question of appending).
ExportResult RunTableExport(OpenTable& table, const ExportSettings& settings, const std::string& path,
                            bool append, ExportStats* stats = nullptr);

// The exported columns: the visible columns in column order (computed columns included).
std::vector<int> ExportedColumns(const OpenTable& table);
// True when every exported column of the record in recordBuffer is empty.
bool IsBlankRecord(OpenTable& table, const std::vector<int>& columns);
// Creates the empty target table of a format-5 export. 1 or 0.
int CreateExportTable(OpenTable& table, const ExportSettings& settings, const std::string& path);
// Appends the format's default extension when the name has none.
std::string AddDefaultExtension(const std::string& name, int format);
// HTML for a text: & < > '"' escaped, line breaks as <br>, addresses and web names as links.
std::string TextToHtml(const std::string& text);
// TextToHtml(text) appended to `out`; a text of single-blank-separated words with nothing
// to escape or link (most values) is copied as it is, with the blank after it.
void AppendTextAsHtml(std::string& out, std::string_view text);

}  // namespace zelt
