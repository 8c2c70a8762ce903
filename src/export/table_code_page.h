// The code pages of an opened table: from its header mark, else from a ".cpg" file beside it,
// else from the page the options name for unmarked tables, else guessed from its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "table/open_table.h"

namespace zelt {

// Sets the table's pair (`codePages`), `ansiText` and `utf8Text`. `oemAnsi` is the OEMAnsi
// option (0 guess, 1 OEM, 2 ANSI): for a guessed pair it decides which of the two pages the
// text is in. `unmarkedPage` is the page named for tables without a mark (0: guess). A UTF-8 table gets read hooks that show its text in a DOS page, unless the
// configuration's translation hooks are installed.
void DecideCodePages(OpenTable& table, int oemAnsi, int unmarkedPage);

// The page the table names itself, by its header mark or a ".cpg" file (kCodePageUtf8 for
// UTF-8); 0 when it names none the program can use.
int OwnCodePage(const OpenTable& table);
// After the page for unmarked tables changed: a table that names no page of its own gets its
// pair, ansiText and case folding decided again. Returns whether it did.
bool RedecideUnmarkedCodePages(OpenTable& table, int oemAnsi, int unmarkedPage);

// The page a sample of unmarked text looks written in: 866 for Cyrillic (OEM or ANSI is then
// the vowel count's decision), 850, 1252, 852 or 1250 for Latin text, 0 when it shows nothing.
int GuessTextCodePage(const uint8_t* bytes, size_t length);

// Upper-case folding in a DOS page: each small letter becomes its capital when the page has
// it (é -> É in 850, ł -> Ł in 852); other bytes stay.
UpperCaseHook MakeUpperCaseHook(int dosPage);

// The DOS page that can show most of the characters of a UTF-8 text (850 on a tie).
int DosPageForUtf8(std::string_view text);
// UTF-8 text towards a DOS page in place: each character becomes its byte, "?" where the page
// has none or the bytes are no UTF-8, and the freed bytes at the end become spaces.
TranslateHook MakeUtf8ReadHook(int dosPage);

}  // namespace zelt
