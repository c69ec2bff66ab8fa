// The engine's drawing: projection, the rejections before any pixel work, the shading of each
// fill style, the wireframe's edge rule, and whole lit objects on a small window.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <memory>
#include <vector>

#include "tests/engine3d/engine3d_fixture.h"

namespace {

class Engine3dRender : public EngineTest {};

constexpr int kScale = 32768;  // s = 256: a view-space z between -256 and 0 gives d = 1

// One triangle whose view-space corners are set directly; with z in -255..-1 a corner lands
// on the screen at (origin + P.x, origin + P.y).
struct Tri {
  Object o{0, 0, 0};
  Tri() {
    for (int i = 0; i < 3; ++i) o.AddPoint(i, i, i, 0);
    o.AddPoly(0, 1, 2);
  }
  void Corners(Vector a, Vector b, Vector c) {
    *o.vector[1][0] = a;
    *o.vector[1][1] = b;
    *o.vector[1][2] = c;
  }
  // Screen corners (x, y) all at view depth z.
  void Screen(int x0, int y0, int x1, int y1, int x2, int y2, std::int32_t z = -1) {
    Corners({x0, y0, z}, {x1, y1, z}, {x2, y2, z});
  }
  void Draw(Canvas& cv, bool depth = false, int x1 = 0, int y1 = 0, int x2 = 319, int y2 = 199) {
    o.Ruudulle(cv.pix(), depth ? cv.z() : nullptr, 0, 0, kScale, x1, y1, x2, y2);
  }
};

TEST_F(Engine3dRender, Projection) {
  struct Case {
    const char* name;
    Vector p;
    std::int32_t s;
    std::int32_t X, Y;
  };
  const std::vector<Case> cases = {
      {"d = -10", {-1280, 640, -2560}, 256, 160 + 128, 100 - 64},
      {"-s < z < 0 gives d = 1", {30, -20, -255}, 256, 190, 80},
      {"z = -s gives d = -1", {30, -20, -256}, 256, 130, 120},
      {"truncated toward zero", {-7, 7, -2560}, 256, 160, 100},
      {"z = 0 still divides by 1", {5, 5, 0}, 256, 165, 105},
  };
  for (const Case& c : cases) {
    std::int32_t X, Y;
    engine3d::Project(c.p, c.s, 160, 100, &X, &Y);
    EXPECT_EQ(X, c.X) << c.name;
    EXPECT_EQ(Y, c.Y) << c.name;
  }
}

TEST_F(Engine3dRender, Orientation) {
  EXPECT_EQ(visable(0, 0, 10, 0, 0, 10), 1) << "clockwise with y down";
  EXPECT_EQ(visable(0, 0, 0, 10, 10, 0), 0) << "counter-clockwise";
  EXPECT_EQ(visable(0, 0, 5, 5, 10, 10), 0) << "zero area";
  EXPECT_EQ(visable(3, 3, 3, 3, 3, 3), 0) << "a point";
}

TEST_F(Engine3dRender, Rejections) {
  struct Case {
    const char* name;
    Vector a, b, c;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"clockwise", {100, 50, -1}, {200, 50, -1}, {100, 150, -1}, true},
      {"counter-clockwise", {100, 50, -1}, {100, 150, -1}, {200, 50, -1}, false},
      {"zero area", {100, 50, -1}, {150, 100, -1}, {200, 150, -1}, false},
      {"a corner at the eye", {100, 50, -1}, {200, 50, 0}, {100, 150, -1}, false},
      {"a corner behind the eye", {100, 50, -1}, {200, 50, -1}, {100, 150, 40}, false},
      // It covers the middle of the window, but no corner column lies in it.
      {"no corner column inside", {-500, 10, -1}, {900, 100, -1}, {-500, 190, -1}, false},
      {"one corner column inside", {-500, 10, -1}, {900, 100, -1}, {100, 190, -1}, true},
      {"no corner row inside", {10, -50, -1}, {300, -40, -1}, {10, 400, -1}, false},
      {"column and row from different corners", {-50, 100, -1}, {200, -50, -1}, {-50, 300, -1},
       true},
      // Mended: the fillers shift screen coordinates into 16.16 and would wrap this corner.
      {"a corner past 16 bits", {-40000, 10, -1}, {100, 10, -1}, {100, 100, -1}, false},
  };
  for (const Case& c : cases) {
    Canvas cv;
    Tri t;
    t.o.ChooseFillPlain(7);
    t.Corners(c.a, c.b, c.c);
    Drawn = 0;
    t.Draw(cv);
    EXPECT_EQ(!cv.Changed().empty(), c.drawn) << c.name;
    EXPECT_EQ(HowManyFaces(), c.drawn ? 1 : 0) << c.name;
  }
}

TEST_F(Engine3dRender, TheWindowIsLeftAsTheClipWindow) {
  Canvas cv;
  Tri t;
  t.Screen(0, 0, 319, 0, 0, 199);
  t.Draw(cv, false, 20, 30, 120, 90);
  EXPECT_EQ(LEFTX, 20);
  EXPECT_EQ(RIGHTX, 120);
  EXPECT_EQ(UPY, 30);
  EXPECT_EQ(DOWNY, 90);
  for (const Pixel& p : cv.Changed(0)) {
    ASSERT_GE(p.first, 20);
    ASSERT_LE(p.first, 120);
    ASSERT_GE(p.second, 30);
    ASSERT_LE(p.second, 90);
  }
}

// The colour or intensity every pixel of a lit triangle gets when its three corners (or its
// face) have the same normal.
TEST_F(Engine3dRender, ShadingOfTheRampStyles) {
  struct Case {
    const char* name;
    int style;
    std::int32_t nz;  // the rotated normal (0, 0, nz) against the light (0, 0, 16384)
    std::uint8_t colour;
  };
  // gcolor (100, 200): 200 is -56 as a signed byte, so the ramp runs from 100 toward -56.
  const std::vector<Case> cases = {
      {"vertex-lit, half strength", 1, 8192, 22},   {"vertex-lit, full", 1, 16384, 200},
      {"vertex-lit, facing away", 1, -8192, 100},   {"vertex-lit, edge-on", 1, 0, 100},
      {"face-lit, half strength", 4, 8192, 22},     {"face-lit, full", 4, 16384, 200},
      {"face-lit, facing away", 4, -16384, 100},    {"face-lit, quarter", 4, 4096, 61},
  };
  for (const Case& c : cases) {
    Canvas cv;
    Tri t;
    if (c.style == 1)
      t.o.ChooseFillShadedGouraud(100, 200, 0, 0, 1);
    else
      t.o.ChooseFillShadedLambert(100, 200, 0, 0, 1);
    for (int i = 0; i < 3; ++i) *t.o.normals[1][i] = Vector{0, 0, c.nz};
    *t.o.polys[0]->normal[1] = Vector{0, 0, c.nz};
    t.Screen(100, 50, 200, 50, 100, 150);
    t.Draw(cv, true);
    EXPECT_EQ(cv.at(120, 70), c.colour) << c.name;
    std::set<int> colours;
    for (const Pixel& p : cv.Changed()) colours.insert(cv.at(p.first, p.second));
    EXPECT_EQ(colours, std::set<int>{c.colour}) << c.name << ": one colour only";
  }
}

TEST_F(Engine3dRender, IntensityOfTheLitTexture) {
  struct Case {
    const char* name;
    std::int32_t nz;
    int ambient, lightadd;
    int intensity;
  };
  // dot >> 6: a face lit head-on reaches 256, held at 255.
  const std::vector<Case> cases = {
      {"facing away, ambient 40", -16384, 40, 0, 40},
      {"edge-on, ambient 40", 0, 40, 0, 40},
      {"half lit", 8192, 40, 0, 128},
      {"half lit plus 10", 8192, 0, 10, 138},
      {"head-on", 16384, 0, 0, 255},
      {"head-on plus 100", 16384, 0, 100, 255},
      {"facing away, no ambient", -16384, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine3d::Intensity(engine3d::Dot({0, 0, 16384}, {0, 0, c.nz}), c.lightadd,
                                  c.ambient),
              c.intensity)
        << c.name;
    // The same through the drawing: preenv row j holds j, so each pixel shows its intensity.
    GreyTables g;
    Texture tex(8, 8);
    for (int v = 0; v < 8; ++v)
      for (int u = 0; u < 8; ++u) tex.at(u, v) = 3;
    Canvas cv;
    Tri t;
    t.o.ChooseFillShadedTexture(&tex.bmp, 0, 0, 0, g.antialia.data(), g.pal.data(), 0, 0, 1);
    for (int k = 0; k < 65536; ++k) t.o.preenv[k] = static_cast<std::uint8_t>(k >> 8);
    t.o.ambient = c.ambient;
    t.o.lightadd = c.lightadd;
    for (int i = 0; i < 3; ++i) *t.o.normals[1][i] = Vector{0, 0, c.nz};
    for (int k = 0; k < 3; ++k) t.o.polys[0]->tx[k] = t.o.polys[0]->ty[k] = k * 3;
    t.Screen(100, 50, 200, 50, 100, 150);
    t.Draw(cv, true);
    EXPECT_EQ(cv.at(120, 70), c.intensity) << c.name;
  }
}

TEST_F(Engine3dRender, PlainTextureAndFallbackStyles) {
  Texture tex(16, 16);
  for (int v = 0; v < 16; ++v)
    for (int u = 0; u < 16; ++u) tex.at(u, v) = u < 8 ? 0 : 33;
  struct Case {
    const char* name;
    int style;
    bool depth;
    std::uint8_t inside;  // the pixel at (104, 54), near corner 0 (texel column 0)
    bool depthWritten;
  };
  const std::vector<Case> cases = {
      {"plain ignores the depth buffer", 0, true, 7, false},
      {"texture without depth: colour 0 not drawn", 2, false, 9, false},
      {"texture with depth draws colour 0", 2, true, 0, true},
      {"an unknown style is flat 255", 9, true, 255, false},
  };
  for (const Case& c : cases) {
    Canvas cv(9);
    Tri t;
    t.o.ChooseFillPlain(7);
    t.o.pic = &tex.bmp;
    t.o.fillstyle = c.style;
    const int tx[3] = {0, 15, 0}, ty[3] = {0, 0, 15};
    for (int k = 0; k < 3; ++k) {
      t.o.polys[0]->tx[k] = tx[k];
      t.o.polys[0]->ty[k] = ty[k];
    }
    t.Screen(100, 50, 200, 50, 100, 150, -5);
    t.Draw(cv, c.depth);
    EXPECT_EQ(cv.at(104, 54), c.inside) << c.name;
    EXPECT_EQ(cv.zat(104, 54) != INT32_MIN, c.depthWritten) << c.name;
  }
}

TEST_F(Engine3dRender, TextureOutsideThePictureIsNotDrawn) {
  // Mended: coordinates mapped for a larger picture than the one drawn with now.
  Texture big(64, 64), small(8, 8);
  for (int style : {2, 3}) {
    GreyTables g;
    Canvas cv;
    Tri t;
    t.o.ChooseFillShadedTexture(&big.bmp, 0, 0, 0, g.antialia.data(), g.pal.data(), 0, 0, 1);
    t.o.fillstyle = style;
    for (int k = 0; k < 3; ++k) t.o.polys[0]->tx[k] = t.o.polys[0]->ty[k] = 20 * k;
    t.o.pic = &small.bmp;
    t.Screen(100, 50, 200, 50, 100, 150);
    t.Draw(cv, false);
    EXPECT_TRUE(cv.Changed().empty()) << "style " << style;
    t.o.pic = nullptr;
    t.Draw(cv, true);
    EXPECT_TRUE(cv.Changed().empty()) << "style " << style << " without a picture";
  }
}

TEST_F(Engine3dRender, PointWithoutVertexNormalIsUnlit) {
  Canvas cv;
  Object o(0, 0, 0);
  for (int i = 0; i < 3; ++i) o.AddPoint(i, i, i, 0);
  o.ChooseFillShadedGouraud(50, 90, 0, 0, 1);
  const int late = o.AddPoint(9, 9, 9, 0);  // after the normals were made
  o.AddPoly(0, 1, late);
  *o.vector[1][0] = {100, 50, -1};
  *o.vector[1][1] = {200, 50, -1};
  *o.vector[1][late] = {100, 150, -1};
  for (int i = 0; i < 2; ++i) *o.normals[1][i] = {0, 0, 16384};
  o.Ruudulle(cv.pix(), cv.z(), 0, 0, kScale, 0, 0, 319, 199);
  EXPECT_EQ(cv.at(101, 148), 50) << "the late corner's end of the ramp is gcolor[0]";
  EXPECT_EQ(cv.at(198, 51), 89);
}

// The wireframe draws an edge only where its first corner lies lower on the screen.
TEST_F(Engine3dRender, WireframeEdges) {
  GreyTables g;
  Canvas got(40), want(40);
  Object o(0, 0, 0);
  for (int i = 0; i < 4; ++i) o.AddPoint(i, i, i, 0);
  o.AddPoly(0, 1, 2);  // (10, 10), (50, 10), (50, 50)
  o.AddPoly(0, 2, 3);  // (10, 10), (50, 50), (10, 50)
  *o.vector[1][0] = {10, 10, -1};
  *o.vector[1][1] = {50, 10, -1};
  *o.vector[1][2] = {50, 50, -1};
  *o.vector[1][3] = {10, 50, -1};
  o.ChooseFillMeshonly(200, g.antialia.data(), g.pal.data());
  o.Ruudulle(got.pix(), got.z(), 0, 0, kScale, 0, 0, 319, 199);
  // The shared diagonal once (from the first triangle, 2 to 0), the left side from the second
  // (3 to 0); the top and bottom are horizontal and the right side runs downward: not drawn.
  const int c = 200 / 4 >> 1;
  SmoothLine(50, 50, 10, 10, c, c, c, g.antialia.data(), g.pal.data(), want.pix());
  SmoothLine(10, 50, 10, 10, c, c, c, g.antialia.data(), g.pal.data(), want.pix());
  EXPECT_EQ(got.store, want.store);
  EXPECT_EQ(got.depth, want.depth) << "no depth is written";
  EXPECT_FALSE(got.Changed(40).empty());
}

TEST_F(Engine3dRender, WireframeOfAWidePalette) {
  // Mended: palette entries above 63 would make a 15-bit index past the table.
  std::vector<std::uint8_t> pal(768, 255), antialia(32768, 5);
  Canvas cv;
  Tri t;
  t.o.ChooseFillMeshonly(1, antialia.data(), pal.data());
  t.Screen(50, 150, 10, 30, 120, 10);
  t.Draw(cv);
  EXPECT_FALSE(cv.Changed().empty());
  t.o.pal = nullptr;  // and without a palette nothing is drawn
  Canvas empty;
  t.Draw(empty);
  EXPECT_TRUE(empty.Changed().empty());
}

// ---- whole objects ----

constexpr int kCubeScale = 32768;  // the cube spans about 160 x 160 pixels

struct Scene {
  GreyTables g;
  Texture tex{64, 64};
  Scene() {
    for (int v = 0; v < 64; ++v)
      for (int u = 0; u < 64; ++u) tex.at(u, v) = static_cast<std::uint8_t>(((u ^ v) & 15) * 12 + 40);
  }
  // A turned cube before the eye in the given style, lit from the upper left front.
  std::unique_ptr<Object> Cube(int style) {
    auto o = std::make_unique<Object>(0, 0, -64000);
    AddCube(o.get(), 12800);
    o->x[0] = 40;
    o->y[0] = 60;
    o->z[0] = 10;
    switch (style) {
      case 0: o->ChooseFillPlain(150); break;
      case 1: o->ChooseFillShadedGouraud(40, 120, -1, -1, 2); break;
      case 2: o->ChooseFillTexture(&tex.bmp, 40, 60, 10); break;
      case 3:
        o->ChooseFillShadedTexture(&tex.bmp, 40, 60, 10, g.antialia.data(), g.pal.data(), -1, -1, 2);
        o->ambient = 30;
        break;
      case 4: o->ChooseFillShadedLambert(40, 120, -1, -1, 2); break;
      case 5: o->ChooseFillMeshonly(250, g.antialia.data(), g.pal.data()); break;
    }
    return o;
  }
};

TEST_F(Engine3dRender, LitCubeInEveryStyleStaysInsideTheWindow) {
  Scene sc;
  const int X1 = 100, Y1 = 50, X2 = 220, Y2 = 140;  // smaller than the cube on the screen
  for (int style = 0; style < 6; ++style) {
    for (bool depth : {false, true}) {
      std::vector<std::uint8_t> first;
      for (int run = 0; run < 2; ++run) {
        auto cube = sc.Cube(style);
        Object* list[] = {nullptr, cube.get()};
        Canvas cv;
        Drawn = 0;
        DrawFrame(list, 2, cv.pix(), depth ? cv.z() : nullptr, nullptr, 160, 100, kCubeScale, X1,
                  Y1, X2, Y2);
        const PixelSet changed = cv.Changed();
        EXPECT_GT(changed.size(), style == 5 ? 100u : 2000u) << "style " << style << " draws";
        EXPECT_GE(HowManyFaces(), 3) << "style " << style;
        for (const Pixel& p : changed) {
          ASSERT_TRUE(p.first >= X1 && p.first <= X2 && p.second >= Y1 && p.second <= Y2)
              << "style " << style << " wrote (" << p.first << ", " << p.second << ")";
        }
        EXPECT_TRUE(cv.GuardsIntact()) << "style " << style;
        if (run == 0) first = cv.store;
        else EXPECT_EQ(cv.store, first) << "style " << style << " is the same every run";
      }
    }
  }
}

// A window that reaches outside the 320 x 200 target is cut to it: drawing through it is
// drawing through its part inside, and the cut window is the one left set. A window with no
// part inside, or a reversed one, draws nothing. The cube is larger than the screen, so an
// uncut window would have the fillers write past the frame and depth buffers.
TEST_F(Engine3dRender, WindowsAreCutToTheTarget) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    bool draws;
    int cx1, cy1, cx2, cy2;  // the window cut to the target, when it draws
  };
  const std::vector<Case> cases = {
      {"partly outside on every side", -50, -50, 400, 300, true, 0, 0, 319, 199},
      {"the right part outside", 200, 20, 5000, 180, true, 200, 20, 319, 180},
      {"the lower part outside", 10, 150, 300, 250, true, 10, 150, 300, 199},
      {"the left and upper parts outside", -30000, -7, 100, 60, true, 0, 0, 100, 60},
      {"huge", INT_MIN, INT_MIN, INT_MAX, INT_MAX, true, 0, 0, 319, 199},
      {"columns 330..400", 330, 0, 400, 199, false, 0, 0, 0, 0},
      {"rows 200..300", 0, 200, 319, 300, false, 0, 0, 0, 0},
      {"wholly left", -100, 0, -1, 199, false, 0, 0, 0, 0},
      {"wholly above", 0, -100, 319, -1, false, 0, 0, 0, 0},
      {"reversed columns", 250, 0, 50, 199, false, 0, 0, 0, 0},
      {"reversed rows", 0, 150, 319, 20, false, 0, 0, 0, 0},
      {"reversed and huge", INT_MAX, INT_MAX, INT_MIN, INT_MIN, false, 0, 0, 0, 0},
  };
  Scene sc;
  for (int style = 0; style < 6; ++style) {
    auto cube = sc.Cube(style);
    *cube->center = Vector{0, 0, -28000};  // wider and taller than the screen
    Object* list[] = {cube.get()};
    for (bool depth : {false, true}) {
      for (const Case& c : cases) {
        Canvas got;
        DrawFrame(list, 1, got.pix(), depth ? got.z() : nullptr, nullptr, 160, 100, kCubeScale,
                  c.x1, c.y1, c.x2, c.y2);
        ASSERT_TRUE(got.GuardsIntact()) << c.name << ", style " << style << ", depth " << depth;
        if (!c.draws) {
          EXPECT_TRUE(got.Changed().empty()) << c.name << ", style " << style;
          EXPECT_EQ(got.depth, Canvas().depth) << c.name << ", style " << style;
          continue;
        }
        EXPECT_EQ(std::vector<int>({LEFTX, UPY, RIGHTX, DOWNY}),
                  std::vector<int>({c.cx1, c.cy1, c.cx2, c.cy2}))
            << c.name << ": the cut window is left set";
        Canvas want;
        DrawFrame(list, 1, want.pix(), depth ? want.z() : nullptr, nullptr, 160, 100, kCubeScale,
                  c.cx1, c.cy1, c.cx2, c.cy2);
        EXPECT_FALSE(want.Changed().empty()) << c.name << ", style " << style << " draws";
        EXPECT_TRUE(got.store == want.store) << c.name << ", style " << style << ", depth " << depth;
        EXPECT_TRUE(got.depth == want.depth) << c.name << ", style " << style << ", depth " << depth;
      }
    }
  }
}

TEST_F(Engine3dRender, LitCubeShowsThreeFacesInDifferentShades) {
  Scene sc;
  for (int style : {1, 3, 4}) {
    auto cube = sc.Cube(style);
    Object* list[] = {cube.get()};
    Canvas cv;
    DrawFrame(list, 1, cv.pix(), cv.z(), camera, 160, 100, kCubeScale, 0, 0, 319, 199);
    std::set<int> colours;
    for (const Pixel& p : cv.Changed()) colours.insert(cv.at(p.first, p.second));
    EXPECT_GE(colours.size(), 3u) << "style " << style;
  }
}

TEST_F(Engine3dRender, InvisibleObjectIsTransformedNotDrawn) {
  Scene sc;
  auto cube = sc.Cube(0);
  cube->visible = 0;
  for (int i = 0; i < 8; ++i) *cube->vector[1][i] = Vector{1, 2, 3};
  Object* list[] = {cube.get()};
  Canvas cv;
  DrawFrame(list, 1, cv.pix(), nullptr, nullptr, 160, 100, kCubeScale, 0, 0, 319, 199);
  EXPECT_TRUE(cv.Changed().empty());
  EXPECT_LT(cube->vector[1][0]->z, -40000) << "transformed all the same";
  DrawFrame(nullptr, 3, cv.pix(), nullptr, nullptr, 160, 100, kCubeScale, 0, 0, 319, 199);
}

TEST_F(Engine3dRender, ObjectsAreDrawnInArrayOrder) {
  Scene sc;
  auto a = sc.Cube(0), b = sc.Cube(0);
  b->ChooseFillPlain(77);
  Object* list[] = {a.get(), b.get()};
  Canvas cv;
  DrawFrame(list, 2, cv.pix(), nullptr, nullptr, 160, 100, kCubeScale, 0, 0, 319, 199);
  const PixelSet changed = cv.Changed();
  ASSERT_FALSE(changed.empty());
  for (const Pixel& p : changed) ASSERT_EQ(cv.at(p.first, p.second), 77);
}

TEST_F(Engine3dRender, NearTheEyeNothingHangsOrSpills) {
  // A cube around the eye: corners behind it are dropped, the rest project far off-screen.
  Scene sc;
  for (int style = 0; style < 6; ++style) {
    auto cube = sc.Cube(style);
    *cube->center = Vector{300, -200, -600};
    Object* list[] = {cube.get()};
    Canvas cv;
    DrawFrame(list, 1, cv.pix(), cv.z(), nullptr, 160, 100, kCubeScale, 10, 10, 309, 189);
    EXPECT_TRUE(cv.GuardsIntact()) << style;
  }
}

}  // namespace

namespace {

// Objects of random shape, joints, angles, styles and camera, with coordinates from tiny to
// near the 32-bit ends: nothing is written outside the window or read outside a table (the
// sanitized build checks the reads), and nothing hangs.
TEST_F(Engine3dRender, RandomObjectsStayInBounds) {
  GreyTables g;
  Texture tex(32, 24);
  for (int v = 0; v < 24; ++v)
    for (int u = 0; u < 32; ++u) tex.at(u, v) = static_cast<std::uint8_t>(u * 8 + v);
  Seeded r(11);
  bool wild = false;  // half the rounds stay near a sensible scene, so that they draw
  int drew = 0;
  auto coord = [&]() -> std::int32_t {
    if (!wild) return r.In(-30000, 30000);
    switch (r.In(0, 3)) {
      case 0: return r.In(-200, 200);
      case 1: return r.In(-40000, 40000);
      case 2: return r.In(-4000000, 4000000);
      default: return static_cast<std::int32_t>(r.Next());
    }
  };
  for (int round = 0; round < 150; ++round) {
    wild = round % 2 == 1;
    Object o(coord(), coord(), r.In(-200000, wild ? 1000 : -60000));
    const int points = r.In(3, 60);
    for (int i = 0; i < points; ++i)
      o.AddPoint(coord(), coord(), coord(), static_cast<short>(r.In(-2, 12)));
    for (int i = 0; i < points * 2; ++i) o.AddPoly(r.In(-5, points + 5), r.In(0, points), r.In(0, points));
    for (int j = 0; j < 4; ++j)
      o.AddJoint(coord(), coord(), coord(), static_cast<short>(r.In(-1, 11)));
    for (int j = 0; j < 10; ++j) {
      o.x[j] = r.In(-5000, 5000);
      o.y[j] = static_cast<int>(r.Next());
      o.z[j] = r.In(0, 1919);
    }
    const int style = r.In(0, 6);
    switch (style) {
      case 0: o.ChooseFillPlain(static_cast<std::uint8_t>(r.In(0, 255))); break;
      case 1: o.ChooseFillShadedGouraud(10, 250, r.In(-3, 3), r.In(-3, 3), r.In(-3, 3)); break;
      case 2: o.ChooseFillTexture(&tex.bmp, r.In(-3000, 3000), r.In(0, 511), 0); break;
      case 3:
        o.ChooseFillShadedTexture(&tex.bmp, r.In(0, 511), 0, r.In(-2000, 0), g.antialia.data(),
                                  g.pal.data(), r.In(-3, 3), r.In(-3, 3), r.In(-3, 3));
        o.ambient = r.In(-300, 300);
        o.lightadd = r.In(-300, 300);
        break;
      case 4: o.ChooseFillShadedLambert(200, 10, r.In(-9, 9), 1, r.In(-9, 9)); break;
      case 5: o.ChooseFillMeshonly(static_cast<std::uint8_t>(r.In(0, 255)), g.antialia.data(), g.pal.data()); break;
      default: o.fillstyle = r.In(6, 100); break;
    }
    if (wild) {
      TurnCameraAbs(r.In(0, 1023), r.In(0, 1023), r.In(0, 1023));
      PlaceCamera(coord(), coord(), coord());
    } else {
      TurnCameraAbs(r.In(-20, 20), r.In(-20, 20), r.In(0, 1023));
      PlaceCamera(r.In(-3000, 3000), r.In(-3000, 3000), 0);
    }
    MakeCamera();
    int x1 = r.In(0, wild ? 319 : 100), x2 = r.In(x1, 319), y1 = r.In(0, wild ? 199 : 60),
        y2 = r.In(y1, 199);
    // Every fourth round (a sensible scene, which draws) the window may reach outside the
    // frame or be reversed: the engine cuts it to the frame, and nothing is written outside
    // the cut window.
    if (round % 4 == 2) {
      x1 = r.In(-500, 300);
      x2 = r.In(x1 - 20, 800);
      y1 = r.In(-300, 180);
      y2 = r.In(y1 - 20, 500);
    }
    Canvas cv;
    Object* list[] = {&o};
    const int scale = wild ? static_cast<int>(r.Next() >> r.In(0, 31)) : r.In(16384, 65536);
    DrawFrame(list, 1, cv.pix(), r.In(0, 1) ? cv.z() : nullptr, nullptr,
              wild ? r.In(-100, 400) : 160, wild ? r.In(-100, 300) : 100, scale, x1, y1, x2, y2);
    ASSERT_TRUE(cv.GuardsIntact()) << "round " << round;
    drew += !cv.Changed().empty();
    for (const Pixel& p : cv.Changed())
      ASSERT_TRUE(p.first >= x1 && p.first <= x2 && p.second >= y1 && p.second <= y2)
          << "round " << round << " style " << style;
  }
  EXPECT_GT(drew, 25) << "enough rounds draw something";
}

}  // namespace
