// Fixtures for the 3D engine tests: the engine's tables made once per test, the clip window
// put back afterwards, and a cube mesh (the grey palette is in tests/engine3d/engine3d_tables.h).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine3d/engine3d.h"
#include "tests/engine3d/engine3d_tables.h"
#include "tests/raster/raster_fixture.h"

class EngineTest : public RasterTest {
 protected:
  void SetUp() override {
    RasterTest::SetUp();
    _3DInit();
  }
};

// A cube of side 2h about the object's origin: 8 shared corners, 12 triangles whose corners
// run so that AddPoly's normal points outward (those facing the eye are drawn).
inline void AddCube(Object* o, std::int32_t h) {
  int c[8];
  for (int i = 0; i < 8; ++i)
    c[i] = o->AddPoint(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h, 0);
  // Each face: its four corners in order, (c1 - c0) x (c2 - c0) outward.
  const int faces[6][4] = {{4, 5, 7, 6}, {0, 2, 3, 1}, {1, 3, 7, 5},
                           {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}};
  for (const auto& f : faces) {
    o->AddPoly(c[f[0]], c[f[1]], c[f[2]]);
    o->AddPoly(c[f[0]], c[f[2]], c[f[3]]);
  }
}
