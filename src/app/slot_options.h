// The options that opening a table and applying the options copy into it, gathered from the
// configuration in one place.
#pragma once

#include <string>

namespace zelt {

struct SlotOptions {
  int startMode = 0;
  int dateFormat = 2;
  int separator = 0;
  char dateChar = '.';
  int oemAnsi = 0;
  int memo = 0;
  int bakFiles = 0;
  int aliases = 1;
  int ignoreCase = 1;
  std::string toAnsi;  // the configuration's translation tables (used when both are 128 long)
  std::string toOem;
};

SlotOptions CurrentSlotOptions();

}  // namespace zelt
