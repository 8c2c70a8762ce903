// Export without the screen, for scripts: "zelt --export=FORMAT ... TABLE", and the
// "--help" and "--version" every Linux tool answers.
#pragma once

namespace zelt {

// Exit codes of a command-line export.
enum ExportExitCode : int {
  kExitDone = 0,
  kExitUsage = 1,         // wrong usage: a message and the usage text on standard error
  kExitTableFailed = 2,   // the table cannot be opened
  kExitOutputFailed = 3,  // the output cannot be written (standard output included)
};

// True when the arguments (before a "--") hold one of the long options of the export,
// "--help" or "--version": the program then runs RunCommandLineExport and ends.
bool IsCommandLineExport(int argc, char** argv);
// Opens the table read-only (a damaged header is corrected in memory only), applies the
// statement and the record list, writes the export, and returns an ExportExitCode. The
// configuration file is read by the caller beforehand; nothing is written to it or to the
// recent list.
int RunCommandLineExport(int argc, char** argv);

}  // namespace zelt
