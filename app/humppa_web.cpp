// humppa-web: the show in a web page (platform/web/index.html calls main). The page's
// ?clock=virtual gives --clock=virtual: the virtual machine's simulated clock, its trace told
// to the page, keys from the page (--speed=N: N simulated seconds a second, 0 as fast as it
// goes). Otherwise the show plays in real time with sound.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "show/show.h"
#include "platform/console.h"
#include "platform/virtual/virtual.h"
#include "platform/web/published.h"
#include "platform/web/web.h"

int main(int argc, char** argv) {
  bool simulated = false;
  double speed = 0;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--clock=virtual") == 0) {
      simulated = true;
    } else if (std::strncmp(argv[i], "--speed=", 8) == 0) {
      char* end = nullptr;
      speed = std::strtod(argv[i] + 8, &end);
      if (end == argv[i] + 8 || *end || !(speed >= 0 && speed <= 1000)) {
        std::fprintf(stderr, "humppa-web: bad speed %s\n", argv[i] + 8);
        return 2;
      }
    } else {
      std::fprintf(stderr, "humppa-web: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  // The data set is packed with the page into this folder.
  if (chdir("/data") != 0) {
    std::fputs("humppa-web: the data set is not in the page\n", stderr);
    return 1;
  }
  if (simulated) {
    static PublishedBackend published(DefaultVirtualBackend(), speed);
    UseBackend(&published);
  } else {
    StartWebBackend();
  }
  ExitProgram(show::main());
}
