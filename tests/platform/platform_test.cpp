// The seams between the layers: a program that chose no backend, and the picture layer used
// without the driver's fatal stops.
#include <gtest/gtest.h>

#include "bitmap/bitmap.h"
#include "tests/bitmap/pcx_fixture.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "tests/support/program_end.h"

namespace {

TEST(PlatformDeathTest, NoBackendChosenSaysSoAndExits) {
  EXPECT_EXIT(AsProgram([&] {
        UseBackend(nullptr);
        Idle();
      }),
      ::testing::ExitedWithCode(2), "^no platform backend chosen: the program must call UseBackend first\n$");
}

// Without the driver, a picture that cannot go on ends with a line of the picture layer's own.
TEST(PictureFailureDeathTest, UnhandledFailuresEndWithALineOfTheirOwn) {
  fixture::Bytes huge(12, 0);
  huge[8] = huge[9] = huge[10] = huge[11] = 0xFF;
  const struct {
    const char* name;
    bool written;  // T.PCX is there, with a header asking for too many pixels
    const char* pattern;
  } cases[] = {
      {"a missing file", false, "^bitmap: cannot open the picture file T\\.PCX\n$"},
      {"a header of 65536 x 65536", true, "^bitmap: no memory for a picture's pixels\n$"},
  };
  for (const auto& c : cases) {
    fixture::Folder dir;
    if (c.written) fixture::Write("T.PCX", huge);
    EXPECT_EXIT(
        {
          PixelsFailed = nullptr;
          PictureMissing = nullptr;
          Bitmap("T.PCX", 0);
        },
        ::testing::ExitedWithCode(1), c.pattern)
        << c.name;
  }
}

}  // namespace
