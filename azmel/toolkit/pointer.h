#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace azmel {

// The one pointer object of the game: the mouse driver when one answers,
// otherwise a keypad emulation with its own arrow drawn on the screen.
// waitInput/pollInput return a key's character code, -1 for a press of the
// asked button, or (pollInput only) 0 for nothing.

enum : int { leftButton = 0, rightButton = 1, eitherButton = 2 };

class PointerDevice {
 public:
  PointerDevice();
  virtual ~PointerDevice();
  PointerDevice(const PointerDevice&) = delete;
  PointerDevice& operator=(const PointerDevice&) = delete;

  // Slots 1 to 11.
  virtual bool initPointer();
  virtual bool resetMouseDriver();
  virtual void hidePointer();
  virtual void showPointer();
  virtual void movePointer(int x, int y);
  virtual void readPointerPosition(int& x, int& y);
  virtual bool buttonReleased(int button);
  virtual bool buttonPressed(int button);
  virtual int16_t pollInput(int button);
  virtual void forceKeyboardMode();
  virtual int16_t pollKeypad(int button);

  bool detectMouse();
  static bool pointInRect(int x1, int y1, int x2, int y2, int x, int y);
  int16_t waitInput(int button);
  int16_t readKeyCode();
  void togglePointer();
  void drawArrow(int x, int y);

  bool mousePresent = false;
  bool keyboardOnly = false;
  int16_t pointerX = 0, pointerY = 0;
  int16_t moveStep = 25;
  std::vector<uint8_t> shapeBuffer, underBuffer;  // the emulated arrow's images
  bool pointerDrawn = false;
  int16_t limitLeft = 0, limitTop = 0, limitRight = 0, limitBottom = 0;
  bool leftDown = false, rightDown = false;
  uint16_t leftPresses = 0, rightPresses = 0, leftReleases = 0, rightReleases = 0;

 private:
  // The mouse driver's answers (functions 0, 3, 5 and 6).
  struct DriverReset {
    bool present = false;
    int buttons = 0;
  };
  struct DriverPosition {
    int x = 0, y = 0;
    int buttons = 0;
  };
  struct ButtonEvents {
    int buttons = 0;   // the buttons held now
    int count = 0;     // presses or releases of the asked button since the last call
    int x = 0, y = 0;  // where the last of them happened
  };
  static DriverReset driverReset();
  static DriverPosition driverPosition();
  static ButtonEvents driverPresses(int button);
  static ButtonEvents driverReleases(int button);

  int pendingScan = 0;  // driver path: an extended key's scan code still to hand out
};

// Created by startGraphics; null before it.
extern std::unique_ptr<PointerDevice> pointer;
// Creates the pointer object if it does not exist yet (tests and start-up).
PointerDevice& createPointer();

}  // namespace azmel
