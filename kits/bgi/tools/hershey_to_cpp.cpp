// Build-time converter: Hershey .jhf glyph files to stroke tables in C++.
// Usage: hershey_to_cpp OUT.cpp NAME=FILE.jhf ...
// Each .jhf line holds one glyph (ASCII 32 upwards): a 5-column number, a
// 3-column vertex count, then coordinate pairs as letters offset from 'R';
// the first pair is the left and right bearing, " R" lifts the pen.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Glyph {
  int left = 0, right = 0;
  std::vector<int> coords;  // x, y pairs; -128, -128 lifts the pen
};

bool parse_font(const std::string& path, std::vector<Glyph>& glyphs) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "cannot open " << path << "\n";
    return false;
  }
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t pos = 0;
  while (pos < all.size()) {
    // Skip line ends between glyphs.
    while (pos < all.size() && (all[pos] == '\n' || all[pos] == '\r')) ++pos;
    if (pos + 8 > all.size()) break;
    int count = std::atoi(all.substr(pos + 5, 3).c_str());
    pos += 8;
    std::string data;
    // A long glyph may wrap onto further lines; the count says how much to read.
    while (static_cast<int>(data.size()) < count * 2 && pos < all.size()) {
      char c = all[pos++];
      if (c != '\n' && c != '\r') data += c;
    }
    if (count < 1 || static_cast<int>(data.size()) < count * 2) {
      std::cerr << path << ": truncated glyph\n";
      return false;
    }
    Glyph g;
    g.left = data[0] - 'R';
    g.right = data[1] - 'R';
    for (int i = 1; i < count; ++i) {
      char cx = data[2 * i], cy = data[2 * i + 1];
      if (cx == ' ' && cy == 'R') {
        g.coords.push_back(-128);
        g.coords.push_back(-128);
      } else {
        g.coords.push_back(cx - 'R');
        g.coords.push_back(cy - 'R');
      }
    }
    glyphs.push_back(g);
  }
  if (glyphs.size() < 95) {
    std::cerr << path << ": expected the 95 printable ASCII glyphs, found " << glyphs.size()
              << "\n";
    return false;
  }
  glyphs.resize(95);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: hershey_to_cpp OUT.cpp NAME=FILE.jhf ...\n";
    return 2;
  }
  std::ostringstream out;
  out << "// Generated at build time from the Hershey font data; do not edit.\n"
         "#include \"stroke_font.h\"\n\nnamespace bgi::detail {\n\n";
  std::vector<std::string> names;
  for (int a = 2; a < argc; ++a) {
    std::string arg = argv[a];
    size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      std::cerr << "bad argument " << arg << "\n";
      return 2;
    }
    std::string name = arg.substr(0, eq);
    std::vector<Glyph> glyphs;
    if (!parse_font(arg.substr(eq + 1), glyphs)) return 1;
    names.push_back(name);
    // Cap top and baseline from the capital H.
    const Glyph& h = glyphs['H' - 32];
    int top = 127, bottom = -127;
    for (size_t i = 0; i + 1 < h.coords.size(); i += 2) {
      if (h.coords[i] == -128) continue;
      top = std::min(top, h.coords[i + 1]);
      bottom = std::max(bottom, h.coords[i + 1]);
    }
    out << "static const int8_t " << name << "_coords[] = {";
    std::vector<size_t> offsets;
    size_t total = 0;
    for (const Glyph& g : glyphs) {
      offsets.push_back(total);
      for (int c : g.coords) out << c << ",";
      total += g.coords.size() / 2;
    }
    out << "0};\n";
    out << "static const StrokeGlyph " << name << "_glyphs[95] = {\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
      out << "  {" << glyphs[i].left << ", " << glyphs[i].right << ", " << offsets[i] << ", "
          << glyphs[i].coords.size() / 2 << "},\n";
    }
    out << "};\n";
    out << "const StrokeFont " << name << "_font = {\"" << name << "\", " << top << ", " << bottom
        << ", " << name << "_glyphs, " << name << "_coords};\n\n";
  }
  out << "}  // namespace bgi::detail\n";
  std::ofstream file(argv[1]);
  file << out.str();
  if (!file) {
    std::cerr << "cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
