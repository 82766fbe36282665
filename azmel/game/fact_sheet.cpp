/*
 * Turns one award record into text lines and draws them in a framed box. drawFactSheet prints the
 * year and the ceremony heading itself and takes the body from factSheetLines, which decides what
 * appears and in which order. Both refuse a record number outside 1..awards.count.
 */
#include "fact_sheet.h"

#include "award_database.h"
#include "bgi/graphics.h"

namespace azmel {

std::vector<std::string> factSheetLines(int n) {
  // Checked before records is indexed; an empty list means no such record.
  if (n < 1 || n > awards.count) return {};
  const AwardRecord& r = awards.records[n];
  std::vector<std::string> lines;
  lines.push_back("Picture: " + r.picture);
  lines.push_back("Director: " + r.director + " for " + r.directorFilm);
  if (present(r.directorTie))
    lines.push_back("Director: " + r.directorTie + " for " + r.directorTieFilm);
  lines.push_back("Actor: " + r.actor + " for " + r.actorFilm);
  if (present(r.actorTie)) lines.push_back("Actor: " + r.actorTie + " for " + r.actorTieFilm);
  lines.push_back("Actress: " + r.actress + " for " + r.actressFilm);
  if (present(r.actressTie))
    lines.push_back("Actress: " + r.actressTie + " for " + r.actressTieFilm);
  if (present(r.supportingActress)) {
    lines.push_back("Supporting Actress: " + r.supportingActress + " for " +
                    r.supportingActressFilm);
  }
  if (present(r.supportingActor)) {
    lines.push_back("Supporting Actor: " + r.supportingActor + " for " + r.supportingActorFilm);
  }
  if (present(r.song)) lines.push_back("Best Song: " + r.song);
  return lines;
}

void drawFactSheet(int n, int x, int y) {
  if (n < 1 || n > awards.count) return;
  bgi::set_fill_style(bgi::kSolidFill, bgi::kWhite);
  bgi::bar(x, y, x + 540, y + 220);
  bgi::set_color(bgi::kBlack);
  bgi::rectangle(x, y, x + 540, y + 220);
  bgi::set_text_style(bgi::kSansSerifFont, bgi::kHorizDir, 4);
  bgi::set_text_justify(bgi::kCenterText, bgi::kCenterText);
  // The headings centre on the screen's middle, not the box's.
  bgi::out_text_xy(320, y + 10, awards.records[n].year.c_str());
  // No space is added between the two parts, so the gap has to come from ceremonyOrdinal's text.
  bgi::out_text_xy(320, y + 195, (ceremonyOrdinal(n) + "Academy Awards").c_str());
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 5);
  bgi::set_text_justify(bgi::kLeftText, bgi::kCenterText);
  // Each line is centred vertically on lineY: the first at y + 40, the third at y + 80. Skipped
  // entries leave no gap.
  int lineY = y + 40;
  for (const std::string& line : factSheetLines(n)) {
    bgi::out_text_xy(x + 5, lineY, line.c_str());
    lineY += 20;
  }
}

}  // namespace azmel
