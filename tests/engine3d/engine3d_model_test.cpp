// The engine's object model: construction defaults, the point, triangle and joint slots, the
// face normals and the scalings, with the mends for triangles naming absent points.
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "engine3d/engine3d.h"

namespace {

// Builds small objects point by point and checks what the engine stored, down to the exact
// integer. Points, triangles and joints live in fixed tables: a triangle names its corners by the
// slot numbers AddPoint returned, so the points have to be added first, and AddPoly works out the
// face normal from them. A call that doesn't fit the tables leaves the object as it was.
// Coordinates, normals and scale factors are integers cut by shifts of 7 bits, which accounts for
// the rounding in the expected values.
static_assert(!std::is_copy_constructible_v<Object>, "an Object owns its arrays");
// Two objects sharing the same arrays would both release them, so assignment is ruled out at
// compile time too.
static_assert(!std::is_copy_assignable_v<Object>, "an Object owns its arrays");

bool SameVector(const Vector& a, const Vector& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(Engine3dModel, ConstructionDefaults) {
  std::unique_ptr<Object> o(AddObject(1, -2, 3));
  EXPECT_EQ(o->fillstyle, 0);
  EXPECT_EQ(o->color, 255);
  EXPECT_EQ(o->lastpoly, 0);
  EXPECT_EQ(o->lastvector, 0);
  EXPECT_EQ(o->bigjoint, 0);
  EXPECT_EQ(o->NormalsNeeded, 0);
  EXPECT_EQ(o->visible, 1);
  EXPECT_EQ(o->ambient, 0);
  EXPECT_EQ(o->lightadd, 0);
  EXPECT_EQ(o->preenv, nullptr);
  EXPECT_EQ(o->preantis, nullptr);
  EXPECT_TRUE(SameVector(*o->center, {1, -2, 3}));
  // Joint 0 exists from construction with its pivot at the origin; slots 1 to 9 stay null until
  // AddJoint fills them.
  ASSERT_NE(o->joint[0], nullptr);
  EXPECT_TRUE(SameVector(*o->joint[0], {0, 0, 0}));
  for (int j = 1; j < 10; ++j) EXPECT_EQ(o->joint[j], nullptr) << "joint " << j;
  EXPECT_NE(o->final, nullptr);
  EXPECT_NE(o->temp, nullptr);
  EXPECT_NE(o->apu, nullptr);
}

TEST(Engine3dModel, PointSlotsFillInOrderAndRunOut) {
  Object o(0, 0, 0);
  // The returned value is the slot number, which AddPoly later takes as a corner.
  for (int i = 0; i < 400; ++i) ASSERT_EQ(o.AddPoint(i, 2 * i, -i, 0), i);
  EXPECT_EQ(o.lastvector, 400);
  EXPECT_EQ(o.AddPoint(7, 7, 7, 0), -1) << "the 401st point";
  EXPECT_EQ(o.lastvector, 400);
  // The refused point must not have overwritten the last slot: 399, 2 * 399 and -399 are still
  // there.
  EXPECT_TRUE(SameVector(*o.vector[0][399], {399, 798, -399}));
}

TEST(Engine3dModel, PolySlotsRunOut) {
  Object o(0, 0, 0);
  for (int i = 0; i < 3; ++i) o.AddPoint(i * 65536, (i == 2) * 65536, 0, 0);
  for (int i = 0; i < 800; ++i) o.AddPoly(0, 1, 2);
  EXPECT_EQ(o.lastpoly, 800);
  // The corners are reversed on purpose: had this call overwritten the last slot, ends[0] would
  // read 2 instead of 0 below.
  o.AddPoly(2, 1, 0);  // the 801st changes nothing
  EXPECT_EQ(o.lastpoly, 800);
  EXPECT_EQ(o.polys[799]->ends[0], 0);
}

TEST(Engine3dModel, FaceNormals) {
  struct Case {
    const char* name;
    Vector p[3];
    Vector n;
  };
  // For the unit corner each edge is shifted first, 65536 >> 7 = 512, and the product 512 * 512 =
  // 262144 is shifted again to 2048. L is that length >> 7. In the last case the edges become -1
  // and 2, the product -2 shifts to -1, and times 128 it gives -128.
  const std::vector<Case> cases = {
      // (0, 0, 2048) before the scaling, L = 16, 2048 * (128 / 16).
      {"unit square corner", {{0, 0, 0}, {65536, 0, 0}, {0, 65536, 0}}, {0, 0, 16384}},
      {"the other winding", {{0, 0, 0}, {0, 65536, 0}, {65536, 0, 0}}, {0, 0, -16384}},
      {"a line keeps a zero normal", {{0, 0, 0}, {65536, 0, 0}, {131072, 0, 0}}, {0, 0, 0}},
      // (0, 0, 8) before: L = 0, X = 1, each component times 128: shorter than 16384.
      {"tiny triangle", {{0, 0, 0}, {4096, 0, 0}, {0, 4096, 0}}, {0, 0, 1024}},
      // (0, 0, 512) before: L = 4 and 128 / 4 = 32.
      {"small triangle", {{0, 0, 0}, {32768, 0, 0}, {0, 32768, 0}}, {0, 0, 16384}},
      // (0, 0, 8192) before: L = 64, and 128 / 64 = 2.
      {"large triangle", {{0, 0, 0}, {131072, 0, 0}, {0, 131072, 0}}, {0, 0, 16384}},
      // (0, 0, 20000) before: L = 156, X / 128 = 1, the normal stays 20000 long.
      {"length 156", {{0, 0, 0}, {160000, 0, 0}, {0, 262144, 0}}, {0, 0, 20000}},
      // Arithmetic shifts: -1 >> 7 is -1, so a tiny negative offset counts as -128.
      {"shifts floor", {{0, 0, 0}, {-1, 0, 0}, {0, 256, 0}}, {0, 0, -128}},
  };
  for (const Case& c : cases) {
    Object o(0, 0, 0);
    for (const Vector& p : c.p) o.AddPoint(p.x, p.y, p.z, 0);
    o.AddPoly(0, 1, 2);
    ASSERT_NE(o.polys[0], nullptr) << c.name;
    const Vector& n = *o.polys[0]->normal[0];
    EXPECT_TRUE(SameVector(n, c.n)) << c.name << ": " << n.x << " " << n.y << " " << n.z;
  }
}

TEST(Engine3dModel, AddPolyNamingAbsentPointsChangesNothing) {
  struct Case {
    const char* name;
    int e1, e2, e3;
  };
  // With two points added, index 5 is inside the table of 400 but its slot is empty, while 400 is
  // the first index past the end.
  const std::vector<Case> cases = {
      {"negative index", -1, 0, 1},         {"past the table", 0, 1, 400},
      {"far past the table", 0, 100000, 1}, {"an empty slot", 0, 1, 5},
  };
  for (const Case& c : cases) {
    Object o(0, 0, 0);
    o.AddPoint(0, 0, 0, 0);
    o.AddPoint(65536, 0, 0, 0);
    o.AddPoly(c.e1, c.e2, c.e3);
    EXPECT_EQ(o.lastpoly, 0) << c.name;
    // The slot itself stays null, so no half-made triangle is left behind the unchanged count.
    EXPECT_EQ(o.polys[0], nullptr) << c.name;
  }
}

TEST(Engine3dModel, Joints) {
  Object o(0, 0, 0);
  // Number 0 is refused as well, so the pivot at the origin can't be moved this way.
  o.AddJoint(1, 2, 3, 0);
  o.AddJoint(1, 2, 3, 10);
  o.AddJoint(1, 2, 3, -1);
  EXPECT_EQ(o.bigjoint, 0) << "joint numbers outside 1..9 are ignored";
  EXPECT_TRUE(SameVector(*o.joint[0], {0, 0, 0}));

  // Numbers may leave gaps: joint 3 is added while 1 and 2 are still absent.
  o.AddJoint(100, 200, 300, 3);
  EXPECT_EQ(o.bigjoint, 3);
  Vector* first = o.joint[3];
  // Nonzero angles, so that the reset by the second AddJoint can be seen.
  o.x[3] = 5;
  o.y[3] = 6;
  o.z[3] = 7;
  o.AddJoint(-1, -2, -3, 3);
  EXPECT_EQ(o.joint[3], first) << "a second AddJoint moves the pivot, no second vector";
  EXPECT_TRUE(SameVector(*o.joint[3], {-1, -2, -3}));
  // The OR is 0 only when all three angles are 0.
  EXPECT_EQ(o.x[3] | o.y[3] | o.z[3], 0) << "and resets the angles";
  o.AddJoint(0, 0, 0, 2);
  EXPECT_EQ(o.bigjoint, 3) << "bigjoint is the highest number added";
}

TEST(Engine3dModel, Scale) {
  struct Case {
    const char* name;
    Vector p;
    std::int32_t a, b, c;
    Vector out;
  };
  // Coordinate and factor are each shifted right by 7 and then multiplied, so 16384 becomes 128
  // and stands for 1.0. Thus 1000 gives 7 * 128 = 896, and -1000, whose shift floors to -8, gives
  // -1024. A factor of 127 shifts to 0 and flattens the object.
  const std::vector<Case> cases = {
      {"1.0 drops the low 7 bits", {1000, -1000, 128}, 16384, 16384, 16384, {896, -1024, 128}},
      {"2.0", {1000, 12800, 0}, 32768, 32768, 32768, {1792, 25600, 0}},
      {"per axis", {12800, 12800, 12800}, 16384, 8192, 0, {12800, 6400, 0}},
      {"factor below 128 is 0", {12800, 12800, 12800}, 127, 127, 127, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Object o(0, 0, 0);
    o.AddPoint(c.p.x, c.p.y, c.p.z, 0);
    // Equal factors go through the one-argument overload, so the table covers both forms.
    if (c.a == c.b && c.b == c.c)
      o.Scale(c.a);
    else
      o.Scale(c.a, c.b, c.c);
    const Vector& v = *o.vector[0][0];
    EXPECT_TRUE(SameVector(v, c.out)) << c.name << ": " << v.x << " " << v.y << " " << v.z;
  }
}

TEST(Engine3dModel, ScaleLeavesNormalsAndPivots) {
  Object o(0, 0, 0);
  o.AddPoint(0, 0, 0, 0);
  o.AddPoint(65536, 0, 0, 0);
  o.AddPoint(0, 65536, 0, 0);
  o.AddPoly(0, 1, 2);
  o.AddJoint(1000, 2000, 3000, 1);
  // A factor of one half: 8192 >> 7 = 64, so 65536 becomes 512 * 64 = 32768.
  o.Scale(8192);
  EXPECT_TRUE(SameVector(*o.polys[0]->normal[0], {0, 0, 16384}));
  // Pivots keep their place while the points move, so a caller who scales a jointed object has to
  // set its joints to match.
  EXPECT_TRUE(SameVector(*o.joint[1], {1000, 2000, 3000}));
  EXPECT_TRUE(SameVector(*o.vector[0][1], {32768, 0, 0}));
}

}  // namespace
