// Structure listings: one row per field in each listing format (text, Clipper, FoxPro, SQL,
// HTML, XML, Miva and the structure-extended table), with the heads and tails around them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "table/open_table.h"

namespace zelt {

// ExportFormat numbers.
enum ExportFormat : int {
  kExportText = 0,
  kExportClipper = 1,
  kExportFoxPro = 2,
  kExportSql = 3,
  kExportHtml = 4,
  kExportTable = 5,
  kExportXml = 6,
  kExportMiva = 7,
  kExportCsv = 8,
};
constexpr int kExportFormatCount = 9;
// Default extension of each format, indexed by ExportFormat.
extern const char* const kExportExtensions[kExportFormatCount];

// Converts a text (an alias, a value) into the code page of the output, in place.
using OutputText = std::function<void(std::string& text)>;

// The name a listing shows for field i: the descriptor's name, which ends at its first NUL
// and never runs past 10 characters; a computed column's own name.
std::string ListedFieldName(const OpenTable& table, int i);

std::string SqlTypeName(const OpenTable& table, int field, bool sql2000);
std::string MivaTypeName(const OpenTable& table, int field);
// "<name>text</name>" with & < > escaped, "<name/>" for an empty text.
std::string XmlTextElement(const std::string& name, const std::string& text);
// The same appended to `out`.
void AppendXmlTextElement(std::string& out, const std::string& name, std::string_view text);
// "<name>n</name>", "<name/>" for 0.
std::string XmlNumberElement(const std::string& name, int64_t number);
// Text for XML character data and attribute values: & < > and '"' escaped, and bytes XML
// forbids (controls other than tab, LF and CR) dropped.
std::string XmlEscape(const std::string& text);
// The same for HTML text and attribute values.
std::string HtmlEscape(const std::string& text);
// The XML declaration (with the encoding of the text that follows), the location comment
// and the opening root element.
std::string XmlPrologue(const std::string& path, const char* encoding);

// Row writers: each appends one field's row to `out`; `last` says the row is the last one
// written (rows that end differently then). Line ends are CR LF.
void WriteTextRow(std::string& out, const OpenTable& table, int field);
void WriteHtmlRow(std::string& out, const OpenTable& table, int field);
void WriteClipperRow(std::string& out, const OpenTable& table, int field);
void WriteFoxProRow(std::string& out, const OpenTable& table, int field, bool last);
// quoteName writes the name as a quoted SQL identifier (a field may be named ORDER).
void WriteSqlRow(std::string& out, const OpenTable& table, int field, bool last, bool sql2000,
                 bool quoteName = false);
void WriteXmlRow(std::string& out, const OpenTable& table, int field, const OutputText& convert = {});
void WriteMivaRow(std::string& out, const OpenTable& table, int field, bool last);

// The structure-extended table: a 193-byte dBase III header for FIELD_NAME C(10),
// FIELD_TYPE C(1), FIELD_LEN N(3), FIELD_DEC N(3), DESCRIPT C(32), and 50-byte records.
void WriteStructureTableHeader(std::string& out, const OpenTable& table);
void WriteStructureTableRecord(std::string& out, const OpenTable& table, int field);

// True when `path` names the table, its memo file, or another open table (`isOpenTable` is
// asked with the canonical path): an output that must never be written over.
bool IsProtectedOutput(const OpenTable& table, const std::string& path,
                       const std::function<bool(const std::string& canonicalPath)>& isOpenTable);

// The whole listing of one format for every field of the table: head (with the table's
// path), rows, tail. Format 5 gives the structure-extended table's bytes.
std::string StructureListing(const OpenTable& table, int format, bool sql2000 = false);
// Writes that listing to `path`: format 5 replaces the file, the text formats append to it.
// A table that is open (`isOpenTable` says so for a path) is never written over. 1 when
// the whole listing was written and the file closed without error, else 0.
int WriteStructureListing(const OpenTable& table, int format, const std::string& path, bool sql2000 = false,
                          const std::function<bool(const std::string& path)>& isOpenTable = {});

}  // namespace zelt
