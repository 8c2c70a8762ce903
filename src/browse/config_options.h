// The settings kept in the configuration file, as the program holds them while it runs.
// The member initialisers are the built-in values that apply when there is no file at all.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/frame_chars.h"

namespace zelt {

struct ConfigOptions {
  // [Options]
  int startMode = 0;      // 0 browse, 1 form
  int dateFormat = 2;     // 0 as is, 1 d-m-y, 2 m-d-y, 3 y-m-d (a file without the key: 1)
  int separator = 0;      // 0 ".", 1 dateChar
  char dateChar = '.';
  int alignment = 0;      // character fields on edit: 0 none, 1 left, 2 right
  int oemAnsi = 0;        // 0 autodetect, 1 OEM, 2 ANSI
  int memo = 0;           // 1: memo fields show their block number
  int deleteDown = 1;
  int enterDown = 1;
  int scrollBars = 1;
  int progressBar = 1;
  int confirmation = 0;
  int bakFiles = 0;       // 0 off, 1 beside the table, 2 temporary directory
  int readOnly = 0;
  int aliases = 1;
  int dontKeepPos = 0;
  std::string helpFile;   // empty: the built-in help path
  int screenCodePage = 0;  // DOS code page of the screen's glyphs, 0: the current table's (read only)
  int tableCodePage = 0;   // code page of tables without a mark or .cpg file, 0: guessed
  int escapeDelay = 100;     // ms a lone ESC waits for the rest of a key sequence (read only)

  // [Xlat]: translations of bytes 128..255; used only when both hold 128 characters.
  std::string toAnsi;
  std::string toOem;

  // [AppendFrom]
  std::string appendChars = ",";  // empty: no delimiter character
  int appendSdf = 0;
  int appendNoBlank = 0;
  std::string appendFilename;

  // [Export]
  int exportType = 0;
  int exportOverwrite = 0;
  int exportRecords = 0;
  int exportCopyDeleted = 0;
  int exportCopyBlank = 0;
  int exportMemoAsText = 0;
  int exportDeleteMark = 0;
  int exportNumeration = 0;
  int exportCodepage = 0;
  int exportStructure = 0;
  int exportHeader = 0;    // a file without the key: 1
  int exportDetail = 0;    // a file without the key: 1
  int exportShowFile = 0;  // a file without the key: 1
  std::string exportFilename;

  // [ExportTXT]
  int txtTrimText = 0;
  int txtQuoting = 0;
  char txtQuoteChar = '"';
  int txtDelimiters = 1;
  char txtVerDlm = '|';

  // [ExportPRG]
  int prgQuoteChar = 0;

  // [ExportSQL]
  char sqlQuoteChar = '"';
  int sqlSql2000 = 0;

  // [ExportHTML]
  std::string htmlHeader;
  std::string htmlFooter;

  // [ExportDBF]
  int dbfMemoType = 0;
  int dbfBlockSize = 256;

  // [Filter]
  std::string filterExpression;
  int filterIgnoreCase = 1;

  // [Search]
  std::string searchExpression;
  std::string replaceExpression;
  int searchDirection = 0;
  int searchByField = 0;
};

}  // namespace zelt
