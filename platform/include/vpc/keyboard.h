#pragma once
#include <cstdint>

// The keyboard: held state per XT (set 1) scan code, and the BIOS key buffer.

namespace vpc {

// Scan codes the programs use by number (set 1).
enum : uint8_t {
  kScanEsc = 1, kScanEnter = 28, kScanCtrl = 29, kScanLShift = 42, kScanRShift = 54,
  kScanAlt = 56, kScanSpace = 57, kScanF1 = 59, kScanF2 = 60, kScanF10 = 68,
  kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75, kScanRight = 77,
  kScanEnd = 79, kScanDown = 80, kScanPgDn = 81, kScanIns = 82, kScanDel = 83,
};

// The letters, for programs that test a letter key as held.
enum : uint8_t {
  kScanQ = 16, kScanW = 17, kScanE = 18, kScanR = 19, kScanT = 20, kScanY = 21, kScanU = 22,
  kScanI = 23, kScanO = 24, kScanP = 25, kScanA = 30, kScanS = 31, kScanD = 32, kScanF = 33,
  kScanG = 34, kScanH = 35, kScanJ = 36, kScanK = 37, kScanL = 38, kScanZ = 44, kScanX = 45,
  kScanC = 46, kScanV = 47, kScanB = 48, kScanN = 49, kScanM = 50,
};

// True while the key with that scan code is held (pumps first). A key pressed
// and released before any read of it saw it (a quick tap) reads as held once,
// if read before the program has waited twice more.
bool key_held(uint8_t scan);
// The same for the key that gives this letter (either case) on the user's
// layout, wherever it sits: letter commands follow the key's label, where
// flying keys stay by position. Headless, the US layout's.
bool letter_held(char letter);

// A BIOS keystroke: the character (0 for an extended key) and the scan code.
struct Keystroke {
  uint8_t ascii;
  uint8_t scan;
};

// The BIOS buffer holds 15 keystrokes; further keystrokes are dropped until
// there is room. Characters follow the user's keyboard layout; the numeric
// keypad gives cursor codes with Num Lock off and digits with it on.
bool bios_key_ready();             // pumps; a keystroke is waiting
bool bios_peek_key(Keystroke* k);  // pumps; the next keystroke without taking it
Keystroke bios_read_key();         // waits (idling) for the next keystroke
void bios_flush_keys();

// With capture on (a program's own keyboard handler installed), keystrokes no
// longer reach the BIOS buffer; held state is kept either way.
void set_key_capture(bool on);

// Num Lock state (the BIOS shift-flag bit 5); headless default off.
bool num_lock();

}  // namespace vpc
