#pragma once
// The letter keys the title menu and its pages test as held, by scan code
// (set 1). The platform names the other keys (vpc/keyboard.h).

namespace kelvo {

inline constexpr int kScanQ = 16;  // quit
inline constexpr int kScanR = 19;  // help (title), reset (high scores)
inline constexpr int kScanO = 24;  // options
inline constexpr int kScanP = 25;  // play
inline constexpr int kScanS = 31;  // high scores (title), sound (options)
inline constexpr int kScanJ = 36;  // joystick (options)

}  // namespace kelvo
