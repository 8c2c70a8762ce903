// Structure listings: the row of each format for one field, the structure-extended table,
// and whole listings with their heads and tails.
#include "export/append_format.h"
#include "export/structure_listing.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "export/code_page.h"
#include "export/export_output.h"
#include "table/file_io.h"
#include "table/table_file.h"

namespace zelt {

const char* const kExportExtensions[kExportFormatCount] = {".txt", ".prg", ".prg", ".sql", ".htm",
                                                           ".dbf", ".xml", ".txt", ".csv"};

namespace {

// snprintf into a sized buffer, appended to `out`.

std::string AliasOf(const OpenTable& table, int i) {
  if (i < 0 || i >= table.fieldCount) return "";
  const auto& alias = table.aliases[size_t(i)];
  return std::string(alias.data(), strnlen(alias.data(), alias.size()));
}

// The rows with width and decimals: N and F with a width byte, D with a decimals byte of 8.
bool ShowsDecimals(const OpenTable& table, int i) {
  char type = FieldType(table, i);
  return ((type == 'N' || type == 'F') && FieldWidthByte(table, i) != 0) ||
         (type == 'D' && FieldDecimals(table, i) == 8);
}

bool HasDecimalsShape(const OpenTable& table, int i) {
  char type = FieldType(table, i);
  return (type == 'N' || type == 'F') && FieldDecimals(table, i) != 0;
}

bool HasWidthShape(const OpenTable& table, int i) {
  char type = FieldType(table, i);
  return type == 'C' || type == 'N' || type == 'F';
}

}  // namespace

std::string XmlPrologue(const std::string& path, const char* encoding) {
  std::string location;
  for (char c : path) {
    if (uint8_t(c) < 0x20 && c != '\t') continue;
    // A comment may hold no "--" and may not end with "-".
    if (c == '-' && !location.empty() && location.back() == '-') location += ' ';
    location += c;
  }
  std::string out = "<?xml version=\"1.0\"";
  if (encoding && *encoding) out += std::string(" encoding=\"") + encoding + "\"";
  out += "?>\r\n<!-- Location: " + location + " -->\r\n<Root Database=\"" + XmlEscape(path) + "\">\r\n";
  return out;
}

std::string ListedFieldName(const OpenTable& table, int i) {
  if (i >= 0 && i < table.fieldCount) {
    const auto& name = table.fields[size_t(i)].name;
    return std::string(name.data(), strnlen(name.data(), 10));
  }
  return FieldName(table, i);
}

std::string SqlTypeName(const OpenTable& table, int field, bool sql2000) {
  char type = FieldType(table, field);
  int widthByte = FieldWidthByte(table, field);
  int decimals = FieldDecimals(table, field);
  switch (type) {
    case 'D': case 'T': return "DateTime";
    case 'L': return sql2000 ? "Bit" : "Boolean";
    case 'M': return sql2000 ? "Text" : "Blob(0,1)";
    case 'Y': return "Money";
    case 'B': {
      if (widthByte != 8) return sql2000 ? "Text" : "Blob(0,2)";
      std::string out;
      if (decimals >= 1) AppendFormat(out, "Numeric(20,%d)", decimals);
      else out = "Numeric(20)";
      return out;
    }
    default: return TypeName(table, field);
  }
}

std::string MivaTypeName(const OpenTable& table, int field) {
  char type = FieldType(table, field);
  int widthByte = FieldWidthByte(table, field);
  int decimals = FieldDecimals(table, field);
  std::string out;
  switch (type) {
    case 'C': AppendFormat(out, "CHAR(%d)", FieldWidth(table, field)); return out;
    case 'B':
      if (widthByte != 8) return "BLOB";
      [[fallthrough]];
    case 'N': case 'F':
      if (decimals != 0) AppendFormat(out, "NUMBER(%d.%d)", widthByte, decimals);
      else AppendFormat(out, "NUMBER(%d)", widthByte);
      return out;
    case 'D': return "DATE";
    case 'M': case 'G': return "MEMO";
    case 'I': return "NUMBER(10)";
    case 'L': return "BOOL";
    case 'T': return "CHAR(14)";
    case 'Y': return "NUMBER(20.4)";
    default: return "UNKNOWN";
  }
}

namespace {

// & < > escaped (and '"' with `quotes`); with `dropControls` (XML) the control bytes XML 1.0
// forbids (all below 0x20 but tab, LF and CR) are dropped and CR is written as "&#13;";
// every other byte is copied. Appended to `out`.
void AppendEscaped(std::string& out, std::string_view text, bool quotes, bool dropControls) {
  auto special = [&](char c) {
    return c == '&' || c == '<' || c == '>' || (quotes && c == '"') || (dropControls && uint8_t(c) < 0x20 && c != '\t' && c != '\n');
  };
  size_t plain = 0;
  while (plain < text.size() && !special(text[plain])) ++plain;
  out.append(text.data(), plain);  // most texts need nothing escaped
  for (char c : text.substr(plain)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        if (quotes) out += "&quot;";
        else out += c;
        break;
      case '\r':
        // A parser reads a CR LF in the text as LF; the reference keeps the CR.
        if (dropControls) out += "&#13;";
        else out += c;
        break;
      default:
        if (dropControls && uint8_t(c) < 0x20 && c != '\t' && c != '\n') break;
        out += c;
    }
  }
}

std::string EscapeMarkup(const std::string& text, bool quotes, bool dropControls) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text, quotes, dropControls);
  return out;
}

}  // namespace

std::string XmlEscape(const std::string& text) { return EscapeMarkup(text, true, true); }

std::string HtmlEscape(const std::string& text) { return EscapeMarkup(text, true, false); }

void AppendXmlTextElement(std::string& out, const std::string& name, std::string_view text) {
  out += '<';
  out += name;
  if (text.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  AppendEscaped(out, text, false, true);
  out += "</";
  out += name;
  out += '>';
}

std::string XmlTextElement(const std::string& name, const std::string& text) {
  std::string out;
  AppendXmlTextElement(out, name, text);
  return out;
}

std::string XmlNumberElement(const std::string& name, int64_t number) {
  if (number == 0) return "<" + name + "/>";
  return "<" + name + ">" + std::to_string(number) + "</" + name + ">";
}

void WriteTextRow(std::string& out, const OpenTable& table, int field) {
  std::string name = ListedFieldName(table, field);
  std::string type = TypeName(table, field);
  if (ShowsDecimals(table, field))
    AppendFormat(out, "%-11s %-11s %5d %2d\r\n", name.c_str(), type.c_str(), FieldWidthByte(table, field),
           FieldDecimals(table, field));
  else
    AppendFormat(out, "%-11s %-11s %5d\r\n", name.c_str(), type.c_str(), FieldWidth(table, field));
}

void WriteHtmlRow(std::string& out, const OpenTable& table, int field) {
  std::string name = HtmlEscape(ListedFieldName(table, field));
  std::string type = HtmlEscape(TypeName(table, field));
  if (ShowsDecimals(table, field))
    AppendFormat(out, "<tr><td>%s</td><td>%s</td><td align=right>%d</td><td align=right>%d</td></tr>\r\n", name.c_str(),
           type.c_str(), FieldWidthByte(table, field), FieldDecimals(table, field));
  else
    AppendFormat(out, "<tr><td>%s</td><td>%s</td><td align=right>%d</td><td>&nbsp;</td></tr>\r\n", name.c_str(),
           type.c_str(), FieldWidth(table, field));
}

void WriteClipperRow(std::string& out, const OpenTable& table, int field) {
  std::string name = ListedFieldName(table, field);
  int pad = 12 - int(std::min<size_t>(name.size(), 10));
  AppendFormat(out, "\t{ \"%s\",%*s\"%c\", %3d, %3d },;\r\n", name.c_str(), pad, "", FieldType(table, field),
         FieldWidthByte(table, field), FieldDecimals(table, field));
}

namespace {

// The three shapes FoxPro and SQL rows share: type(w,d), type(w), type.
void AppendTypedRow(std::string& out, const OpenTable& table, int field, const std::string& type,
                    bool quoteName = false) {
  std::string name = ListedFieldName(table, field);
  if (quoteName) {
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    name = quoted + "\"";
  }
  if (HasDecimalsShape(table, field))
    AppendFormat(out, "\t%-11s %s(%d,%d)", name.c_str(), type.c_str(), FieldWidthByte(table, field),
           FieldDecimals(table, field));
  else if (HasWidthShape(table, field))
    AppendFormat(out, "\t%-11s %s(%d)", name.c_str(), type.c_str(), FieldWidth(table, field));
  else
    AppendFormat(out, "\t%-11s %s", name.c_str(), type.c_str());
}

}  // namespace

void WriteFoxProRow(std::string& out, const OpenTable& table, int field, bool last) {
  AppendTypedRow(out, table, field, std::string(1, FieldType(table, field)));
  out += last ? " ;\r\n" : ", ;\r\n";
}

void WriteSqlRow(std::string& out, const OpenTable& table, int field, bool last, bool sql2000, bool quoteName) {
  AppendTypedRow(out, table, field, SqlTypeName(table, field, sql2000), quoteName);
  out += last ? "\r\n" : ",\r\n";
}

void WriteXmlRow(std::string& out, const OpenTable& table, int field, const OutputText& convert) {
  std::string alias = AliasOf(table, field);
  if (convert) convert(alias);
  out += "      <Field>\r\n         ";
  out += XmlTextElement("Field_Name", ListedFieldName(table, field));
  out += "\r\n         ";
  out += XmlTextElement("Field_Type", TypeName(table, field));
  out += "\r\n         ";
  out += XmlNumberElement("Field_Len", FieldWidth(table, field));
  out += "\r\n         ";
  out += XmlNumberElement("Field_Dec", FieldDecimals(table, field));
  out += "\r\n         ";
  out += XmlTextElement("Alias", alias);
  out += "\r\n      </Field>\r\n";
}

void WriteMivaRow(std::string& out, const OpenTable& table, int field, bool last) {
  AppendFormat(out, "\t%s\t%s", ListedFieldName(table, field).c_str(), MivaTypeName(table, field).c_str());
  if (!last) out += ",\r\n";
}

void WriteStructureTableHeader(std::string& out, const OpenTable& table) {
  uint8_t header[193] = {};
  header[0] = 0x03;
  header[1] = 0x64, header[2] = 0x09, header[3] = 0x0D;
  PutLE16(header + 4, uint16_t(table.fieldCount));
  PutLE16(header + 8, 193);
  PutLE16(header + 10, 50);
  struct Column {
    const char* name;
    char type;
    int displacement, width;
  };
  static constexpr Column kColumns[5] = {{"FIELD_NAME", 'C', 1, 10},
                                         {"FIELD_TYPE", 'C', 11, 1},
                                         {"FIELD_LEN", 'N', 12, 3},
                                         {"FIELD_DEC", 'N', 15, 3},
                                         {"DESCRIPT", 'C', 18, 32}};
  for (int k = 0; k < 5; ++k) {
    uint8_t* d = header + 32 + 32 * k;
    std::memcpy(d, kColumns[k].name, std::strlen(kColumns[k].name));
    d[11] = uint8_t(kColumns[k].type);
    PutLE32(d + 12, uint32_t(kColumns[k].displacement));
    d[16] = uint8_t(kColumns[k].width);
  }
  header[192] = 0x0D;
  out.append(reinterpret_cast<const char*>(header), sizeof header);
}

void WriteStructureTableRecord(std::string& out, const OpenTable& table, int field) {
  char record[51];
  std::memset(record, ' ', sizeof record);
  std::string alias = AliasOf(table, field).substr(0, 32);
  // " %-10s%c%3d%3d%-32s": the numbers are bytes, so each fits its three places.
  std::snprintf(record, sizeof record, " %-10.10s%c%3d%3d%-32s", ListedFieldName(table, field).c_str(),
                FieldType(table, field), FieldWidthByte(table, field), FieldDecimals(table, field), alias.c_str());
  out.append(record, 50);
}

std::string StructureListing(const OpenTable& table, int format, bool sql2000) {
  std::string out;
  const char* path = table.tablePath.c_str();
  const int count = table.fieldCount;
  switch (format) {
    case kExportText: AppendFormat(out, "File: %s\r\nName        Type          Length\r\n", path); break;
    case kExportClipper: AppendFormat(out, "DBCREATE(\"%s\", {;\r\n", path); break;
    case kExportFoxPro: AppendFormat(out, "CREATE TABLE \"%s\" ( ;\r\n", path); break;
    case kExportSql: AppendFormat(out, "CREATE TABLE \"%s\" (\r\n", path); break;
    case kExportHtml: AppendFormat(out, "<p align=center>%s</p><table border=1>\r\n", HtmlEscape(table.tablePath).c_str()); break;
    case kExportTable: WriteStructureTableHeader(out, table); break;
    case kExportXml:
      out += XmlPrologue(table.tablePath, TableCodePageName(table)) + "   <Structure>\r\n";
      break;
    case kExportMiva: AppendFormat(out, "<MvCREATE NAME=\"zelt\" DATABASE=\"%s\" FIELDS=\"\r\n", path); break;
    default: return out;
  }
  for (int i = 0; i < count; ++i) {
    bool last = i == count - 1;
    switch (format) {
      case kExportText: WriteTextRow(out, table, i); break;
      case kExportClipper: WriteClipperRow(out, table, i); break;
      case kExportFoxPro: WriteFoxProRow(out, table, i, last); break;
      case kExportSql: WriteSqlRow(out, table, i, last, sql2000); break;
      case kExportHtml: WriteHtmlRow(out, table, i); break;
      case kExportTable: WriteStructureTableRecord(out, table, i); break;
      case kExportXml: WriteXmlRow(out, table, i); break;
      case kExportMiva: WriteMivaRow(out, table, i, last); break;
    }
  }
  switch (format) {
    case kExportClipper: out += "\t})\r\n\r\n"; break;
    case kExportFoxPro: out += "\t)\r\n\r\n"; break;
    case kExportSql: out += "\t);\r\n\r\n"; break;
    case kExportHtml: out += "</table>\r\n"; break;
    case kExportTable: out += char(0x1A); break;
    case kExportXml: out += "   </Structure>\r\n</Root>\r\n"; break;
    case kExportMiva: out += "\"\r\n\tTYPE=\"Xbase3\">\r\n"; break;
  }
  return out;
}

bool IsProtectedOutput(const OpenTable& table, const std::string& path,
                       const std::function<bool(const std::string& canonicalPath)>& isOpenTable) {
  const std::string target = CanonicalPath(path);
  return target == CanonicalPath(table.tablePath) ||
         (!table.memoPath.empty() && target == CanonicalPath(table.memoPath)) || (isOpenTable && isOpenTable(target));
}

int WriteStructureListing(const OpenTable& table, int format, const std::string& path, bool sql2000,
                          const std::function<bool(const std::string& path)>& isOpenTable) {
  if (format < 0 || format > kExportMiva || path.empty()) return 0;
  if (IsProtectedOutput(table, path, isOpenTable)) return 0;
  std::string bytes = StructureListing(table, format, sql2000);
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (format == kExportTable ? O_TRUNC : O_APPEND);
  FileHandle file(::open(path.c_str(), flags, 0666));
  if (!file.valid()) return 0;
  if (!WriteAll(file.get(), bytes)) return 0;
  return ::close(file.release()) == 0 ? 1 : 0;
}

}  // namespace zelt
