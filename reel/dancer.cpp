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

constexpr std::int32_t kKorkeus = 9 * kYksikko;  // his feet on the boards, his cap under the lamps
constexpr Kohta kNiska{0, -40, 0};
constexpr Kohta kOlka[2] = {{-15, -37, 0}, {15, -37, 0}};
constexpr Kohta kKyynar[2] = {{-15, -19, 0}, {15, -19, 0}};
constexpr Kohta kLonkka[2] = {{-6, 2, 0}, {6, 2, 0}};

enum { kJalkaV, kJalkaO, kVartalo, kPaa, kLakki, kKasiV, kKasiO, kOsia };
Object* osat[kOsia] = {};
const Bitmap* tausta = nullptr;

}  // namespace

void TanssijaAlku(const Bitmap* lava, const Bitmap* kangas) {
  tausta = lava;
  Kamera(10, kEtaisyys * 19 / 20);
  for (Object*& o : osat) o = AddObject(0, kKorkeus, 0);
  // Legs, each on its hip joint, with a shoe.
  for (int s = 0; s < 2; s++) {
    Object* o = osat[kJalkaV + s];
    Nivel(o, kLonkka[s], 1);
    Laatikko(o, {kLonkka[s].x, 28, 0}, 4.5f, 26, 4.5f, 1);
    Laatikko(o, {kLonkka[s].x, 56, 3}, 5, 2.5f, 8, 1);
    o->ChooseFillPlain(4);
  }
  // The coat: a body a little wider at the shoulders, its hem over the hips.
  Object* v = osat[kVartalo];
  const float vm[] = {-42, -40, -30, -10, 6, 8}, vs[] = {6, 12, 15, 13, 14, 10};
  Sorvi(v, {0, 0, 0}, 1, vm, vs, 6, 10, 0);
  v->ChooseFillShadedTexture(kangas, 0, 0, 0, kalvo, paletti, -60, -80, 100);
  // Intensity 128 shows the cloth as painted, plus the ramp's highlight: the coat stays
  // between 28 and about 100, below the glare.
  v->ambient = 28;
  v->lightadd = -150;
  // The head on its neck, a nose, and Father's cap.
  Object* p = osat[kPaa];
  Nivel(p, kNiska, 1);
  const float pm[] = {-20, -18, -14, -10, -6, -2}, ps[] = {0, 5, 8, 8.5f, 7, 3};
  Sorvi(p, kNiska, 1, pm, ps, 6, 8, 1);
  Laatikko(p, {0, -52, 8.5f}, 1.6f, 2.6f, 2, 1);
  // The ramps end a little below the film's white: the face normals of small triangles come
  // out a few per cent long, and a fully lit face overshoots its ramp by as much.
  p->ChooseFillShadedLambert(9, 29, -60, -80, 100);
  // His cap, dark and plain, turns with the head on the same joint; drawn after the head.
  Object* l = osat[kLakki];
  Nivel(l, kNiska, 1);
  const float lm[] = {-24.5f, -23, -19.5f, -18.5f}, ls[] = {0, 8, 9.2f, 13};
  Sorvi(l, kNiska, 1, lm, ls, 4, 10, 1);
  l->ChooseFillPlain(3);
  // Arms: upper arm on the shoulder, forearm and hand on the elbow.
  for (int s = 0; s < 2; s++) {
    Object* o = osat[kKasiV + s];
    Nivel(o, kOlka[s], 1);
    Nivel(o, kKyynar[s], 2);
    Laatikko(o, {kOlka[s].x, -28, 0}, 3.5f, 9.5f, 3.5f, 1);
    Laatikko(o, {kKyynar[s].x, -10, 0}, 3, 9, 3, 2);
    Laatikko(o, {kKyynar[s].x, 1, 0}, 2.5f, 3, 3.5f, 2);
    o->ChooseFillShadedGouraud(6, 28, -60, -80, 100);
  }
}

void TanssijaLiike(int n) {
  const double t = n / 24.0;
  // He bobs twice a second; a full step, one leg forward and then the other, takes two.
  const double isku = t * 6.2831853;
  // The whole dancer sways round and bobs on every beat.
  const int kaanto = Kulma(40 * std::sin(t * 0.8) + 0.6 * n);
  const std::int32_t hyppy = static_cast<std::int32_t>(-4 * std::fabs(std::sin(isku)) * kYksikko);
  for (Object* o : osat) {
    o->y[0] = kaanto;
    o->center->y = kKorkeus + hyppy;
  }
  // Steps: the legs swing forward and back in turn.
  osat[kJalkaV]->x[1] = Kulma(22 * std::sin(isku / 2));
  osat[kJalkaO]->x[1] = Kulma(-22 * std::sin(isku / 2));
  // The head turns to the audience and away, and nods on the beat.
  for (Object* o : {osat[kPaa], osat[kLakki]}) {
    o->y[1] = Kulma(50 * std::sin(t * 1.3));
    o->x[1] = Kulma(-12 * std::sin(isku));
  }
  // The arms: raised out to the sides in turns, the elbows bending with the beat.
  for (int s = 0; s < 2; s++) {
    const double puoli = s ? -1 : 1;
    const double nosto = 70 + 50 * std::sin(t * 1.1 + s * 3.14159265);
    osat[kKasiV + s]->z[1] = Kulma(puoli * nosto);
    osat[kKasiV + s]->x[1] = Kulma(20 * std::sin(isku / 2 + s * 3.14159265));
    osat[kKasiV + s]->z[2] = Kulma(puoli * (50 + 30 * std::sin(isku)));
  }
}

void TanssijaPiirra(int) { Kuvaa(tausta, osat, kOsia); }

void TanssijaLoppu() {
  for (Object*& o : osat) {
    delete o;
    o = nullptr;
  }
}

void TanssijaEfu(const Bitmap* lava, const Bitmap* kangas) {
  TanssijaAlku(lava, kangas);
  Osa("Tanssija", kTanssijaRuutuja, TanssijaLiike, TanssijaPiirra);
  TanssijaLoppu();
}
