// The pointer object: mouse driver or keypad emulation.
#include "pointer.h"

#include <bgi/graphics.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "graphics_startup.h"
#include "input_source.h"

namespace azmel {

std::unique_ptr<PointerDevice> pointer;

PointerDevice& createPointer() {
  if (!pointer) pointer = std::make_unique<PointerDevice>();
  return *pointer;
}

namespace {

constexpr int kBox = 13;  // the emulated pointer's box, 13 x 13 pixels

struct ArrowLine {
  int colour;
  int x1, y1, x2, y2;
};
// Drawn in this order, so the colour 0 outline covers the colour 15 body. The ends stay within 1
// to 11, inside the box that togglePointer saves and restores.
const ArrowLine kArrow[] = {
    {15, 1, 1, 11, 11}, {15, 2, 1, 11, 10}, {15, 1, 2, 10, 11}, {15, 2, 1, 2, 8}, {15, 1, 1, 1, 8},
    {15, 1, 1, 8, 1},   {15, 1, 2, 8, 2},   {15, 1, 3, 8, 3},   {15, 3, 1, 3, 8}, {15, 3, 1, 11, 9},
    {15, 1, 3, 9, 11},  {0, 5, 3, 8, 3},    {0, 3, 5, 3, 8},    {0, 5, 3, 11, 9}, {0, 3, 5, 9, 11},
    {0, 1, 1, 1, 8},    {0, 1, 1, 8, 1},    {0, 1, 8, 3, 8},    {0, 8, 1, 8, 3},
};

// Keypad moves with Num Lock off: extended key code -> direction.
struct KeypadMove {
  // In the form readKeyCode gives, scan code times 256: scan 72 is 18432, which no plain character
  // reaches.
  int code;
  int dx, dy;
};
const KeypadMove kMoves[] = {
    {72 * 256, 0, -1},  {80 * 256, 0, 1},  {75 * 256, -1, 0}, {77 * 256, 1, 0},
    {71 * 256, -1, -1}, {73 * 256, 1, -1}, {79 * 256, -1, 1}, {81 * 256, 1, 1},
};
constexpr int kInsCode = 82 * 256;
constexpr int kDelCode = 83 * 256;

bool asksLeft(int button) {
  return button == leftButton || button == eitherButton;
}
bool asksRight(int button) {
  return button == rightButton || button == eitherButton;
}

}  // namespace

PointerDevice::PointerDevice() {
  mousePresent = false;
}

PointerDevice::~PointerDevice() = default;

PointerDevice::DriverReset PointerDevice::driverReset() {
  DriverReset r;
  r.present = input().mouseReset(&r.buttons);
  return r;
}

PointerDevice::DriverPosition PointerDevice::driverPosition() {
  DriverPosition p;
  input().mousePosition(&p.x, &p.y, &p.buttons);
  return p;
}

PointerDevice::ButtonEvents PointerDevice::driverPresses(int button) {
  ButtonEvents e;
  e.buttons = input().mousePresses(button, &e.count, &e.x, &e.y);
  return e;
}

PointerDevice::ButtonEvents PointerDevice::driverReleases(int button) {
  ButtonEvents e;
  e.buttons = input().mouseReleases(button, &e.count, &e.x, &e.y);
  return e;
}

bool PointerDevice::resetMouseDriver() {
  return driverReset().present;
}

bool PointerDevice::detectMouse() {
  // Graph mode 0 would need the BIOS mode byte patched for the driver; the
  // 640 x 480 mode is never mode 0 and the platform's driver knows the mode.
  if (!resetMouseDriver()) return false;
  mousePresent = true;
  showPointer();
  return true;
}

bool PointerDevice::initPointer() {
  // detectMouse runs even when keyboardOnly is set, so a driver that answers has already shown its
  // pointer by the next step. There hidePointer has to go first, while mousePresent still sends it
  // to the driver.
  if (detectMouse() && !keyboardOnly) return true;
  if (mousePresent) {
    // Emulation asked for although a driver answered: park the driver.
    hidePointer();
    mousePresent = false;
  }
  moveStep = 25;
  limitLeft = 0;
  limitTop = 0;
  // At 640 x 480 the limits are 638 and 478, and the pointer starts at 319, 239.
  limitRight = static_cast<int16_t>(bgi::get_max_x() + 1 - 2);
  limitBottom = static_cast<int16_t>(bgi::get_max_y() + 1 - 2);
  pointerX = static_cast<int16_t>(limitRight / 2);
  pointerY = static_cast<int16_t>(limitBottom / 2);
  leftDown = rightDown = false;
  // Cleared here, so a forceKeyboardMode call holds for one initPointer only.
  keyboardOnly = false;
  leftPresses = rightPresses = leftReleases = rightReleases = 0;
  if (shapeBuffer.empty() || underBuffer.empty()) {
    const unsigned size = bgi::image_size(0, 0, kBox - 1, kBox - 1);
    try {
      shapeBuffer.assign(size, 0);
      underBuffer.assign(size, 0);
    } catch (const std::bad_alloc&) {
      closeGraphics();
      std::fprintf(stderr, "Not enough memory for program.\n");
      std::exit(1);
    }
  }
  // With the flag false, showPointer saves the background and draws; left true, it would paint the
  // old buffer contents at the new position.
  pointerDrawn = false;
  showPointer();
  return false;
}

// In emulation hiding and showing are the same toggle, so the calls must alternate: a second
// hidePointer in a row would draw the pointer again.
void PointerDevice::hidePointer() {
  if (mousePresent) {
    input().mouseHide();
  } else {
    togglePointer();
  }
}

void PointerDevice::showPointer() {
  if (mousePresent) {
    input().mouseShow();
  } else {
    togglePointer();
  }
}

void PointerDevice::movePointer(int x, int y) {
  if (mousePresent) {
    // On a 320-wide screen the driver's x runs at twice the pixel column: column 100 is sent as
    // 200, and readPointerPosition halves it back.
    input().mouseSetPosition(bgi::get_max_x() + 1 == 320 ? 2 * x : x, y);
    return;
  }
  // The old place has to be restored before the coordinates change, since togglePointer puts the
  // saved pixels back at pointerX, pointerY.
  hidePointer();
  pointerX = static_cast<int16_t>(x);
  pointerY = static_cast<int16_t>(y);
  showPointer();
}

void PointerDevice::readPointerPosition(int& x, int& y) {
  if (mousePresent) {
    const DriverPosition p = driverPosition();
    x = bgi::get_max_x() + 1 == 320 ? p.x / 2 : p.x;
    y = p.y;
    return;
  }
  x = pointerX;
  y = pointerY;
}

// With eitherButton the right button is asked only when the left has no presses. In emulation,
// presses counted earlier are used up one per call before a new key is read.
bool PointerDevice::buttonPressed(int button) {
  if (mousePresent) {
    int count = 0;
    if (asksLeft(button)) count = driverPresses(leftButton).count;
    if (count == 0 && asksRight(button)) count = driverPresses(rightButton).count;
    return count != 0;
  }
  if (asksLeft(button) && leftPresses > 0) {
    --leftPresses;
    return true;
  }
  if (asksRight(button) && rightPresses > 0) {
    --rightPresses;
    return true;
  }
  return pollKeypad(button) < 0;
}

// Emulated releases come only from the counters that pollKeypad fills; no key is read here.
bool PointerDevice::buttonReleased(int button) {
  if (mousePresent) {
    int count = 0;
    if (asksLeft(button)) count = driverReleases(leftButton).count;
    if (count == 0 && asksRight(button)) count = driverReleases(rightButton).count;
    return count != 0;
  }
  if (asksLeft(button) && leftReleases > 0) {
    --leftReleases;
    return true;
  }
  if (asksRight(button) && rightReleases > 0) {
    --rightReleases;
    return true;
  }
  return false;
}

int16_t PointerDevice::pollInput(int button) {
  if (!mousePresent) return pollKeypad(button);
  if (pendingScan) {
    int16_t scan = static_cast<int16_t>(pendingScan);
    pendingScan = 0;
    return scan;
  }
  // Waiting keys come before buttons: a press is reported as -1 only once no key is waiting.
  if (input().keyReady()) {
    vpc::Keystroke k = input().readKey();
    if (k.ascii == 0) {
      // An extended key reads as 0 first and its scan code on the next call.
      pendingScan = k.scan;
      return 0;
    }
    return k.ascii;
  }
  return buttonPressed(button) ? -1 : 0;
}

void PointerDevice::forceKeyboardMode() {
  keyboardOnly = true;
}

int16_t PointerDevice::pollKeypad(int button) {
  // Leaving before hidePointer keeps an idle poll from redrawing the pointer.
  if (!input().keyReady()) return 0;
  int k = readKeyCode();
  hidePointer();
  int16_t result = 0;
  bool handled = false;
  for (const KeypadMove& m : kMoves) {
    if (m.code != k) continue;
    handled = true;
    // Each move stops at the limit: from 10 with a step of 25, up would give -15 and so becomes 0,
    // the limitTop of initPointer. Diagonal keys run two of these branches.
    if (m.dy < 0)
      pointerY =
          static_cast<int16_t>(pointerY - moveStep < limitTop ? limitTop : pointerY - moveStep);
    if (m.dy > 0)
      pointerY = static_cast<int16_t>(pointerY + moveStep > limitBottom ? limitBottom
                                                                        : pointerY + moveStep);
    if (m.dx < 0)
      pointerX =
          static_cast<int16_t>(pointerX - moveStep < limitLeft ? limitLeft : pointerX - moveStep);
    if (m.dx > 0)
      pointerX =
          static_cast<int16_t>(pointerX + moveStep > limitRight ? limitRight : pointerX + moveStep);
  }
  if (!handled) {
    if (k == '+') {
      // From 25 the steps go 31, 37, 43, 49, 55, 61 and then 64, as 67 is over the cap.
      moveStep = static_cast<int16_t>(moveStep + 6 > 64 ? 64 : moveStep + 6);
    } else if (k == '-') {
      // A step of 7 or less drops to 1, so 25 goes 19, 13, 7, 1.
      moveStep = static_cast<int16_t>(moveStep <= 7 ? 1 : moveStep - 6);
    } else if (k == kInsCode) {
      // One Ins keystroke holds the left button and the next lets go. If the caller asked for this
      // button, the change is returned as -1 and not counted; otherwise it is counted for a later
      // buttonPressed or buttonReleased call.
      leftDown = !leftDown;
      if (asksLeft(button))
        result = -1;
      else if (leftDown)
        ++leftPresses;
      else
        ++leftReleases;
    } else if (k == kDelCode) {
      rightDown = !rightDown;
      if (asksRight(button))
        result = -1;
      else if (rightDown)
        ++rightPresses;
      else
        ++rightReleases;
    } else {
      result = static_cast<int16_t>(k);
    }
  }
  showPointer();
  return result;
}

// All four edges count as inside.
bool PointerDevice::pointInRect(int x1, int y1, int x2, int y2, int x, int y) {
  return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

int16_t PointerDevice::waitInput(int button) {
  for (;;) {
    int16_t r = pollInput(button);
    if (r != 0) return r;
    input().idle();
  }
}

int16_t PointerDevice::readKeyCode() {
  vpc::Keystroke k = input().readKey();
  if (k.ascii != 0) return k.ascii;
  return static_cast<int16_t>(k.scan * 256);
}

void PointerDevice::togglePointer() {
  // Before initPointer has allocated the buffers there is nowhere to save pixels, so the call does
  // nothing.
  if (underBuffer.empty()) return;
  bgi::ViewPort view;
  bgi::get_view_settings(&view);
  int cx = bgi::get_x(), cy = bgi::get_y();
  // pointerX and pointerY are screen coordinates, so the viewport becomes the whole screen
  // meanwhile. Setting a viewport also moves the current position, so cx and cy are read first and
  // put back last.
  bgi::set_viewport(0, 0, bgi::get_max_x(), bgi::get_max_y(), true);
  if (pointerDrawn) {
    bgi::put_image(pointerX, pointerY, underBuffer.data(), bgi::kCopyPut);
    pointerDrawn = false;
  } else {
    bgi::get_image(pointerX, pointerY, pointerX + kBox - 1, pointerY + kBox - 1,
                   underBuffer.data());
    drawArrow(pointerX, pointerY);
    pointerDrawn = true;
  }
  // The caller's viewport comes back as it was, clipping included, so that the
  // emulation leaves the same drawing state as the mouse driver does.
  bgi::set_viewport(view.left, view.top, view.right, view.bottom, view.clip);
  bgi::move_to(cx, cy);
}

void PointerDevice::drawArrow(int x, int y) {
  int colour = bgi::get_color();
  int thickness = bgi::get_line_thickness();
  bgi::set_line_style(bgi::kSolidLine, 0, bgi::kNormWidth);
  for (const ArrowLine& l : kArrow) {
    // Entries marked 15 take the mode's highest colour number, so the table also works with fewer
    // colours.
    bgi::set_color(l.colour == 15 ? bgi::get_max_color() : l.colour);
    bgi::line(x + l.x1, y + l.y1, x + l.x2, y + l.y2);
  }
  bgi::set_line_style(bgi::kSolidLine, 0, thickness);
  bgi::set_color(colour);
}

}  // namespace azmel
