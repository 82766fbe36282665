// Modal dialogs: Yes/No, result, player count, text and player name.
#include "dialogs.h"

#include <bgi/graphics.h>

#include <memory>
#include <string>

#include "buttons.h"
#include "pointer.h"
#include "speaker_sounds.h"
#include "text_entry.h"

namespace azmel {

namespace {

constexpr char kTitle[] = "All About Azmel";
// Text stays this far inside a window's right edge, clear of its outline.
constexpr int kInnerMargin = 4;

// The screen under a dialog, one pixel larger than its window on every side.
class SavedArea {
 public:
  // Captures from one pixel outside the window on each side, so a window of 361 x 101 pixels needs
  // an image of 363 x 103. Construct it before drawing the window, or the dialog itself would be
  // captured.
  SavedArea(int x1, int y1, int x2, int y2) : x_(x1 - 1), y_(y1 - 1) {
    buf_ = std::make_unique<uint8_t[]>(bgi::image_size(x1 - 1, y1 - 1, x2 + 1, y2 + 1));
    bgi::get_image(x1 - 1, y1 - 1, x2 + 1, y2 + 1, buf_.get());
  }
  // No destructor does this, so each dialog calls it itself, in a viewport with the same origin as
  // at capture.
  void restore() { bgi::put_image(x_, y_, buf_.get(), bgi::kCopyPut); }

 private:
  int x_, y_;
  std::unique_ptr<uint8_t[]> buf_;
};

// Leaves its colour, font and justification in force; boldText and showResult depend on that for
// their second, shifted out_text_xy.
void textAt(int x, int y, const char* text, int colour, int size, int horiz = bgi::kCenterText) {
  bgi::set_color(colour);
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, size);
  bgi::set_text_justify(horiz, bgi::kTopText);
  bgi::out_text_xy(x, y, text);
}

// Black text drawn twice one pixel apart.
void boldText(int x, int y, const char* text) {
  textAt(x, y, text, bgi::kBlack, 6);
  bgi::out_text_xy(x + 1, y, text);
}

// The position is read after the wait returns, for a key as well as a click. In a viewport
// starting at 100, 140, screen point 260, 210 becomes 160, 70 if viewportRelative is set.
int waitCode(int& px, int& py, bool viewportRelative) {
  int code = pointer->waitInput(leftButton);
  pointer->readPointerPosition(px, py);
  if (viewportRelative) {
    bgi::ViewPort v;
    bgi::get_view_settings(&v);
    px -= v.left;
    py -= v.top;
  }
  return code;
}

}  // namespace

// Leaves the thick line style in force; the dialogs set kNormWidth again before they return.
void drawDialogWindow(int x1, int y1, int x2, int y2, int colour, const char* title) {
  bgi::set_fill_style(bgi::kSolidFill, bgi::kWhite);
  bgi::bar(x1, y1, x2, y2);
  bgi::set_color(colour);
  bgi::set_line_style(bgi::kSolidLine, 0, bgi::kThickWidth);
  // A 3-pixel line reaches one pixel to either side of its path, so the inset of 1 keeps the
  // outline within the window's corners.
  bgi::rectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  bgi::set_fill_style(bgi::kSolidFill, colour);
  bgi::bar(x1, y1, x2, y1 + 20);
  textAt((x1 + x2) / 2, y1, title, bgi::kWhite, 6);
}

bool askYesNo(int x, int y, const char* message) {
  SavedArea saved(x, y, x + 360, y + 100);
  drawDialogWindow(x, y, x + 360, y + 100, bgi::kLightBlue, kTitle);
  boldText(x + 180, y + 30, message);
  drawButton(x + 50, y + 65, "Yes", true);
  drawButton(x + 255, y + 65, "No", true);
  pointer->showPointer();
  int code = 0, px = 0, py = 0;
  for (;;) {
    code = waitCode(px, py, true);
    if (code == 'y' || code == 'Y' || code == 'n' || code == 'N') break;
    bool inRow = py >= y + 50 && py <= y + 90;
    if (inRow && ((px >= x + 50 && px <= x + 110) || (px >= x + 255 && px <= x + 305))) break;
  }
  // The pointer goes away before the button is redrawn and the screen put back, so that its arrow
  // does not mix with either.
  pointer->hidePointer();
  bool yes;
  // A typed letter outranks the pointer: 'n' with the pointer over Yes still answers no.
  if (code == 'y' || code == 'Y')
    yes = true;
  else if (code == 'n' || code == 'N')
    yes = false;
  else
    yes = px >= x + 50 && px <= x + 110;
  if (yes)
    pressButton(x + 50, y + 65, "Yes", true);
  else
    pressButton(x + 255, y + 65, "No", true);
  saved.restore();
  bgi::set_line_style(bgi::kSolidLine, 0, bgi::kNormWidth);
  return yes;
}

void showResult(bool good, const char* first, const char* second, bool sound) {
  // Inside the board's panel the box reaches below the panel's clipping edge;
  // drawn clipped, its second line and its OK button would not show.
  bgi::ViewPort panel;
  bgi::get_view_settings(&panel);
  bgi::set_viewport(panel.left, panel.top, panel.right, panel.bottom, false);
  SavedArea saved(50, 190, 410, 320);
  drawDialogWindow(50, 190, 410, 320, good ? bgi::kGreen : bgi::kRed, kTitle);
  // Result texts are made bold downwards, one pixel apart.
  auto twice = [](int y, const char* text) {
    textAt(230, y, text, bgi::kBlack, 6);
    bgi::out_text_xy(230, y + 1, text);
  };
  // A null or empty second line puts the first at 235, midway between the two-line positions 220
  // and 250.
  if (second && *second) {
    twice(220, first);
    twice(250, second);
  } else {
    twice(235, first);
  }
  drawButton(200, 285, "OK", true);
  if (sound) {
    if (good)
      rightAnswerBeeps();
    else
      wrongAnswerBuzz();
  }
  pointer->showPointer();
  for (;;) {
    int px = 0, py = 0;
    int code = waitCode(px, py, false);
    if (code == 'o' || code == 'O' || code == 13) break;
    // These are screen coordinates: the button drawn at 200, 285 lies here when the panel's corner
    // is at 100, 140, as 200 + 100 = 300 and 285 + 140 = 425.
    if (px >= 300 && px <= 360 && py >= 425 && py <= 450) break;
  }
  pointer->hidePointer();
  pressButton(200, 285, "OK", true);
  saved.restore();
  // Clipping returns only after the restore, since the saved image reaches as far down as the box.
  bgi::set_viewport(panel.left, panel.top, panel.right, panel.bottom, panel.clip);
  bgi::set_line_style(bgi::kSolidLine, 0, bgi::kNormWidth);
}

int askPlayerCount(int x, int y, const char* message) {
  static const char* const kDigits[] = {"1", "2", "3", "4"};
  SavedArea saved(x, y, x + 360, y + 100);
  drawDialogWindow(x, y, x + 360, y + 100, bgi::kLightBlue, kTitle);
  boldText(x + 180, y + 30, message);
  // The left edges are x + 24, 108, 192 and 276; the pressed button below uses the same formula.
  for (int n = 1; n <= 4; ++n) drawButton(x + 24 + 84 * (n - 1), y + 65, kDigits[n - 1], true);
  pointer->showPointer();
  // 0 means no answer yet, so other keys and clicks outside the bands keep the loop waiting.
  int answer = 0;
  while (answer == 0) {
    int px = 0, py = 0;
    int code = waitCode(px, py, false);
    if (code >= '1' && code <= '4') {
      answer = code - '0';
    } else if (code == -1 && px >= x + 24 && px <= x + 340 && py >= y + 65 && py <= y + 90) {
      // The bands leave single columns between them; a click there is ignored.
      if (px > x + 24 && px < x + 96)
        answer = 1;
      else if (px > x + 97 && px < x + 180)
        answer = 2;
      else if (px > x + 181 && px < x + 264)
        answer = 3;
      else if (px > x + 265 && px < x + 340)
        answer = 4;
    }
  }
  pointer->hidePointer();
  pressButton(x + 24 + 84 * (answer - 1), y + 65, kDigits[answer - 1], true);
  saved.restore();
  // Drawn after the restore and left standing: the caller has to draw over it.
  drawDialogWindow(x, y, x + 360, y + 100, bgi::kBlue, kTitle);
  boldText(x + 180, y + 40, "One moment please ...");
  bgi::set_line_style(bgi::kSolidLine, 0, bgi::kNormWidth);
  return answer;
}

std::string askText(int x, int y, const char* prompt) {
  SavedArea saved(x, y, x + 360, y + 100);
  drawDialogWindow(x, y, x + 360, y + 100, bgi::kBlue, kTitle);
  textAt(x + 180, y + 85, "Type up to 30 characters and hit enter to continue", bgi::kGreen, 4);
  textAt(x + 180, y + 25, prompt, bgi::kBlack, 5);
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
  std::string text;
  editLine(text, x + 130, y + 55, bgi::kWhite, 30, x + 360 - kInnerMargin);
  saved.restore();
  bgi::set_line_style(bgi::kSolidLine, 0, bgi::kNormWidth);
  return text;
}

void askPlayerName(int player, std::string& name) {
  static const char* const kTitles[] = {"Player 1", "Player 2", "Player 3", "Player 4"};
  // A number outside 1..4 has no title; returning here draws nothing and leaves name unchanged.
  if (player < 1 || player > 4) return;
  SavedArea saved(50, 90, 410, 190);
  drawDialogWindow(50, 90, 410, 190, bgi::kBlue, kTitles[player - 1]);
  textAt(230, 175, "Type up to 12 letters and hit enter to continue", bgi::kGreen, 4);
  textAt(230, 115, "Enter Player's name", bgi::kBlack, 6);
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
  editLine(name, 180, 145, bgi::kWhite, 12, 410 - kInnerMargin);
  saved.restore();
  bgi::set_line_style(bgi::kSolidLine, 0, bgi::kNormWidth);
}

}  // namespace azmel
