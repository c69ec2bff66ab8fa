// The reel's studio: the frame step every part of the reel keeps (the show's), the camera and
// depth buffer its objects are filmed with, and the colour table that keeps them on the film.
#pragma once
#include <cstdint>

class Bitmap;
class Object;

// The decoration's scene number for the reel: a number with no bubble and no pig.
constexpr int kReelScene = 9;
// Where the view axis lands, and the perspective factor (the depth divisor is z / 256).
constexpr int kOrigoX = 160, kOrigoY = 80;
constexpr int kMittakaava = 32768;
// How far in front of the eye world depth 0 lies, in model units.
constexpr std::int32_t kEtaisyys = 3200000;

// Nearest film colour (palette indices 0..31) of each packed 15-bit colour: the antialia table
// of the reel's wireframe and lit texture, so that whatever they mix stays a shade of the film
// the filters know how to soften.
extern std::uint8_t kalvo[32768];
// The depth buffer of the objects, 320 x 200, reset before every drawn frame.
extern std::int32_t* syvyys;

// Builds kalvo from the show's palette, allocates the depth buffer, starts the engine and puts
// the camera at its place. Once, after the show's pictures and palette are loaded.
void AvaaStudio();
void SuljeStudio();

// The camera `etaisyys` model units in front of the world's origin (kEtaisyys films a
// kYksikko at a pixel), looking down by `kallistus` (engine angle units, 512 per turn); the
// matrix is rebuilt.
void Kamera(int kallistus, std::int32_t etaisyys);

// An angle of the parts' motions in engine units (512 per turn), rounded and brought into
// 0..511, where the engine reads its sine table directly.
int Kulma(double yksikot);

// One drawn picture of a part: the backdrop opaque, the depth buffer reset, the objects
// transformed and drawn into the scene area (rows 1..159).
void Kuvaa(const Bitmap* tausta, Object** kappaleet, int maara);

// One part of the reel in the show's frame step: while frames are left and no key waits,
// `liike(n)` (the motion every frame needs, drawn or not), then, unless the frame is late,
// `piirra(n)`, the film filters, the slice, the decoration and the presentation; then the
// frame wait. A key that ends the part is handed to Nappi: Esc ends the reel there.
void Osa(const char* nimi, int ruutuja, void (*liike)(int n), void (*piirra)(int n));
// Osa stepped to its next frame wait (platform/resume.h); a new part starts from a new state.
struct OsaState {
  static constexpr int kWaits = 1;
  int at = 0;
  int n = 0;
};
bool Osa(OsaState& s, const char* nimi, int ruutuja, void (*liike)(int n), void (*piirra)(int n));
