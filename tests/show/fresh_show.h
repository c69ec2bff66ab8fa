// A fresh start of the show's state for one run of a scene, whatever ran before it in the
// program: used by the scenes' benchmarks and by the test that their runs are independent.
#pragma once
#include <filesystem>

#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/screen.h"
#include "driver/timer.h"
#include "platform/machine.h"
#include "platform/random.h"
#include "platform/virtual/virtual.h"
#include "scenes/frame.h"
#include "scenes/window.h"

// While it lives: `vm` is the platform (its clock, keys and tick its own), the machine, the
// generator, the frame schedule, the decoration's motion and the clip window are as at the
// show's start (the window is the scenes' one, which every scene after the opening inherits),
// and the tables and shared pictures are made afresh from the data folder, which is the
// working directory. Its end releases the pictures and gives back the default platform and
// the working directory.
class FreshShow {
public:
  FreshShow(VirtualBackend& vm, const std::filesystem::path& data) : before_(std::filesystem::current_path()) {
    UseBackend(&vm);
    machine = Machine();
    ResetRandom();
    frameja = 0;
    timer = 0;
    fullpuskuri = 0;
    efk = efx = efy = eft = 0;
    popx = -1;
    popy = popsx = popsy = popz = 0;
    for (int i = 0; i < 4; i++) cornx[i] = corny[i] = cornsx[i] = cornsy[i] = 0;
    SetSceneWindow();
    std::filesystem::current_path(data);
    BuildTables();
    InitTimer(24);
    alkuload();
  }
  ~FreshShow() {
    deletememory();
    std::filesystem::current_path(before_);
    UseBackend(&DefaultVirtualBackend());
  }
  FreshShow(const FreshShow&) = delete;
  FreshShow& operator=(const FreshShow&) = delete;

private:
  std::filesystem::path before_;
};
