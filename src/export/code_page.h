// Code pages: the built-in byte translations between the DOS (OEM) and Windows (ANSI) code
// pages, per-table translation hooks from the configuration, code-page guessing, code tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "table/open_table.h"

namespace zelt {

// Built-in translations; target may be source. Bytes below 0x80 never change.
void OemToAnsi(const uint8_t* source, uint8_t* target, size_t count);
void AnsiToOem(const uint8_t* source, uint8_t* target, size_t count);
uint8_t OemToAnsiByte(uint8_t byte);
uint8_t AnsiToOemByte(uint8_t byte);
// Whole-string conveniences over the same tables.
std::string OemToAnsi(std::string text);
std::string AnsiToOem(std::string text);

// A translation through a configured table: byte b >= 0x80 becomes table[b - 0x80].
// `table` must hold at least 128 bytes.
TranslateHook MakeTranslateHook(const std::string& table);
// Installs the configured hooks ("Xlat" ToAnsi/ToOem) on a table when both texts hold
// 128 characters: the read hook towards OEM, the write hook towards ANSI. Returns whether
// they were installed; without them the built-in translation applies.
bool InstallTranslationHooks(OpenTable& table, const std::string& toAnsi, const std::string& toOem);
// Table text towards the screen (OEM) and back, through the table's hooks when it has
// them, else through the built-in tables.
void TranslateFromTable(const OpenTable& table, uint8_t* text, size_t length);
void TranslateToTable(const OpenTable& table, uint8_t* text, size_t length);

// The iconv name of the single-byte page a table's text is in: the one its code-page mark
// names, except that a Cyrillic mark, no mark or an unknown one gives the Cyrillic page of
// the kind the text is taken for (ansiText): the built-in OEM/ANSI translations are
// Cyrillic. "CP866", "windows-1251", "CP437" ...
const char* TableCodePageName(const OpenTable& table);

// 1 when the bytes look like Russian text in the ANSI code page, -1 in the OEM code page,
// 0 when undecided: counts the vowels А О Е У а о е у in each.
int GuessCodePage(const uint8_t* bytes, size_t length);

// "&Default" followed by the titles of the code-table files (tbl/*.tbl in the program's
// data directories): the first 128 bytes of each, trailing spaces removed.
std::vector<std::string> ListCodeTables();
// The same for one directory (the lookup above picks the directory).
std::vector<std::string> ListCodeTablesIn(const std::string& directory);

}  // namespace zelt
