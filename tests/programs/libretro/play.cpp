// libretro_play: the test frontend as a program of its own, for what one process cannot show of
// the core: a save state of another process loaded here, and a frontend that ends without
// retro_deinit.
//
// Usage: libretro_play CORE FRAMES OUT [STATE] [--no-deinit]
// Loads CORE (the show), loads the save state in the file STATE if one is named, runs FRAMES
// retro_runs, and writes every picture (24-bit RGB) to OUT.rgb and the sound to OUT.pcm. With
// --no-deinit it then ends through exit() with the game loaded and the core initialised.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: libretro_play CORE FRAMES OUT [STATE] [--no-deinit]\n");
    return 2;
  }
  bool deinit = true;
  std::string state;
  for (int i = 4; i < argc; i++) {
    if (std::strcmp(argv[i], "--no-deinit") == 0)
      deinit = false;
    else
      state = argv[i];
  }
  // Not destroyed on the way out without deinit: as a frontend that just exits.
  auto* f = new Frontend;
  if (!f->Load(argv[1])) {
    std::fprintf(stderr, "cannot load the core: %s\n", f->Error().c_str());
    return 1;
  }
  if (!state.empty()) {
    std::ifstream in(state, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (!f->Restore(bytes, 0)) {
      std::fprintf(stderr, "the core refused the state %s: %s\n", state.c_str(), f->LogText().c_str());
      return 1;
    }
  }
  const long frames = std::atol(argv[2]);
  std::ofstream pictures(std::string(argv[3]) + ".rgb", std::ios::binary);
  for (long i = 0; i < frames; i++) {
    f->Run();
    const auto rgb = f->PictureRgb();
    pictures.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  }
  std::ofstream sound(std::string(argv[3]) + ".pcm", std::ios::binary);
  sound.write(reinterpret_cast<const char*>(f->Sound().data()), static_cast<std::streamsize>(f->Sound().size() * 2));
  if (!pictures || !sound) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  pictures.close();
  sound.close();
  if (!deinit) std::exit(0);
  delete f;
  return 0;
}
