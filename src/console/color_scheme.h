// The 41 named screen attributes every drawing takes its colours from, with their built-in
// values. The configuration file's "Colors" section overrides them, key by key, in this order.
#pragma once

#include <cstdint>

namespace zelt {

struct ColorScheme {
  uint8_t Frame = 0x1F, Status1 = 0x30, Status2 = 0x3F;
  uint8_t Status3 = 0x3E, KeybarNumber = 0x0C, KeybarText = 0x30;
  uint8_t HeaderC = 0x1B, HeaderN = 0x1D, HeaderM = 0x1E;
  uint8_t HeaderL = 0x1C, HeaderD = 0x1A, Text = 0x1F;
  uint8_t Current = 0x30, Edit = 0x0F, Deleted = 0x14;
  uint8_t Selected = 0x1E, Delimiter = 0x17, MenuFrame = 0x3E;
  uint8_t MenuText = 0x30, MenuHot = 0x3E, MenuSelected = 0x0F;
  uint8_t MenuHotSelected = 0x0C, MenuDisabled = 0x38, MenuDisabledSelected = 0x08;
  uint8_t DialogFrame = 0x3E, DialogText = 0x30, DialogEdit = 0x0F;
  uint8_t DialogFill = 0x30, DialogButton = 0x0F, DialogDefault = 0x3F;
  uint8_t DialogDisabled = 0x38, DialogEditStru = 0x1F, MBtitle = 0x74;
  uint8_t MBtext1 = 0x71, MBtext2 = 0x1F, ErrorFrame = 0x4F;
  uint8_t ErrorText1 = 0x4E, ErrorText2 = 0x0F, MemoFrame = 0x1E;
  uint8_t MemoText = 0x1A, MemoSelected = 0x30;
};

// Key names in file order, and a pointer-to-member for each, so the configuration reader
// and writer walk one table.
struct ColorKey {
  const char* name;
  uint8_t ColorScheme::*member;
};
inline constexpr ColorKey kColorKeys[] = {
    {"Frame", &ColorScheme::Frame},
    {"Status1", &ColorScheme::Status1},
    {"Status2", &ColorScheme::Status2},
    {"Status3", &ColorScheme::Status3},
    {"KeybarNumber", &ColorScheme::KeybarNumber},
    {"KeybarText", &ColorScheme::KeybarText},
    {"HeaderC", &ColorScheme::HeaderC},
    {"HeaderN", &ColorScheme::HeaderN},
    {"HeaderM", &ColorScheme::HeaderM},
    {"HeaderL", &ColorScheme::HeaderL},
    {"HeaderD", &ColorScheme::HeaderD},
    {"Text", &ColorScheme::Text},
    {"Current", &ColorScheme::Current},
    {"Edit", &ColorScheme::Edit},
    {"Deleted", &ColorScheme::Deleted},
    {"Selected", &ColorScheme::Selected},
    {"Delimiter", &ColorScheme::Delimiter},
    {"MenuFrame", &ColorScheme::MenuFrame},
    {"MenuText", &ColorScheme::MenuText},
    {"MenuHot", &ColorScheme::MenuHot},
    {"MenuSelected", &ColorScheme::MenuSelected},
    {"MenuHotSelected", &ColorScheme::MenuHotSelected},
    {"MenuDisabled", &ColorScheme::MenuDisabled},
    {"MenuDisabledSelected", &ColorScheme::MenuDisabledSelected},
    {"DialogFrame", &ColorScheme::DialogFrame},
    {"DialogText", &ColorScheme::DialogText},
    {"DialogEdit", &ColorScheme::DialogEdit},
    {"DialogFill", &ColorScheme::DialogFill},
    {"DialogButton", &ColorScheme::DialogButton},
    {"DialogDefault", &ColorScheme::DialogDefault},
    {"DialogDisabled", &ColorScheme::DialogDisabled},
    {"DialogEditStru", &ColorScheme::DialogEditStru},
    {"MBtitle", &ColorScheme::MBtitle},
    {"MBtext1", &ColorScheme::MBtext1},
    {"MBtext2", &ColorScheme::MBtext2},
    {"ErrorFrame", &ColorScheme::ErrorFrame},
    {"ErrorText1", &ColorScheme::ErrorText1},
    {"ErrorText2", &ColorScheme::ErrorText2},
    {"MemoFrame", &ColorScheme::MemoFrame},
    {"MemoText", &ColorScheme::MemoText},
    {"MemoSelected", &ColorScheme::MemoSelected},
};
static_assert(sizeof(kColorKeys) / sizeof(kColorKeys[0]) == 41);

}  // namespace zelt
