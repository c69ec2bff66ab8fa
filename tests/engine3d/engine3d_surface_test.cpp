// The engine's surface set-up: the light vector, vertex normals, the planar texture mapping
// and the colour-by-intensity table, with the mend for a light without a direction.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/engine3d/engine3d_fixture.h"

namespace {

class Engine3dSurface : public EngineTest {
 protected:
  void TearDown() override {
    COLTABLE = 0;
    EngineTest::TearDown();
  }
};

::testing::AssertionResult VectorIs(const Vector& v, const Vector& want) {
  if (v.x == want.x && v.y == want.y && v.z == want.z) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z
                                       << ") instead of (" << want.x << ", " << want.y << ", "
                                       << want.z << ")";
}

TEST_F(Engine3dSurface, LightSource) {
  struct Case {
    const char* name;
    int x, y, z, intensity;
    Vector light;
  };
  const std::vector<Case> cases = {
      // Scaled in floating point: an integer 16384 / 5 would give -16380.
      {"toward the eye", 0, 0, -5, 16384, {0, 0, -16384}},
      {"3-4-5", 3, 4, 0, 100, {60, 80, 0}},
      {"diagonal", 1, 1, 1, 16384, {9459, 9459, 9459}},
      {"no intensity", 1, 2, 3, 0, {0, 0, 0}},
      // Mended: no length to divide by.
      {"no direction", 0, 0, 0, 16384, {0, 0, 0}},
      // Mended: 50000^2 wraps 32 bits to a negative sum.
      {"squared length wraps", 50000, 0, 0, 16384, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Object o(0, 0, 0);
    o.LightSource(c.x, c.y, c.z, c.intensity);
    EXPECT_TRUE(VectorIs(o.light, c.light)) << c.name;
    EXPECT_EQ(o.NormalsNeeded, 1) << c.name;
  }
}

TEST_F(Engine3dSurface, ZeroLightStillMakesNormalsAndLeavesFacesUnlit) {
  Object o(0, 0, 0);
  AddCube(&o, 12800);
  o.ChooseFillShadedGouraud(30, 90, 0, 0, 0);
  EXPECT_EQ(o.fillstyle, 1);
  for (int i = 0; i < 8; ++i) ASSERT_NE(o.normals[0][i], nullptr) << i;
  EXPECT_EQ(engine3d::Ramp(o.gcolor[0], o.gcolor[1], engine3d::Dot(o.light, *o.normals[0][0])),
            30);
}

TEST_F(Engine3dSurface, VertexNormals) {
  // Triangle A has the normal (0, 0, 16384), B (16384, 0, 0); points 0 and 2 are shared.
  Object o(0, 0, 0);
  o.AddPoint(0, 0, 0, 0);
  o.AddPoint(65536, 0, 0, 0);
  o.AddPoint(0, 65536, 0, 0);
  o.AddPoint(0, 0, 65536, 0);
  o.AddPoint(5, 5, 5, 0);  // used by no triangle
  o.AddPoly(0, 1, 2);
  o.AddPoly(0, 2, 3);
  ASSERT_TRUE(VectorIs(*o.polys[1]->normal[0], {16384, 0, 0}));
  o.LightSource(0, 0, 1, 16384);
  struct Case {
    int point;
    Vector n;
  };
  // The sum (16384, 0, 16384) has L = 181.019 in single precision: 16384 / (L / 128) = 11585.
  const std::vector<Case> cases = {{0, {11585, 0, 11585}}, {1, {0, 0, 16384}},
                                   {2, {11585, 0, 11585}}, {3, {16384, 0, 0}},
                                   {4, {0, 0, 0}}};
  for (const Case& c : cases) EXPECT_TRUE(VectorIs(*o.normals[0][c.point], c.n)) << c.point;
}

TEST_F(Engine3dSurface, VertexNormalsAreMadeOnce) {
  Object o(0, 0, 0);
  o.AddPoint(0, 0, 0, 0);
  o.AddPoint(65536, 0, 0, 0);
  o.AddPoint(0, 65536, 0, 0);
  o.AddPoint(0, 0, 65536, 0);
  o.AddPoly(0, 1, 2);
  o.ChooseFillShadedLambert(1, 2, 0, 0, 1);
  EXPECT_EQ(o.fillstyle, 4);
  o.AddPoly(0, 2, 3);
  const int late = o.AddPoint(1, 1, 1, 0);
  o.ChooseFillShadedGouraud(1, 2, 0, 0, 1);
  EXPECT_TRUE(VectorIs(*o.normals[0][0], {0, 0, 16384})) << "the later triangle is not counted";
  EXPECT_EQ(o.normals[0][late], nullptr) << "a later point gets no normal";
}

TEST_F(Engine3dSurface, FixTexture) {
  // Through the initial camera, world (-12800, ., .) lands at view x 12500 and -25600 at
  // 25000 (diagonal -15876, >> 7 is -125). The ranges start from 0, so xero = 25001 and the
  // left half of the picture goes unused.
  Texture tex(64, 32);
  Object o(0, 0, 0);
  o.AddPoint(-12800, -12800, -25600, 0);
  o.AddPoint(-25600, -12800, -25600, 0);
  o.AddPoint(-12800, -25600, -25600, 0);
  o.AddPoly(0, 1, 2);
  o.x[0] = 5;
  o.y[0] = 6;
  o.z[0] = 7;
  o.ChooseFillTexture(&tex.bmp, 0, 0, 0);
  EXPECT_EQ(o.fillstyle, 2);
  EXPECT_EQ(o.pic, &tex.bmp);
  const Poly& p = *o.polys[0];
  EXPECT_EQ(std::vector<int>(p.tx, p.tx + 3), (std::vector<int>{31, 63, 31}));
  EXPECT_EQ(std::vector<int>(p.ty, p.ty + 3), (std::vector<int>{15, 15, 31}));
  EXPECT_EQ(o.x[0], 5) << "the angles are put back";
  EXPECT_EQ(o.y[0], 6);
  EXPECT_EQ(o.z[0], 7);
  EXPECT_TRUE(VectorIs(*o.vector[1][1], {25000, 12500, -24800})) << "the mapping's transform";
}

TEST_F(Engine3dSurface, FixTextureKeepsEveryCornerInsideThePicture) {
  struct Case {
    const char* name;
    std::int32_t span;
    int rx, ry, rz;
  };
  const std::vector<Case> cases = {
      {"small", 12800, 0, 0, 0},
      {"turned", 100000, 300, -700, 1023},
      // (X - minx) * w passes 2^31 here: the mapping is formed in 64 bits.
      {"wider than 2^31 / w", 1 << 29, 40, 0, 0},
      {"angles below -1024", 50000, -1500, -2000, INT_MIN / 2},
  };
  for (const Case& c : cases) {
    Texture tex(320, 200);
    Object o(0, 0, 0);
    AddCube(&o, c.span);
    o.ChooseFillTexture(&tex.bmp, c.rx, c.ry, c.rz);
    for (int n = 0; n < o.lastpoly; ++n)
      for (int k = 0; k < 3; ++k) {
        EXPECT_GE(o.polys[n]->tx[k], 0) << c.name;
        EXPECT_LT(o.polys[n]->tx[k], 320) << c.name;
        EXPECT_GE(o.polys[n]->ty[k], 0) << c.name;
        EXPECT_LT(o.polys[n]->ty[k], 200) << c.name;
      }
  }
}

// The mapping's angle is (r + 1024) % 1024 in 32 bits that wrap: an angle near 2^31 maps as
// the angle it wraps to does, without a signed overflow (the sanitized build checks that).
TEST_F(Engine3dSurface, FixTextureAnglesWrapAs32Bits) {
  struct Case {
    const char* name;
    int near, same;  // an angle near 2^31 and an ordinary one it wraps to
  };
  const std::vector<Case> cases = {
      {"the largest angle", INT_MAX, -1025},
      {"the smallest angle", INT_MIN, 0},
      {"1023 below the largest", INT_MAX - 1023, 0},
      {"1000 above the smallest", INT_MIN + 1000, 1000},
  };
  for (const Case& c : cases) {
    Texture tex(64, 32);
    std::vector<int> corners[2];
    for (int k = 0; k < 2; ++k) {
      const int a = k == 0 ? c.near : c.same;
      Object o(0, 0, 0);
      AddCube(&o, 30000);
      o.ChooseFillTexture(&tex.bmp, a, a, a);
      for (int n = 0; n < o.lastpoly; ++n)
        for (int i = 0; i < 3; ++i) {
          corners[k].push_back(o.polys[n]->tx[i]);
          corners[k].push_back(o.polys[n]->ty[i]);
        }
    }
    EXPECT_EQ(corners[0], corners[1]) << c.name;
  }
}

TEST_F(Engine3dSurface, CountPreenv) {
  std::vector<std::uint8_t> pal(768, 0), antialia(32768);
  for (int q = 0; q < 32768; ++q) antialia[q] = static_cast<std::uint8_t>(q * 7 + (q >> 9));
  pal[30] = 10;  // colour 10 is (10, 20, 30)
  pal[31] = 20;
  pal[32] = 30;
  pal[3 * 255] = pal[3 * 255 + 1] = pal[3 * 255 + 2] = 63;
  COLTABLE = 1;
  Object o(0, 0, 0);
  o.pal = pal.data();
  o.antialia = antialia.data();
  o.CountPreenv();
  ASSERT_NE(o.preenv, nullptr);
  ASSERT_NE(o.preantis, nullptr);
  EXPECT_EQ(g_lights_on, 1);
  struct Case {
    const char* name;
    int i, j, q;
  };
  // Each channel: (pal * j) >> 5 plus the highlight g_lights[j], at most 255, then >> 3.
  const std::vector<Case> cases = {
      {"intensity 0 is black", 10, 0, 0},
      {"intensity 32 with highlight 16", 10, 32, (3 << 10) + (4 << 5) + 5},
      {"intensity 128 with highlight 151, blue saturates", 10, 128, (23 << 10) + (28 << 5) + 31},
      {"intensity 255, highlight back to 0", 10, 255, (9 << 10) + (19 << 5) + 29},
      {"white at full scale saturates", 255, 128, 32767},
      {"black only shows the highlight", 0, 128, (18 << 10) + (18 << 5) + 18},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(o.preantis[256 * c.j + c.i], c.q) << c.name;
    EXPECT_EQ(o.preenv[256 * c.j + c.i], antialia[c.q]) << c.name;
  }
}

TEST_F(Engine3dSurface, CountPreenvWithoutColourTables) {
  Object o(0, 0, 0);
  o.CountPreenv();  // no pal, no antialia: an all-zero table, nothing read
  ASSERT_NE(o.preenv, nullptr);
  EXPECT_EQ(o.preantis, nullptr) << "only while COLTABLE is set";
  for (int k = 0; k < 65536; k += 257) EXPECT_EQ(o.preenv[k], 0) << k;
}

TEST_F(Engine3dSurface, ChooseFillShadedTexture) {
  GreyTables t;
  Texture tex(64, 64);
  Object o(0, 0, -64000);
  AddCube(&o, 12800);
  o.ChooseFillShadedTexture(&tex.bmp, 0, 40, 0, t.antialia.data(), t.pal.data(), 0, 0, 1);
  EXPECT_EQ(o.fillstyle, 3);
  EXPECT_EQ(o.pic, &tex.bmp);
  EXPECT_EQ(o.pal, t.pal.data());
  EXPECT_EQ(o.antialia, t.antialia.data());
  EXPECT_TRUE(VectorIs(o.light, {0, 0, 16384}));
  ASSERT_NE(o.preenv, nullptr);
  std::uint8_t* table = o.preenv;
  o.ChooseFillShadedTexture(&tex.bmp, 0, 0, 0, t.antialia.data(), t.pal.data(), 1, 0, 0);
  EXPECT_EQ(o.preenv, table) << "the table is built once";
  o.ChooseFillPlain(9);
  EXPECT_EQ(o.fillstyle, 0);
  EXPECT_EQ(o.color, 9);
  o.ChooseFillMeshonly(12, t.antialia.data(), t.pal.data());
  EXPECT_EQ(o.fillstyle, 5);
  EXPECT_EQ(o.color, 12);
}

}  // namespace
