// The options dialogs of the export formats (TXT, PRG, SQL, HTML, DBF, XML), each preset from
// the options and, on "OK", writing them back and saving its configuration section.
#pragma once

#include "ui/dialog.h"

namespace zelt {

// The dialog of a format: 0 TXT, 1 and 2 PRG, 3 SQL, 4 HTML, 5 DBF, 6 XML; nothing for the
// others. 1 when it was confirmed.
int ExportFormatOptions(int format);

// The dialog's template for a format, prepared and preset; an empty template (no controls)
// for a format without options. StoreFormatOptions writes a confirmed one back.
DialogTemplate FormatOptionsTemplate(int format);
void StoreFormatOptions(int format, const DialogTemplate& t);

}  // namespace zelt
