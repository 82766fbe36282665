#include "fact_sheet.h"

#include "award_database.h"

std::vector<std::string> factSheetLines(int n) {
  if (n < 1 || n > kRecordCount) return {};
  const AwardRecord& r = awardTable[n];
  std::vector<std::string> lines;
  lines.push_back("Picture: " + r.picture);
  lines.push_back("Director: " + r.director + " for " + r.directorFilm);
  if (present(r.directorTie)) lines.push_back("Director: " + r.directorTie + " for " + r.directorTieFilm);
  lines.push_back("Actor: " + r.actor + " for " + r.actorFilm);
  if (present(r.actorTie)) lines.push_back("Actor: " + r.actorTie + " for " + r.actorTieFilm);
  lines.push_back("Actress: " + r.actress + " for " + r.actressFilm);
  if (present(r.actressTie)) lines.push_back("Actress: " + r.actressTie + " for " + r.actressTieFilm);
  if (present(r.supportingActress)) {
    lines.push_back("Supporting Actress: " + r.supportingActress + " for " + r.supportingActressFilm);
  }
  if (present(r.supportingActor)) {
    lines.push_back("Supporting Actor: " + r.supportingActor + " for " + r.supportingActorFilm);
  }
  if (present(r.song)) lines.push_back("Best Song: " + r.song);
  return lines;
}
