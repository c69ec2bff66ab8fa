// The page around the browser backends: the canvas, the keyboard, yielding to the browser,
// and what the page is told (frame hashes, trace lines, the end). The JavaScript half is
// library.js; both backends of this folder (web.cpp, published.cpp) call these.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct Machine;

// Draws the machine's screen on the page's canvas: mode 13h as 320 x 200 through the DAC,
// the text modes as 640 x 400 in the console font. The page scales it to 4:3, sharp.
void ShowOnCanvas(const Machine& m);

// Yields to the browser for up to `ms` milliseconds (0: just long enough for it to handle
// what waits); WakePage ends the wait early (a tick, a key).
void WaitInPage(int ms);
void WakePage();
// Yields until the browser's next display refresh.
void WaitForRefresh();
// Milliseconds the waits above have spent in the browser since the last call.
double PageWaitedMs();
// Milliseconds since the page started, from the browser's monotonic clock.
double PageNow();

// The BIOS key word the window backend gives for the same key: DOM `key` and `code` values
// of a keydown, with its modifiers; 0 for keys the show is not given.
std::uint16_t KeyWordOfDomKey(const char* key, const char* code, bool shift);
// Takes the page's key presses into the machine's keyboard buffer through the player (so that
// a seek replays them), as the window does; F11 and Alt+Enter toggle full screen instead.
void ListenToKeys();

// The page's controls drive the viewer's player (Player()) through the functions page.cpp
// exports; a backend that holds the show while paused is told of each pause and resume here.
void OnPause(std::function<void(bool paused)> listener);
// A backend's wait, for the player: while paused, `present` shows the screen once and the
// page sleeps until the viewer plays on or seeks; a waiting seek abandons the show there
// (ShowRestart). True when it held the show.
bool HoldForPlayer(const std::function<void()>& present);
// Tells the page the player's timeline (its length and scene marks) for its control bar.
void PublishTimeline();

// Tells the page one line of the headless runner's trace (see humppa-run --help).
void PublishLine(const std::string& line);
// Tells the page the show has ended with `status`.
void PublishExit(int status);
