#pragma once

// Recordings of play: what the player did (keys, mouse, controller, focus,
// the platform's own keys) written as a headless input script, timed in
// platform seconds, with the clock's start in a comment, so that the run can
// be played back. Headless, a replay is exact: same input at the same polls,
// same clock, same screens. Both are set before init.

namespace vpc {

void record_to(const char* path);
// The recording's input stands in for the player's (in a window the live
// keys, mouse and controller are ignored; closing the window still closes);
// a headless run's own script still applies, its events then waking no wait.
void replay_from(const char* path);
bool replaying();

}  // namespace vpc
