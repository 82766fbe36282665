#pragma once
#include <array>
#include <cstdint>
#include <vector>

// A 640 x 480 picture in the 16 default EGA colours, with the few shapes the
// trivia game's backgrounds are drawn from.
namespace azpic {

enum Colour : uint8_t {
  Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGrey,
  DarkGrey, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White
};

struct Point {
  double x, y;
};

// Two colours mixed by a 4 x 4 ordered pattern; level 0 is all `a`, 16 all `b`.
// Patterns repeat every 4 pixels so that runs stay long in the file.
struct Mix {
  uint8_t a, b;
  int level;
};

class Canvas {
 public:
  static constexpr int kWidth = 640, kHeight = 480;
  Canvas() : pix_(kWidth * kHeight, Black) {}

  uint8_t at(int x, int y) const { return pix_[y * kWidth + x]; }
  void set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) pix_[y * kWidth + x] = c;
  }
  void set(int x, int y, Mix m);

  void fillRect(int x1, int y1, int x2, int y2, uint8_t c);  // inclusive
  void fillRect(int x1, int y1, int x2, int y2, Mix m);
  void frameRect(int x1, int y1, int x2, int y2, uint8_t c, int thickness = 1);
  // Vertical blend from `top` mix level to `bottom` level between y1 and y2.
  void gradient(int x1, int y1, int x2, int y2, uint8_t a, uint8_t b, int levelTop, int levelBottom);
  void disc(double cx, double cy, double r, uint8_t c);
  void ring(double cx, double cy, double r1, double r2, uint8_t c);
  void ellipse(double cx, double cy, double rx, double ry, uint8_t c);
  void polygon(const std::vector<Point>& pts, uint8_t c);
  void polygon(const std::vector<Point>& pts, Mix m);
  // A line drawn with round ends of the given radius.
  void thickLine(Point a, Point b, double radius, uint8_t c);

  const std::vector<uint8_t>& pixels() const { return pix_; }

 private:
  template <class Paint>
  void scanPolygon(const std::vector<Point>& pts, Paint paint);
  std::vector<uint8_t> pix_;
};

}  // namespace azpic
