// The 3D engine's speed: a frame of a few lit objects in each fill style and in a mix of all
// six, with the share of transform, rejection and shading against the filling ("geom_per_fill",
// goal at most 0.25), triangles drawn per second, and points per second through CalcPoints.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine3d/engine3d.h"
#include "tests/engine3d/engine3d_tables.h"

namespace {

using Clock = std::chrono::steady_clock;

// The tests' greys and their 15-bit lookup, and a checked texture.
struct Tables : GreyTables {
  std::vector<std::uint8_t> texels = std::vector<std::uint8_t>(128 * 128);
  Bitmap tex;
  Tables() {
    for (int v = 0; v < 128; ++v)
      for (int u = 0; u < 128; ++u) texels[u + 128 * v] = ((u / 16 + v / 16) & 1) ? 200 : 70;
    tex.buf = texels.data();
    tex.w = tex.h = 128;
  }
  ~Tables() { tex.buf = nullptr; }
};

// A sphere of rings x segments quads (two triangles each, fans at the poles), radius r.
void AddSphere(Object* o, int rings, int segments, double r) {
  const int top = o->AddPoint(0, static_cast<std::int32_t>(-r), 0, 0);
  std::vector<int> ring(static_cast<size_t>((rings - 1) * segments));
  for (int i = 1; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      const double a = M_PI * i / rings, b = 2 * M_PI * j / segments;
      ring[(i - 1) * segments + j] =
          o->AddPoint(static_cast<std::int32_t>(r * std::sin(a) * std::cos(b)),
                      static_cast<std::int32_t>(-r * std::cos(a)),
                      static_cast<std::int32_t>(r * std::sin(a) * std::sin(b)), 0);
    }
  const int bottom = o->AddPoint(0, static_cast<std::int32_t>(r), 0, 0);
  auto at = [&](int i, int j) { return ring[(i - 1) * segments + (j % segments)]; };
  for (int j = 0; j < segments; ++j) {
    o->AddPoly(top, at(1, j + 1), at(1, j));
    for (int i = 1; i < rings - 1; ++i) {
      o->AddPoly(at(i, j), at(i, j + 1), at(i + 1, j + 1));
      o->AddPoly(at(i, j), at(i + 1, j + 1), at(i + 1, j));
    }
    o->AddPoly(bottom, at(rings - 1, j), at(rings - 1, j + 1));
  }
}

void Style(Object* o, int style, Tables& t) {
  switch (style) {
    case 0: o->ChooseFillPlain(150); break;
    case 1: o->ChooseFillShadedGouraud(30, 120, -1, -1, 2); break;
    case 2: o->ChooseFillTexture(&t.tex, 30, 40, 0); break;
    case 3:
      o->ChooseFillShadedTexture(&t.tex, 30, 40, 0, t.antialia.data(), t.pal.data(), -1, -1, 2);
      o->ambient = 20;
      break;
    case 4: o->ChooseFillShadedLambert(30, 120, -1, -1, 2); break;
    default: o->ChooseFillMeshonly(250, t.antialia.data(), t.pal.data()); break;
  }
}

// Four spheres of 194 points and 384 triangles each, side by side before the eye; style -1
// gives each a different style.
struct World {
  Tables t;
  std::vector<std::unique_ptr<Object>> objs;
  std::vector<Object*> list;
  std::vector<std::uint8_t> pix = std::vector<std::uint8_t>(320 * 200);
  std::vector<std::int32_t> z = std::vector<std::int32_t>(320 * 200);
  int frame = 0;
  explicit World(int style) {
    _3DInit();
    const std::int32_t xs[4] = {-30000, -10000, 10000, 30000};
    for (int k = 0; k < 4; ++k) {
      objs.push_back(std::make_unique<Object>(xs[k], (k & 1) * 8000 - 4000, -90000));
      AddSphere(objs.back().get(), 12, 16, 14000);
      Style(objs.back().get(), style >= 0 ? style : (k == 0 ? 1 : k == 1 ? 3 : k == 2 ? 4 : 2), t);
      list.push_back(objs.back().get());
    }
  }
  // The motion of one frame and a cleared frame and depth buffer.
  void Step() {
    ++frame;
    for (size_t k = 0; k < objs.size(); ++k) {
      objs[k]->x[0] = (frame * 3 + 40 * static_cast<int>(k)) & 511;
      objs[k]->y[0] = (frame * 5) & 511;
    }
    std::fill(pix.begin(), pix.end(), 0);
    std::fill(z.begin(), z.end(), INT32_MIN);
  }
  void Draw() {
    DrawFrame(list.data(), static_cast<int>(list.size()), pix.data(), z.data(), nullptr, 160,
              100, 32768, 0, 0, 319, 199);
  }
  // The same frame in two timed halves: transform, rejection and shading; then the fillers.
  void Split(double* geom, double* fill) {
    static std::vector<std::pair<Object*, engine3d::Face>> faces;
    static engine3d::PointView view;
    faces.clear();
    const auto t0 = Clock::now();
    for (Object* o : list) {
      o->CalcMatrix(camera);
      o->CalcPoints(0);
      engine3d::ViewPoints(*o, 256, 160, 100, 0, 0, 319, 199, &view);
      for (int n = 0; n < o->lastpoly; ++n) {
        engine3d::Face f;
        if (o->polys[n] && engine3d::SetUpFace(*o, *o->polys[n], view, &f))
          faces.emplace_back(o, f);
      }
    }
    const auto t1 = Clock::now();
    LEFTX = 0, RIGHTX = 319, UPY = 0, DOWNY = 199;
    for (const auto& [o, f] : faces) engine3d::FillFace(*o, f, pix.data(), z.data());
    const auto t2 = Clock::now();
    *geom += std::chrono::duration<double>(t1 - t0).count();
    *fill += std::chrono::duration<double>(t2 - t1).count();
  }
};

void Frame(benchmark::State& state, int style) {
  World w(style);
  Drawn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.Step();
    state.ResumeTiming();
    w.Draw();
    benchmark::ClobberMemory();
  }
  const double faces = HowManyFaces();
  state.counters["tris_per_s"] = benchmark::Counter(faces, benchmark::Counter::kIsRate);
  state.counters["tris_per_frame"] = faces / static_cast<double>(state.iterations());
  // The share of the set-up, over as many frames again, timed by halves.
  double geom = 0, fill = 0;
  for (int i = 0; i < 200; ++i) {
    w.Step();
    w.Split(&geom, &fill);
  }
  state.counters["geom_per_fill"] = geom / fill;
}

void BM_Frame_Plain(benchmark::State& s) { Frame(s, 0); }
void BM_Frame_Gouraud(benchmark::State& s) { Frame(s, 1); }
void BM_Frame_Texture(benchmark::State& s) { Frame(s, 2); }
void BM_Frame_LitTexture(benchmark::State& s) { Frame(s, 3); }
void BM_Frame_Lambert(benchmark::State& s) { Frame(s, 4); }
void BM_Frame_Wireframe(benchmark::State& s) { Frame(s, 5); }
void BM_Frame_Mixed(benchmark::State& s) { Frame(s, -1); }
BENCHMARK(BM_Frame_Plain);
BENCHMARK(BM_Frame_Gouraud);
BENCHMARK(BM_Frame_Texture);
BENCHMARK(BM_Frame_LitTexture);
BENCHMARK(BM_Frame_Lambert);
BENCHMARK(BM_Frame_Wireframe);
BENCHMARK(BM_Frame_Mixed);

// 400 points, with or without a lit object's normals, through CalcMatrix and CalcPoints(0).
void BM_CalcPoints(benchmark::State& state) {
  _3DInit();
  Object o(0, 0, -90000);
  for (int i = 0; i < 400; ++i) o.AddPoint(i * 97 % 20000 - 10000, i * 61 % 20000 - 10000, i * 37 % 20000, 0);
  int a = 0;
  for (auto _ : state) {
    o.x[0] = a = (a + 3) & 511;
    o.CalcMatrix(camera);
    o.CalcPoints(0);
    benchmark::DoNotOptimize(o.vector[1][399]->z);
  }
  state.counters["points_per_s"] =
      benchmark::Counter(400.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CalcPoints);

// A jointed object: 400 points spread over three joint levels, each joint turning.
void BM_CalcPointsJoints(benchmark::State& state) {
  _3DInit();
  Object o(0, 0, -90000);
  for (int i = 0; i < 400; ++i)
    o.AddPoint(i * 97 % 20000 - 10000, i * 61 % 20000 - 10000, i * 37 % 20000, static_cast<short>(i % 4));
  for (short j = 1; j <= 3; ++j) o.AddJoint(j * 3000, 0, 0, j);
  std::int64_t points = 0;
  for (auto _ : state) {
    for (int j = 0; j <= 3; ++j) o.z[j] = (o.z[j] + 3 + j) & 511;
    o.CalcMatrix(camera);
    o.CalcPoints(0);
    // Level L is moved by joints L..1 and the object: 100 points each at 1, 2, 3 and 4 passes.
    points += 100 * (1 + 2 + 3 + 4);
    benchmark::DoNotOptimize(o.vector[1][399]->z);
  }
  state.counters["points_per_s"] =
      benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CalcPointsJoints);

}  // namespace
