// Export settings from the configuration's options.
#include "app/export_settings.h"

namespace zelt {

ExportSettings ExportSettingsFromOptions(const ConfigOptions& o) {
  ExportSettings s;
  s.fileName = o.exportFilename;
  s.format = o.exportType;
  s.existingFileMode = o.exportOverwrite;
  s.recordRange = o.exportRecords;
  s.copyDeleted = o.exportCopyDeleted;
  s.copyBlank = o.exportCopyBlank;
  s.memoAsText = o.exportMemoAsText;
  s.markDeleted = o.exportDeleteMark;
  s.recordNumbers = o.exportNumeration;
  s.codePage = o.exportCodepage;
  s.structureBand = o.exportStructure;
  s.columnHeaderBand = o.exportHeader;
  s.detailBand = o.exportDetail;
  s.txtTrim = o.txtTrimText;
  s.txtQuoting = o.txtQuoting;
  s.txtQuoteChar = o.txtQuoteChar;
  s.txtDelimiters = o.txtDelimiters;
  s.txtDelimiter = o.txtVerDlm;
  s.prgQuotes = o.prgQuoteChar;
  s.sql2000 = o.sqlSql2000;
  s.htmlHeader = o.htmlHeader;
  s.htmlFooter = o.htmlFooter;
  s.dbfVariant = o.dbfMemoType;
  s.dbfBlockSize = o.dbfBlockSize;
  return s;
}

}  // namespace zelt
