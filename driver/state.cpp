// The driver's part of a snapshot.
#include "driver/state.h"

#include <memory>
#include <new>
#include <vector>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/fatal.h"
#include "driver/music.h"
#include "driver/screen.h"
#include "driver/timer.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/state.h"

Bitmap* CopyOfPicture(const Bitmap* b) {
  if (!b) return nullptr;
  if (b->w <= 0 || b->h <= 0) return new Bitmap();
  return new Bitmap(0, 0, b->w - 1, b->h - 1, b);
}

namespace {

// The shared pictures as LoadSharedPictures made them from `seed`, kept for the restores of
// this process: loading and graining them takes milliseconds, copying them a fraction of one.
struct SharedShelf {
  std::uint32_t seed = 0;
  int siivunk = 0;
  std::vector<std::unique_ptr<Bitmap>> pictures;
};
SharedShelf shelf;

// The shared pictures grained from `seed`, into their pointers.
void HaveShared(std::uint32_t seed) {
  ReleaseSharedPictures();
  if (shelf.pictures.empty() || shelf.seed != seed) {
    const std::uint32_t now = RandomState();
    SetRandomState(seed);
    std::uint8_t* keep = puskuri;
    LoadSharedPictures();  // it allocates a frame buffer of its own
    delete[] puskuri;
    puskuri = keep;
    SetRandomState(now);
    shelf.seed = seed;
    shelf.siivunk = siivunk;
    shelf.pictures.clear();
    for (Bitmap** b : SharedPictures()) shelf.pictures.emplace_back(CopyOfPicture(*b));
    return;
  }
  const std::vector<Bitmap**> slots = SharedPictures();
  for (std::size_t i = 0; i < slots.size(); i++) *slots[i] = CopyOfPicture(shelf.pictures[i].get());
  siivunk = shelf.siivunk;
}

}  // namespace

void KeepDriver(StateArchive& a, bool loaded) {
  std::int32_t counter = Counter.load();
  a.Field(counter, std::int32_t{0}, std::int32_t{1} << 24, "tick count");
  if (a.Loading() && !a.Failed()) Counter.store(counter);
  a.Field(frameja, std::int32_t{0}, std::int32_t{1} << 24, "frame count");
  a.Field(timer, std::int32_t{0}, std::int32_t{1} << 24, "frame origin");
  a.Array(Sin);
  a.Range(nk, 0, 159 * 320, "lit rows");
  a.Field(fullpuskuri, 0, 2, "full presentations");
  a.Range(paletti, std::uint8_t{0}, std::uint8_t{63}, "palette");
  a.Field(playHandle);

  // The frame buffer: there or not, and its bytes.
  bool buffer = puskuri != nullptr;
  a.Flag(buffer, "frame buffer");
  if (a.Loading() && buffer != loaded) a.Fail("the snapshot's frame buffer disagrees with its place");
  if (a.Loading() && !a.Failed()) {
    if (buffer && !puskuri) {
      puskuri = new (std::nothrow) std::uint8_t[64000];
      if (!puskuri) StopOutOfMemory();
    } else if (!buffer && puskuri) {
      delete[] puskuri;
      puskuri = nullptr;
    }
  }
  static std::uint8_t none[64000];
  a.Raw(puskuri ? puskuri : none, 64000);

  // The shared pictures: loaded or not, and the generator's state their grain began at.
  bool shared = faijab != nullptr;
  std::uint32_t seed = sharedSeed;
  a.Flag(shared, "shared pictures");
  if (a.Loading() && shared != loaded) a.Fail("the snapshot's shared pictures disagree with its place");
  a.Field(seed);
  if (a.Loading() && shared && !ValidRandomState(seed)) a.Fail("the snapshot's picture seed is no state of the generator");
  a.Field(siivunk, 0, 159, "slice row");
  if (a.Loading() && !a.Failed()) {
    const bool same = (faijab != nullptr) == shared && (!shared || seed == sharedSeed);
    if (!same) {
      const int row = siivunk;
      if (shared)
        HaveShared(seed);
      else
        ReleaseSharedPictures();
      siivunk = row;
    }
    sharedSeed = seed;
  }
  KeepModule(a, module);
}
