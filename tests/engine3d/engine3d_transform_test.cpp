// The engine's transform: the sine table, rotation matrices and products, joints, the object
// matrix and the camera, with the mends for angles outside the table and missing joints.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "tests/engine3d/engine3d_fixture.h"

namespace {

class Engine3dTransform : public EngineTest {};

bool SameMatrix(const Matrix& a, const Matrix& b) {
  return std::memcmp(a.matrix, b.matrix, sizeof a.matrix) == 0;
}
bool SameVector(const Vector& a, const Vector& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
::testing::AssertionResult VectorIs(const Vector& v, const Vector& want) {
  if (SameVector(v, want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z
                                       << ") instead of (" << want.x << ", " << want.y << ", "
                                       << want.z << ")";
}

TEST_F(Engine3dTransform, SineTable) {
  struct Case {
    int i;
    std::int32_t v;
  };
  // The extended-precision sine leaves every peak one short of 16384.
  const std::vector<Case> cases = {{0, 0},        {128, 16383}, {384, -16383}, {640, 16383},
                                   {1920, -16383}, {1664, 16383}, {896, -16383}, {256, 0},
                                   {64, 11585},   {512, 0}};
  for (const Case& c : cases) EXPECT_EQ(f3dsin[c.i], c.v) << "f3dsin[" << c.i << "]";
  for (int i = 0; i < 2048; ++i) {
    ASSERT_LE(f3dsin[i], 16383) << i;
    ASSERT_GE(f3dsin[i], -16383) << i;
  }
}

TEST_F(Engine3dTransform, RotationOfZeroAngles) {
  Matrix m;
  engine3d::Rotation(&m, 0, 0, 0);
  const Matrix want{{{16129, 0, 0, 0}, {0, 16129, 0, 0}, {0, 0, 16129, 0}, {0, 0, 0, 16384}}};
  EXPECT_TRUE(SameMatrix(m, want));
}

TEST_F(Engine3dTransform, RotationEntries) {
  // A quarter turn about z (128 units): x goes to y. Cos is f3dsin[256] = 0, sin 16383.
  Matrix m;
  engine3d::Rotation(&m, 0, 0, 128);
  const Matrix z90{{{0, -16129, 0, 0}, {16129, 0, 0, 0}, {0, 0, 16129, 0}, {0, 0, 0, 16384}}};
  EXPECT_TRUE(SameMatrix(m, z90));
  // About y: [2][0] is -Sy taken unshifted, so it alone keeps the full scale.
  engine3d::Rotation(&m, 0, 128, 0);
  EXPECT_EQ(m.matrix[2][0], -16383);
  // [0][2] is the triple product t(Cx, Sy, Cz) = (63 * 63 * 63) >> 4, coarser than 127 * 127.
  EXPECT_EQ(m.matrix[0][2], 15627);
  EXPECT_EQ(m.matrix[0][0], 0);
  // x turns first, then y, then z: R(ax, ay, az) = Rz x Ry x Rx up to the shifts.
  Matrix rx, ry, rz, t, want;
  engine3d::Rotation(&rx, 40, 0, 0);
  engine3d::Rotation(&ry, 0, 70, 0);
  engine3d::Rotation(&rz, 0, 0, 100);
  engine3d::Rotation(&m, 40, 70, 100);
  engine3d::Product(&t, &ry, &rx);
  engine3d::Product(&want, &rz, &t);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(m.matrix[r][c], want.matrix[r][c], 900) << "entry " << r << c;
}

TEST_F(Engine3dTransform, AnglesOutsideTheTableAreReducedByTurns) {
  struct Case {
    int a, same;
  };
  const std::vector<Case> cases = {{-1, 511},  {-512, 0},   {1920, 384},      {2047, 511},
                                   {2048, 0},  {5000, 392}, {INT_MIN, 0},     {INT_MAX, 511},
                                   {-1025, 511}};
  for (const Case& c : cases) {
    EXPECT_EQ(engine3d::TableAngle(c.a), c.same) << c.a;
    Matrix m, want;
    engine3d::Rotation(&m, c.a, c.a, c.a);
    engine3d::Rotation(&want, c.same, c.same, c.same);
    EXPECT_TRUE(SameMatrix(m, want)) << c.a;
  }
  // Angles the table holds are read as they are, even where a turn later differs by a unit.
  for (int a : {0, 600, 1024, 1919}) EXPECT_EQ(engine3d::TableAngle(a), a);
}

TEST_F(Engine3dTransform, Products) {
  const Matrix a{{{16384, 0, 0, 256}, {0, 8192, 0, 0}, {0, 0, -16384, 0}, {0, 0, 0, 16384}}};
  const Matrix b{{{128, 255, 0, 1000}, {0, 128, 0, 0}, {0, 0, 128, 0}, {0, 0, 0, 16384}}};
  Matrix c;
  engine3d::Product(&c, &a, &b);
  // (16384 >> 7)(1000 >> 7) + (256 >> 7)(16384 >> 7) = 128*7 + 2*128.
  EXPECT_EQ(c.matrix[0][3], 896 + 256);
  EXPECT_EQ(c.matrix[0][0], 128);
  EXPECT_EQ(c.matrix[0][1], 128 * 1) << "255 >> 7 is 1";
  EXPECT_EQ(c.matrix[2][2], -128);
  EXPECT_EQ(c.matrix[3][3], 16384);
  EXPECT_TRUE(VectorIs(engine3d::Times(&a, {12800, 12800, 12800}), {12800 + 256, 6400, -12800}));
  EXPECT_TRUE(VectorIs(engine3d::Times(&a, {127, -1, 0}), {256, -64, 0}));
}

TEST_F(Engine3dTransform, JointStepAboutTheOrigin) {
  Object o(0, 0, 0);
  o.AddPoint(12800, 0, 0, 1);
  o.AddJoint(0, 0, 0, 1);
  engine3d::Rotation(o.final, 0, 0, 0);
  o.CalcPoints(1);
  // (16129 >> 7) x (12800 >> 7) = 126 x 100.
  EXPECT_TRUE(VectorIs(*o.vector[1][0], {12600, 0, 0}));
}

TEST_F(Engine3dTransform, JointStepAboutAPivot) {
  Object o(0, 0, 0);
  o.AddPoint(25600, 12800, 0, 1);  // level 1
  o.AddPoint(25600, 12800, 0, 0);  // level 0: left alone by joint 1
  o.AddJoint(12800, 12800, 0, 1);
  engine3d::Rotation(o.final, 0, 0, 128);  // a quarter turn about z
  o.vector[1][1]->x = 77;
  o.CalcPoints(1);
  // q = (12800, 0, 0) turns to (0, 12600, 0) and the pivot is added back.
  EXPECT_TRUE(VectorIs(*o.vector[1][0], {12800, 25400, 0}));
  EXPECT_EQ(o.vector[1][1]->x, 77);
}

TEST_F(Engine3dTransform, ObjectMatrixAndHierarchy) {
  // An arm: shoulder joint 1 at (12800, 0, 0), elbow joint 2 at (25600, 0, 0); the hand point
  // (38400, 0, 0) has level 2. With the elbow turned a quarter about z and the shoulder at 0,
  // the hand first swings about the elbow, then shrinks a hair about the shoulder.
  Object o(0, 0, 0);
  o.AddPoint(38400, 0, 0, 2);
  o.AddPoint(12800, 0, 0, 0);
  o.AddJoint(12800, 0, 0, 1);
  o.AddJoint(25600, 0, 0, 2);
  o.z[2] = 128;
  Matrix identity{{{16384, 0, 0, 0}, {0, 16384, 0, 0}, {0, 0, 16384, 0}, {0, 0, 0, 16384}}};
  o.CalcMatrix(&identity);
  o.CalcPoints(0);
  // Elbow: q = (12800, 0, 0) -> (0, 12600, 0), plus the pivot: (25600, 12600, 0).
  // Shoulder R(0): q = (12800, 12600, 0) -> (12600, 12348, 0), plus (12800, 0, 0).
  // Object: T(0) x R(0) has 128 * 126 = 16128 on the diagonal, and the identity camera keeps
  // it (128 * 126 again): (16128 >> 7) * (25400 >> 7) = 126 * 198, 126 * (12348 >> 7) = 126 * 96.
  EXPECT_TRUE(VectorIs(*o.vector[1][0], {24948, 12096, 0}));
  EXPECT_TRUE(VectorIs(*o.vector[1][1], {12600, 0, 0}));
}

TEST_F(Engine3dTransform, FinalIsCameraTimesPositionTimesRotation) {
  Object o(1280, -2560, -38400);
  o.x[0] = 30;
  o.y[0] = 50;
  o.z[0] = 70;
  TurnCameraAbs(10, 20, 30);
  PlaceCamera(1280, 640, -128);
  MakeCamera();
  o.CalcMatrix(camera);
  Matrix r, t, temp, want;
  engine3d::Rotation(&r, 30, 50, 70);
  t = Matrix{{{16384, 0, 0, 1280}, {0, 16384, 0, -2560}, {0, 0, 16384, -38400}, {0, 0, 0, 16384}}};
  engine3d::Product(&temp, &t, &r);
  engine3d::Product(&want, camera, &temp);
  EXPECT_TRUE(SameMatrix(*o.final, want));
}

TEST_F(Engine3dTransform, CameraTurns) {
  struct Case {
    const char* name;
    bool absolute;
    int x, y, z;
    int cx, cy, cz;
  };
  const std::vector<Case> cases = {
      {"back from 0 wraps", false, -1, 0, 0, 1023, 0, 0},
      {"absolute past a turn", true, 1030, 0, 0, 6, 0, 0},
      {"absolute negative", true, -1, -1024, 5, 1023, 0, 5},
      {"relative adds", false, 1000, 24, 1030, 1000, 24, 6},
      // The sums wrap as 32 bits do (2^31 is a multiple of 1024), with no signed overflow.
      {"relative near 2^31", false, INT_MAX, INT_MIN + 5, INT_MAX - 1100, 1023, 5, 947},
      {"absolute near 2^31", true, INT_MAX, INT_MAX - 1023, INT_MIN, 1023, 0, 0},
  };
  for (const Case& c : cases) {
    TurnCameraAbs(0, 0, 0);
    if (c.absolute)
      TurnCameraAbs(c.x, c.y, c.z);
    else
      TurnCamera(c.x, c.y, c.z);
    EXPECT_EQ(cx, c.cx) << c.name;
    EXPECT_EQ(cy, c.cy) << c.name;
    EXPECT_EQ(cz, c.cz) << c.name;
  }
}

TEST_F(Engine3dTransform, CameraMatrixFollowsOnlyMakeCamera) {
  const Matrix before = *camera;
  PlaceCamera(12800, 0, 0);
  TurnCamera(0, 128, 0);
  EXPECT_TRUE(SameMatrix(*camera, before)) << "the variables change, the matrix does not";
  MoveCamera(128, -1, 0);
  EXPECT_EQ(camx, 12928);
  EXPECT_EQ(camy, -1);
  MakeCamera();
  EXPECT_FALSE(SameMatrix(*camera, before));
  // Only camx >> 7 counts: (12928 >> 7) * 128; -1 >> 7 is -1, so camy acts as -128.
  EXPECT_EQ(camera->matrix[0][3], 101 * 128);
  EXPECT_EQ(camera->matrix[1][3], -128);
}

TEST_F(Engine3dTransform, ViewSpaceOfTheInitialCamera) {
  // x and y are negated and z kept. The camera's diagonal is -128 * 126 = -16128 (z +16128),
  // the object's T x R 16128; their product -126 * 126 = -15876, and -15876 >> 7 is -125.
  Object o(0, 0, 0);
  o.AddPoint(12800, 6400, -25600, 0);
  o.CalcMatrix(camera);
  o.CalcPoints(0);
  EXPECT_TRUE(VectorIs(*o.vector[1][0], {-125 * 100, -125 * 50, 124 * -200}));
}

// A point whose joint was never added follows the joints below it, and no pass reads a pivot
// that does not exist.
TEST_F(Engine3dTransform, PointOnAMissingJoint) {
  struct Case {
    const char* name;
    int level;                  // the point's level in the object under test
    std::vector<int> joints;    // the joints it has, all at pivot (12800, 0, 0) + k
    int refLevel;               // the same point in the reference object
    std::vector<int> refJoints;  // with these joints (matched by order)
  };
  const std::vector<Case> cases = {
      {"level above every joint", 3, {1}, 1, {1}},
      {"level past the table", 50, {1, 2}, 2, {1, 2}},
      {"a gap in the chain", 3, {1, 3}, 2, {1, 2}},
      {"no joint at all", 4, {}, 0, {}},
  };
  for (const Case& c : cases) {
    Object o(0, 0, 0), ref(0, 0, 0);
    o.AddPoint(38400, 1280, -640, static_cast<short>(c.level));
    ref.AddPoint(38400, 1280, -640, static_cast<short>(c.refLevel));
    for (size_t k = 0; k < c.joints.size(); ++k) {
      const auto j = static_cast<short>(c.joints[k]), r = static_cast<short>(c.refJoints[k]);
      o.AddJoint(12800 * j, 0, 0, j);
      ref.AddJoint(12800 * j, 0, 0, r);
      o.z[j] = ref.z[r] = 40 * j;
      o.x[j] = ref.x[r] = 7 * j;
    }
    o.CalcMatrix(camera);
    o.CalcPoints(0);
    ref.CalcMatrix(camera);
    ref.CalcPoints(0);
    EXPECT_TRUE(VectorIs(*o.vector[1][0], *ref.vector[1][0])) << c.name;
    o.CalcPoints(7);  // a level with no joint: nothing happens
    o.CalcPoints(-3);
    o.CalcPoints(12);
    EXPECT_TRUE(VectorIs(*o.vector[1][0], *ref.vector[1][0])) << c.name;
  }
}

TEST_F(Engine3dTransform, NegativeJointLevelIsNeverTransformed) {
  Object o(0, 0, -64000);
  o.AddPoint(12800, 0, 0, -1);
  o.CalcMatrix(camera);
  o.CalcPoints(0);
  EXPECT_TRUE(VectorIs(*o.vector[1][0], {0, 0, 0}));
}

TEST_F(Engine3dTransform, NormalsFollowTheObjectRotationOnly) {
  Object o(0, 0, -64000);
  o.AddPoint(0, 0, 0, 0);
  o.AddPoint(65536, 0, 0, 0);
  o.AddPoint(0, 65536, 0, 0);
  o.AddPoly(0, 1, 2);
  o.LightSource(0, 0, 1, 16384);
  o.x[0] = 128;  // a quarter turn about x: +z turns to -y
  TurnCameraAbs(0, 200, 0);
  MakeCamera();
  o.CalcMatrix(camera);
  // R(128, 0, 0) has [1][2] = -16129, and -16129 >> 7 is -127: (0, -127 * 128, 0).
  EXPECT_TRUE(VectorIs(*o.polys[0]->normal[1], {0, -16256, 0}));
  EXPECT_TRUE(VectorIs(*o.normals[1][0], {0, -16256, 0})) << "one face: its normal";
}

}  // namespace
