// The work of one frame of play with 40 enemies and 30 enemy bullets alive,
// against redrawing every tile of the drawing page, in one run.
#include <benchmark/benchmark.h>
#include <gfxkit/gfx.h>
#include <vpc/lifecycle.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/actor.h"
#include "engine/enemies.h"
#include "engine/ship.h"
#include "engine/tile_map.h"
#include "front/startup.h"

using namespace kelvo;

namespace {

constexpr int kSprites = 57;
std::vector<std::vector<uint8_t>> bitmaps;
std::vector<Sprite> sprites(kSprites);
Actor fixed[5];
Sprite panelSprite;
uint8_t panelBitmap[6720];

void fillSet(Sprite** set, int n, int& next) {
  for (int i = 0; i < n; ++i) set[i] = &sprites[next++];
}

// A map and tile sheet of some variety, sprites of typical sizes, the fixed
// actors and a level with no script (so only the actors set up here live).
void setUpPlay() {
  setenv("VPC_HEADLESS", "1", 1);
  vpc::init("play-frame-bench");
  gfx_set_mode(20);
  gfx_set_page_size(kSurfaceWidth, kSurfaceHeight);
  gfx_set_clip(0, kSurfaceWidth - 1, 0, 726);
  for (int y = kTileSheetTop; y < 704; ++y) {
    for (int x = 0; x < kSurfaceWidth; x += 8) {
      gfx_set_colour((x * 7 + y * 3) & 255);
      gfx_fill_rect(x, x + 7, y, y);
    }
  }
  tileMap.mapWidth = 22;
  tileMap.mapHeight = 600;
  for (int c = 0; c < kMapColumns; ++c) {
    for (int r = 0; r < kMapRows; ++r) {
      tileMap.backgroundLayer[c * kMapRows + r] = static_cast<uint8_t>((c * 31 + r * 17) % 240);
      tileMap.foregroundLayer[c * kMapRows + r] =
          static_cast<uint8_t>((c + r) % 7 == 0 ? c % 28 : 255);
    }
  }
  view.viewLimitX = static_cast<int16_t>((tileMap.mapWidth - 20) * 16);
  view.viewLimitY = static_cast<int16_t>(tileMap.mapHeight * 16 - 200);
  view.displayedTop = 0;
  view.displayedBottom = 239;
  view.drawingTop = 240;
  view.drawingBottom = 479;
  view.displayedGrid = 0;
  view.drawingGrid = 1;

  bitmaps.resize(kSprites);
  for (int i = 0; i < kSprites; ++i) {
    int w = 24, h = 20;
    if (i == 43 || i == 44) w = h = 6;  // bullets
    if (i >= 3 && i <= 14) w = h = 12;  // lives digits and HUD images
    bitmaps[i].assign(static_cast<size_t>(w) * h, 0);
    for (size_t p = 0; p < bitmaps[i].size(); ++p)
      bitmaps[i][p] = (p % 5 == 0) ? 0 : static_cast<uint8_t>(i + 1);
    sprites[i] =
        Sprite{bitmaps[i].data(), static_cast<int16_t>(w), static_cast<int16_t>(h), 0, 0, {}};
  }
  int next = 0;
  fillSet(images.shipImages, 3, next);
  fillSet(images.livesDigitImages, 9, next);
  fillSet(images.hudImages, 3, next);
  fillSet(images.bannerImages, 9, next);
  fillSet(images.explosionAImages, 7, next);
  fillSet(images.spareImages, 3, next);
  fillSet(images.enemyImages, 9, next);
  fillSet(images.bulletImages, 2, next);
  fillSet(images.explosionBImages, 5, next);
  fillSet(images.secondEnemyImages, 7, next);

  actors.playerShip = &fixed[0];
  actors.hudImageA = &fixed[1];
  actors.livesDigit = &fixed[2];
  actors.hudImageB = &fixed[3];
  actors.levelBanner = &fixed[4];
  panelSprite = Sprite{panelBitmap, 100, 42, 0, 0, {}};
  static Actor panel{};
  actors.scorePanel = &panel;
  actors.scorePanel->sprite = &panelSprite;
  actors.scorePanel->think = renderScorePanel;
  settings.joystickOff = 1;
  play.lives = 5;
  // A level without a script: only the actors set up here live, and the
  // wave clock never ends it.
  play.levelIndex = 5;
  startLevel();
}

// Tops the actor list up to 40 stationary enemies in four rows across the
// upper window and 30 bullets that do not move (their think still tests the
// ship and their box).
int16_t populatedViewTop = 0;
void populate() {
  const int16_t savedLevel = play.levelIndex;
  play.levelIndex = 0;
  while (actors.enemyCount < kTableSize) {
    int i = actors.enemyCount;
    spawnEnemy(static_cast<int16_t>(viewLeft() + 10 + (i % 10) * 30), 0, 8);
    actors.actorTail->y = static_cast<int16_t>(viewTop() + 10 + (i / 10) * 25);
  }
  int b = 0;
  while (actors.liveBullets < kMaxBullets) {
    spawnBullet(actors.enemyTable[b % actors.enemyCount], 0);
    actors.actorTail->dy = 0;
    actors.actorTail->y = static_cast<int16_t>(actors.actorTail->y + (b % 3) * 4);
    ++b;
  }
  play.levelIndex = savedLevel;
  populatedViewTop = viewTop();
}

// One frame of runLevel (clock, thinking and drawing, page flip, copy after a scroll)
// without the retrace wait (which gfx_pan skips here).
void oneFrame() {
  measureElapsedTicks();
  playClock.elapsedTicks = 1;  // the headless clock does not run between frames here
  runFrameWork();
  flipPages();
  if (view.scrollFlag) copyDisplayedPage();
  view.scrollFlag = false;
}

bool ready = false;
void ensureReady() {
  if (ready) return;
  setUpPlay();
  gfx_set_retrace_wait(false);
  ready = true;
}

int64_t topUps = 0;

// Keeps the scene steady: the scroll carries the world-fixed actors down the
// window, so now and then they are lifted back to where they started (and any
// lost one replaced) before they could leave; the view is put back down the
// map before it reaches the top.
void keepSteady(benchmark::State& state) {
  const int scrolled = populatedViewTop - viewTop();
  if (scrolled < 64 && actors.enemyCount == kTableSize && actors.liveBullets == kMaxBullets &&
      view.pageRow > 20 && play.invulnerable) {
    return;
  }
  state.PauseTiming();
  ++topUps;
  if (view.pageRow <= 20) {
    clearLevelActors();
    startLevel();
  } else {
    for (Actor* a = actors.actorHead; a != nullptr; a = a->next) a->y -= scrolled;
  }
  play.lives = 5;
  play.invulnerable = true;  // the ship passes through bullets instead of resetting the scene
  populate();
  state.ResumeTiming();
}

void BM_PlayFrame(benchmark::State& state) {
  ensureReady();
  populate();
  play.invulnerable = true;
  int64_t enemies = 0, bullets = 0;
  topUps = 0;
  for (auto _ : state) {
    keepSteady(state);
    enemies += actors.enemyCount;
    bullets += actors.liveBullets;
    oneFrame();
  }
  // Alive at the start of each timed frame, on average.
  state.counters["enemies"] =
      benchmark::Counter(static_cast<double>(enemies), benchmark::Counter::kAvgIterations);
  state.counters["topUps"] = static_cast<double>(topUps);
  state.counters["bullets"] =
      benchmark::Counter(static_cast<double>(bullets), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayFrame)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_RedrawWholePage(benchmark::State& state) {
  ensureReady();
  for (auto _ : state) {
    for (int c = 0; c < kPageColumns; ++c) {
      for (int r = 0; r < kPageRows; ++r) {
        drawBackgroundTile(c, r);
        drawForegroundTile(c, r);
      }
    }
  }
}
BENCHMARK(BM_RedrawWholePage)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Prints the ratio of the two medians after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.aggregate_name != "median") continue;
      const std::string name = r.benchmark_name();
      if (name.find("BM_PlayFrame") == 0) frame_ = r.GetAdjustedRealTime();
      if (name.find("BM_RedrawWholePage") == 0) redraw_ = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (frame_ > 0 && redraw_ > 0) {
      std::printf("median frame / median whole-page redraw = %.3f\n", frame_ / redraw_);
    }
  }

 private:
  double frame_ = 0, redraw_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
