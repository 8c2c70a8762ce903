// KeyCode: the 16-bit key code of the whole program, BIOS scan code in the high byte and
// character in the low byte, with names for the codes the program tests for.
#pragma once

#include <cstdint>

namespace zelt {

using KeyCode = uint16_t;

inline constexpr KeyCode kKeyEsc = 0x011B;
inline constexpr KeyCode kKeyEnter = 0x1C0D;
inline constexpr KeyCode kKeyCtrlEnter = 0x1C0A;
inline constexpr KeyCode kKeyTab = 0x0F09;
inline constexpr KeyCode kKeyShiftTab = 0x0F00;
inline constexpr KeyCode kKeyCtrlTab = 0x9400;
inline constexpr KeyCode kKeyCtrlShiftTab = 0x9409;
inline constexpr KeyCode kKeyBackspace = 0x0E08;
inline constexpr KeyCode kKeyCtrlE = 0x1205;
inline constexpr KeyCode kKeyCtrlZ = 0x2C1A;
inline constexpr KeyCode kKeyCtrlShiftE = 0x12F5;

inline constexpr KeyCode kKeyF1 = 0x3B00;
inline constexpr KeyCode kKeyF10 = 0x4400;
inline constexpr KeyCode kKeyF11 = 0x8500;
inline constexpr KeyCode kKeyF12 = 0x8600;
inline constexpr KeyCode kKeyAltF5 = 0x6C00;
inline constexpr KeyCode kKeyF2 = 0x3C00;
inline constexpr KeyCode kKeyF3 = 0x3D00;
inline constexpr KeyCode kKeyF4 = 0x3E00;
inline constexpr KeyCode kKeyF9 = 0x4300;

inline constexpr KeyCode kKeyHome = 0x4700;
inline constexpr KeyCode kKeyUp = 0x4800;
inline constexpr KeyCode kKeyPgUp = 0x4900;
inline constexpr KeyCode kKeyLeft = 0x4B00;
inline constexpr KeyCode kKeyRight = 0x4D00;
inline constexpr KeyCode kKeyEnd = 0x4F00;
inline constexpr KeyCode kKeyDown = 0x5000;
inline constexpr KeyCode kKeyPgDn = 0x5100;
inline constexpr KeyCode kKeyIns = 0x5200;
inline constexpr KeyCode kKeyDel = 0x5300;
inline constexpr KeyCode kKeyCtrlLeft = 0x7300;
inline constexpr KeyCode kKeyCtrlRight = 0x7400;
inline constexpr KeyCode kKeyCtrlHome = 0x7700;
inline constexpr KeyCode kKeyCtrlEnd = 0x7500;
inline constexpr KeyCode kKeyCtrlPgUp = 0x8400;
inline constexpr KeyCode kKeyCtrlPgDn = 0x7600;
inline constexpr KeyCode kKeyCtrlBackspace = 0x0E7F;
inline constexpr KeyCode kKeyCtrlBackslash = 0x2B1C;

// Ctrl+Del as the keyboard delivers it, and the macro-recording key it becomes.
inline constexpr KeyCode kKeyCtrlDel = 0x9300;
inline constexpr KeyCode kKeyMacroRecord = 0xBE00;

// A bracketed paste from the terminal: its text waits in TakePastedText (console/keyboard.h).
// The scan code is one no keyboard sends.
inline constexpr KeyCode kKeyPaste = 0xFD00;

// Modifier bits as the BIOS keyboard flags byte holds them (bits 0-1 Shift, 2 Ctrl, 3 Alt).
inline constexpr uint8_t kModRightShift = 0x01;
inline constexpr uint8_t kModLeftShift = 0x02;
inline constexpr uint8_t kModShift = kModRightShift | kModLeftShift;
inline constexpr uint8_t kModCtrl = 0x04;
inline constexpr uint8_t kModAlt = 0x08;

inline constexpr uint8_t KeyChar(KeyCode k) { return static_cast<uint8_t>(k & 0xFF); }
inline constexpr uint8_t KeyScan(KeyCode k) { return static_cast<uint8_t>(k >> 8); }

}  // namespace zelt
