// The dancer: Father dances the humppa in the pavilion. His legs are plain, his coat a lit
// texture of homespun cloth, his head lit per face under a plain cap, his arms lit per vertex;
// the head turns and nods on the neck, each arm swings at the shoulder and bends at the elbow,
// each leg steps from the hip.
#include <cmath>
#include <initializer_list>

#include "driver/screen.h"
#include "engine3d/engine3d.h"
#include "reel/mesh.h"
#include "reel/parts.h"
#include "reel/stage.h"

namespace {

constexpr std::int32_t kHeight = 9 * kUnitsPerPixel;  // his feet on the boards, his cap under the lamps
constexpr Vec3 kNeck{0, -40, 0};
constexpr Vec3 kShoulder[2] = {{-15, -37, 0}, {15, -37, 0}};
constexpr Vec3 kElbow[2] = {{-15, -19, 0}, {15, -19, 0}};
constexpr Vec3 kHip[2] = {{-6, 2, 0}, {6, 2, 0}};

enum { kLeftLeg, kRightLeg, kCoat, kHead, kCap, kLeftArm, kRightArm, kPieceCount };
Object* pieces[kPieceCount] = {};
const Bitmap* backdrop = nullptr;

}  // namespace

void DancerStart(const Bitmap* pavilion, const Bitmap* cloth) {
  backdrop = pavilion;
  SetCamera(10, kDistance * 19 / 20);
  for (Object*& o : pieces) o = AddObject(0, kHeight, 0);
  // Legs, each on its hip joint, with a shoe.
  for (int s = 0; s < 2; s++) {
    Object* o = pieces[kLeftLeg + s];
    AddPixelJoint(o, kHip[s], 1);
    AddBox(o, {kHip[s].x, 28, 0}, 4.5f, 26, 4.5f, 1);
    AddBox(o, {kHip[s].x, 56, 3}, 5, 2.5f, 8, 1);
    o->ChooseFillPlain(4);
  }
  // The coat: a body a little wider at the shoulders, its hem over the hips.
  Object* coat = pieces[kCoat];
  const float coatAlong[] = {-42, -40, -30, -10, 6, 8}, coatRadius[] = {6, 12, 15, 13, 14, 10};
  AddLathe(coat, {0, 0, 0}, 1, coatAlong, coatRadius, 6, 10, 0);
  coat->ChooseFillShadedTexture(cloth, 0, 0, 0, filmColours, paletti, -60, -80, 100);
  // Intensity 128 shows the cloth as painted, plus the ramp's highlight: the coat stays
  // between 28 and about 100, below the glare.
  coat->ambient = 28;
  coat->lightadd = -150;
  // The head on its neck, a nose, and Father's cap.
  Object* head = pieces[kHead];
  AddPixelJoint(head, kNeck, 1);
  const float headAlong[] = {-20, -18, -14, -10, -6, -2}, headRadius[] = {0, 5, 8, 8.5f, 7, 3};
  AddLathe(head, kNeck, 1, headAlong, headRadius, 6, 8, 1);
  AddBox(head, {0, -52, 8.5f}, 1.6f, 2.6f, 2, 1);
  // The ramps end a little below the film's white: the face normals of small triangles come
  // out a few per cent long, and a fully lit face overshoots its ramp by as much.
  head->ChooseFillShadedLambert(9, 29, -60, -80, 100);
  // His cap, dark and plain, turns with the head on the same joint; drawn after the head.
  Object* cap = pieces[kCap];
  AddPixelJoint(cap, kNeck, 1);
  const float capAlong[] = {-24.5f, -23, -19.5f, -18.5f}, capRadius[] = {0, 8, 9.2f, 13};
  AddLathe(cap, kNeck, 1, capAlong, capRadius, 4, 10, 1);
  cap->ChooseFillPlain(3);
  // Arms: upper arm on the shoulder, forearm and hand on the elbow.
  for (int s = 0; s < 2; s++) {
    Object* o = pieces[kLeftArm + s];
    AddPixelJoint(o, kShoulder[s], 1);
    AddPixelJoint(o, kElbow[s], 2);
    AddBox(o, {kShoulder[s].x, -28, 0}, 3.5f, 9.5f, 3.5f, 1);
    AddBox(o, {kElbow[s].x, -10, 0}, 3, 9, 3, 2);
    AddBox(o, {kElbow[s].x, 1, 0}, 2.5f, 3, 3.5f, 2);
    o->ChooseFillShadedGouraud(6, 28, -60, -80, 100);
  }
}

void DancerMove(int n) {
  const double t = n / 24.0;
  // He bobs twice a second; a full step, one leg forward and then the other, takes two.
  const double beat = t * 6.2831853;
  // The whole dancer sways round and bobs on every beat.
  const int turn = Angle(40 * std::sin(t * 0.8) + 0.6 * n);
  const std::int32_t bob = static_cast<std::int32_t>(-4 * std::fabs(std::sin(beat)) * kUnitsPerPixel);
  for (Object* o : pieces) {
    o->y[0] = turn;
    o->center->y = kHeight + bob;
  }
  // Steps: the legs swing forward and back in turn.
  pieces[kLeftLeg]->x[1] = Angle(22 * std::sin(beat / 2));
  pieces[kRightLeg]->x[1] = Angle(-22 * std::sin(beat / 2));
  // The head turns to the audience and away, and nods on the beat.
  for (Object* o : {pieces[kHead], pieces[kCap]}) {
    o->y[1] = Angle(50 * std::sin(t * 1.3));
    o->x[1] = Angle(-12 * std::sin(beat));
  }
  // The arms: raised out to the sides in turns, the elbows bending with the beat.
  for (int s = 0; s < 2; s++) {
    const double sign = s ? -1 : 1;
    const double lift = 70 + 50 * std::sin(t * 1.1 + s * 3.14159265);
    pieces[kLeftArm + s]->z[1] = Angle(sign * lift);
    pieces[kLeftArm + s]->x[1] = Angle(20 * std::sin(beat / 2 + s * 3.14159265));
    pieces[kLeftArm + s]->z[2] = Angle(sign * (50 + 30 * std::sin(beat)));
  }
}

void DancerDraw(int) { DrawPicture(backdrop, pieces, kPieceCount); }

void DancerEnd() {
  for (Object*& o : pieces) {
    delete o;
    o = nullptr;
  }
}
