// The lamp: an angle-poise lamp on the workbench turns round and bows its shade to the beat.
// Its base is plain, its arms and shade are lit per vertex, its bulb glows plain.
#include <cmath>
#include <initializer_list>

#include "engine3d/engine3d.h"
#include "reel/mesh.h"
#include "reel/parts.h"
#include "reel/stage.h"

namespace {

// The lamp's three joints: the foot of the lower arm, the elbow, the shade's hinge.
constexpr Vec3 kFoot{0, 50, 0}, kElbow{0, 2, 0}, kHinge{0, -46, 0};
constexpr float kMouth = 30;                           // how far the shade's mouth lies from its hinge
constexpr std::int32_t kHeight = -3 * kUnitsPerPixel;  // the lamp stands a little above the axis

Object* base = nullptr;  // the foot it stands on
Object* arm = nullptr;   // arms and shade
Object* bulb = nullptr;  // the bulb's glass in the shade's mouth
const Bitmap* backdrop = nullptr;

void AddJoints(Object* o) {
  AddPixelJoint(o, kFoot, 1);
  AddPixelJoint(o, kElbow, 2);
  AddPixelJoint(o, kHinge, 3);
}

}  // namespace

void LampStart(const Bitmap* workshop) {
  backdrop = workshop;
  base = AddObject(0, kHeight, 0);
  const float baseAlong[] = {47, 49, 57, 58}, baseRadius[] = {5, 20, 23, 0};
  AddLathe(base, {0, 0, 0}, 1, baseAlong, baseRadius, 4, 16, 0);
  base->ChooseFillPlain(6);

  arm = AddObject(0, kHeight, 0);
  AddJoints(arm);
  AddBox(arm, {0, 50, 0}, 4, 3, 4, 0);          // the knuckle on the base
  AddBox(arm, {0, 26, 0}, 2.8f, 24, 2.8f, 1);   // lower arm
  AddBox(arm, {0, 2, 0}, 3.2f, 3.2f, 3.2f, 2);  // elbow
  AddBox(arm, {0, -22, 0}, 2.8f, 24, 2.8f, 2);  // upper arm
  // The shade: a cone from the hinge out along x, closed at its mouth.
  const float shadeAlong[] = {-3, 0, 6, 18, kMouth}, shadeRadius[] = {0, 4, 7, 12, 17};
  AddLathe(arm, kHinge, 0, shadeAlong, shadeRadius, 5, 12, 3);
  arm->ChooseFillShadedGouraud(5, 29, -60, -80, 100);

  bulb = AddObject(0, kHeight, 0);
  AddJoints(bulb);
  AddDisc(bulb, {kHinge.x + kMouth + 0.6f, kHinge.y, kHinge.z}, {0, 1, 0}, {0, 0, 1}, 13, 12, kHinge, 3);
  bulb->ChooseFillPlain(31);
  SetCamera(14, kDistance * 4 / 5);
}

void LampMove(int n) {
  const double t = n / 24.0;
  Object* all[] = {base, arm, bulb};
  for (Object* o : all) o->y[0] = Angle(40 + 2.0 * n);
  for (Object* o : {arm, bulb}) {
    o->z[1] = Angle(-30 + 14 * std::sin(t * 0.9));
    o->z[2] = Angle(70 + 22 * std::sin(t * 0.9 + 1.2));
    // The shade nods once a second.
    o->z[3] = Angle(84 + 26 * std::sin(t * 6.2831853));
  }
}

void LampDraw(int) {
  Object* all[] = {base, arm, bulb};
  DrawPicture(backdrop, all, 3);
}

void LampEnd() {
  delete base;
  delete arm;
  delete bulb;
  base = arm = bulb = nullptr;
}
