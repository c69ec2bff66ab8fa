// The start the scenes' benchmarks give every run: a scene run from it shows the same frames,
// whatever ran before it in the program and however long the earlier runs lasted.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <vector>

#include "platform/machine.h"
#include "platform/random.h"
#include "raster/raster.h"
#include "scenes/frame.h"
#include "scenes/scenes.h"
#include "tests/show/fresh_show.h"

namespace {

const std::filesystem::path kData = HUMPPA_DATA_DIR;

// The CRC of every frame copied to the screen, and the simulated time at the end.
class FrameLog : public VirtualBackend::Observer {
public:
  void ScreenChanged(VirtualBackend&, ScreenChange what, int) override {
    if (what == ScreenChange::kFrame) crcs.push_back(crc32(0, machine.frame, sizeof machine.frame));
  }
  std::vector<unsigned long> crcs;
};

std::vector<unsigned long> RunFresh(void (*scene)()) {
  VirtualBackend vm;
  FrameLog log;
  vm.Attach(log);
  FreshShow fresh(vm, kData);
  scene();
  return log.crcs;
}

TEST(FreshShow, ASceneShowsTheSameFramesWhateverRanBefore) {
  if (!std::filesystem::exists(kData / "LEHMA1.PCX")) GTEST_SKIP() << "no data set in " << kData;
  const std::vector<unsigned long> first = RunFresh(LehmaEfu);
  ASSERT_EQ(first.size(), 601u) << "the loading's picture and every frame, drawn on the simulated clock";

  // Other scenes on a machine of their own, then the state they leave stirred further: a key
  // in the buffer, the decoration in mid-throw, another clip window, the generator moved on.
  {
    VirtualBackend other;
    FreshShow fresh(other, kData);
    AlkuKuvat();
    Eleet();
    KoneEfu();
    machine.keys.push_back(0x3920);
    popx = 100 << 16;
    efk = 3;
    UPY = 40;
    NextRandom();
  }
  EXPECT_EQ(RunFresh(LehmaEfu), first);
}

TEST(FreshShow, RunsDoNotAddUpTheirSimulatedTime) {
  // Four scene runs of about 25 simulated seconds each used to share one clock, which stops
  // the program after 20 simulated minutes; each fresh start has its clock at 0.
  if (!std::filesystem::exists(kData / "LEHMA1.PCX")) GTEST_SKIP() << "no data set in " << kData;
  for (int run = 0; run < 4; run++) {
    VirtualBackend vm;
    FreshShow fresh(vm, kData);
    EXPECT_EQ(vm.Now(), 0) << "run " << run;
    LehmaEfu();
    EXPECT_EQ(vm.Now(), 600 * kClockUnitsPerSecond / 24) << "run " << run;
  }
}

}  // namespace
