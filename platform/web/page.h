// The page around the browser backends: the canvas, the keyboard, yielding to the browser,
// and what the page is told (frame hashes, trace lines, the end). The JavaScript half is
// library.js; both backends of this folder (web.cpp, published.cpp) call these.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class LiveBackend;
class ShowPlayer;
struct Machine;
struct SequenceCalls;

// Draws the machine's screen on the page's canvas: mode 13h as 320 x 200 through the DAC,
// the text modes as 640 x 400 in the console font. The page scales it to 4:3, sharp.
void ShowOnCanvas(const Machine& m);

// The page's program runs in rounds: the browser calls `round` back (`refresh`: the display
// has just refreshed), which does what has come (ticks, a refresh, keys, the viewer's controls),
// steps the show as far as that lets it go and returns. Nothing in the program sleeps.
void OnRound(std::function<void(bool refresh)> round);
// Plays `calls` on `live` with the viewer's player (ShowPlayer) in the browser's rounds from
// now on, `round` called at each.
std::unique_ptr<ShowPlayer> PlayInRounds(LiveBackend& live, const SequenceCalls& calls,
                                         std::function<void(bool refresh)> round);
// Steps the show as far as it goes (ShowPlayer::Round); the show's end ends the program. True
// when a pause holds the show after it.
bool StepShow(ShowPlayer& show);
// Each round asks for the next one before it returns, only the last ask counting: at the next
// display refresh (a hidden page has none: a timer stands in at most 100 ms later), or after
// `ms` milliseconds (0: as soon as the browser has handled what waits). A round that asks for
// none (the show held by a pause) is followed by the next wake.
void NextRoundAtRefresh();
void NextRoundIn(int ms);
// A round as soon as the running code has returned to the browser (a key, a control).
void WakePage();
// Leaves main with the program kept alive: from here on the browser calls the rounds.
[[noreturn]] void LeaveToBrowser();
// Milliseconds since the page started, from the browser's monotonic clock.
double PageNow();

// The BIOS key word the window backend gives for the same key: DOM `key` and `code` values
// of a keydown, with its modifiers; 0 for keys the show is not given.
std::uint16_t KeyWordOfDomKey(const char* key, const char* code, bool shift);
// Takes the page's key presses into the machine's keyboard buffer through the player (so that
// a seek replays them), as the window does; F11 and Alt+Enter toggle full screen instead.
void ListenToKeys();

// The page's controls drive the viewer's player (ThePlayer()) through the functions page.cpp
// exports; the backend that plays the show is told of each pause and resume here (and wakes).
void OnPause(std::function<void(bool paused)> listener);
// Tells the page the player's timeline (its length and scene marks) for its control bar.
void PublishTimeline();

// Tells the page one line of the headless runner's trace (see humppa-run --help).
void PublishLine(const std::string& line);
// Tells the page the show has ended with `status`; no round runs after it.
void PublishExit(int status);
