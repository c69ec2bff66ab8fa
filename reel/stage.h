// The reel's studio: the frame step every part of the reel keeps (the show's), the camera and
// depth buffer its objects are filmed with, and the colour table that keeps them on the film.
#pragma once
#include <cstdint>

class Bitmap;
class Object;

// The decoration's scene number for the reel: a number with no bubble and no pig.
constexpr int kReelScene = 9;
// Where the view axis lands, and the perspective factor (the depth divisor is z / 256).
constexpr int kOriginX = 160, kOriginY = 80;
constexpr int kPerspective = 32768;
// How far in front of the eye world depth 0 lies, in model units.
constexpr std::int32_t kDistance = 3200000;

// Nearest film colour (palette indices 0..31) of each packed 15-bit colour: the antialia table
// of the reel's wireframe and lit texture, so that whatever they mix stays a shade of the film
// the filters know how to soften.
extern std::uint8_t filmColours[32768];
// The depth buffer of the objects, 320 x 200, reset before every drawn frame.
extern std::int32_t* depthBuffer;

// Builds filmColours from the show's palette, allocates the depth buffer, starts the engine and
// puts the camera at its place. Once, after the show's pictures and palette are loaded.
void OpenStudio();
void CloseStudio();

// The camera `distance` model units in front of the world's origin (kDistance films a
// kUnitsPerPixel at a pixel), looking down by `tilt` (engine angle units, 512 per turn); the
// matrix is rebuilt.
void SetCamera(int tilt, std::int32_t distance);

// An angle of the parts' motions in engine units (512 per turn), rounded and brought into
// 0..511, where the engine reads its sine table directly.
int Angle(double units);

// One drawn picture of a part: the backdrop opaque, the depth buffer reset, the objects
// transformed and drawn into the scene area (rows 1..159).
void DrawPicture(const Bitmap* backdrop, Object** objects, int count);

// One part of the reel in the show's frame step: while frames are left and no key waits,
// `move(n)` (the motion every frame needs, drawn or not), then, unless the frame is late,
// `draw(n)`, the film filters, the slice, the decoration and the presentation; then the
// frame wait. A key that ends the part is handed to Nappi: Esc ends the reel there. Stepped to
// its next frame wait (platform/resume.h); a new part starts from a new state.
struct FilmPartState {
  static constexpr int kWaits = 1;
  int at = 0;
  int n = 0;
};
bool FilmPart(FilmPartState& s, const char* name, int frames, void (*move)(int n), void (*draw)(int n));
