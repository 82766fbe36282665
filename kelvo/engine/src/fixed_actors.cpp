// Think routines of the display actors that follow the view: the two HUD
// images, the lives digit, the level banner and the score panel.
#include <cstdio>

#include "engine/actor.h"
#include "engine/services.h"
#include "engine/tile_map.h"

namespace kelvo {

namespace {

void placeAtView(Actor* actor, int dx, int dy) {
  actor->x = static_cast<int16_t>(viewLeft() + dx);
  actor->y = static_cast<int16_t>(viewTop() + dy);
}

void followPanel(Actor* actor) {
  placeAtView(actor, 35, 37);
}

}  // namespace

void followView(Actor* actor) {
  if (actor == actors.hudImageA) {
    placeAtView(actor, 220, 13);
  } else if (actor == actors.hudImageB) {
    placeAtView(actor, 5, 13);
  } else if (actor == actors.scorePanel) {
    followPanel(actor);
  }
}

void thinkLivesDigit(Actor* actor) {
  placeAtView(actor, 300, 13);
  if (play.lives >= 1 && play.lives <= 9) {
    actor->frame = static_cast<int16_t>(play.lives - 1);
  } else if (play.lives > 9) {
    actor->frame = 8;
  }
  actor->sprite = images.livesDigitImages[actor->frame];
}

void thinkBanner(Actor* actor) {
  actor->frame = play.levelIndex;
  // Five banner images: a sixth listed level shows none.
  actor->sprite =
      play.levelIndex >= 0 && play.levelIndex < 5 ? images.bannerImages[play.levelIndex] : nullptr;
  placeAtView(actor, 130, 95);
}

void thinkBannerAway(Actor* actor) {
  placeAtView(actor, 450, 13);
}

void renderScorePanel(Actor* actor) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(play.score));
  gfx_set_colour(0);
  gfx_fill_rect(0, 319, 680, 724);
  gfx_set_colour(255);
  drawTextCentred(digits, 5, 100, 720);
  actor->sprite->width = 80;
  gfx_move(0, 744);
  gfx_get_image(actor->sprite->bitmap, 80, 42);
  followPanel(actor);
  actor->think = followView;
}

void requestPanelRender() {
  if (actors.scorePanel != nullptr) actors.scorePanel->think = renderScorePanel;
}

}  // namespace kelvo
