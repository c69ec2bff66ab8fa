// humppa-web: the show in a web page (platform/web/index.html calls main). The page's
// ?clock=virtual gives --clock=virtual: the virtual machine's simulated clock, its trace told
// to the page, keys from the page (--speed=N: N simulated seconds a second, 0 as fast as it
// goes). Otherwise the show plays in real time with sound. --start=TICK begins at that tick
// (a seek of the viewer's player, as the page's ?t= asks). The page's control bar drives the
// player: pause, seek, restart. main sets the show going and returns to the browser, which
// calls the program's rounds (platform/web/page.h).
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/timeline.h"
#include "show/show.h"
#include "platform/console.h"
#include "platform/virtual/virtual.h"
#include "platform/web/page.h"
#include "platform/web/published.h"
#include "platform/web/web.h"

namespace {

// A refusal before the show: the line on standard error (the page shows it), the status to the
// page (window.humppa.exit), the status returned.
int Refuse(const char* what, const char* value) {
  std::fprintf(stderr, "humppa-web: %s%s\n", what, value);
  PublishExit(2);
  return 2;
}

// A number of the page's query: finite and within [low, high].
bool Number(const char* text, double low, double high, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && !*end && std::isfinite(value) && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
  bool simulated = false;
  double speed = 0;
  double start = 0;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--clock=virtual") == 0) {
      simulated = true;
    } else if (std::strncmp(argv[i], "--speed=", 8) == 0) {
      if (!Number(argv[i] + 8, 0, 1000, speed)) return Refuse("bad speed (a number from 0 to 1000): ", argv[i] + 8);
    } else if (std::strncmp(argv[i], "--start=", 8) == 0) {
      if (!Number(argv[i] + 8, 0, kShowLength, start))
        return Refuse("bad start tick (a number from 0 to 2511): ", argv[i] + 8);
    } else {
      return Refuse("unknown option ", argv[i]);
    }
  }
  // The data set is packed with the page into this folder.
  if (chdir("/data") != 0) {
    std::fputs("humppa-web: the data set is not in the page\n", stderr);
    PublishExit(1);
    return 1;
  }
  UseTimeline(false);
  static PublishedBackend published(DefaultVirtualBackend(), speed);
  if (simulated)
    UseBackend(&published);
  else
    StartWebBackend();
  PublishTimeline();
  // The show's first round takes the seek and runs up to it.
  if (start > 0) ThePlayer().Seek(static_cast<int>(start));
  if (simulated)
    published.Play(show::kCalls);
  else
    PlayInPage(show::kCalls);
  // The browser calls the rounds from here on; the show's end exits from one of them.
  LeaveToBrowser();
}
