// A fresh start of the show's state for one run of a scene, whatever ran before it in the
// program: used by the scenes' benchmarks and by the test that their runs are independent.
#pragma once
#include <filesystem>
#include <string>

#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/timer.h"
#include "platform/data_path.h"
#include "platform/virtual/virtual.h"
#include "scenes/window.h"
#include "show/show.h"

// While it lives: `vm` is the platform (its clock, keys and tick its own); the driver, the
// scenes, the machine and the generator are as a started program has them, by the show's own
// reset (so that a variable a scene adds is fresh here as soon as the reset knows it); the clip
// window is the scenes' one, which every scene after the opening inherits; and the tables and
// shared pictures are made afresh from the data folder `data`. Its end releases the pictures
// and gives back the default platform and the data folder there was.
class FreshShow {
public:
  FreshShow(VirtualBackend& vm, const std::filesystem::path& data) : before_(DataFolder()) {
    UseBackend(&vm);
    show::Reset();
    SetSceneWindow();
    SetDataFolder(data.string());
    BuildTables();
    InitTimer(24);
    alkuload();
  }
  ~FreshShow() {
    deletememory();
    SetDataFolder(before_);
    UseBackend(&DefaultVirtualBackend());
  }
  FreshShow(const FreshShow&) = delete;
  FreshShow& operator=(const FreshShow&) = delete;

private:
  std::string before_;
};
