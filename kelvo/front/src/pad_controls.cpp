/*
 * Maps controller buttons to keyboard scan codes, so code that polls keys serves the pad too;
 * Start's key can be changed later.
 */
#include "front/pad_controls.h"

#include <vpc/keyboard.h>
#include <vpc/pad.h>

namespace kelvo {

void setUpPadControls() {
  vpc::set_pad_key(vpc::PadButton::Start, vpc::kScanSpace);
  vpc::set_pad_key(vpc::PadButton::A, vpc::kScanY);
  vpc::set_pad_key(vpc::PadButton::B, vpc::kScanEsc);
}

void padStartKey(uint8_t scan) {
  vpc::set_pad_key(vpc::PadButton::Start, scan);
}

}  // namespace kelvo
