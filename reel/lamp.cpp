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
constexpr Kohta kJalka{0, 50, 0}, kKyynar{0, 2, 0}, kSarana{0, -46, 0};
constexpr float kSuu = 30;  // how far the shade's mouth lies from its hinge
constexpr std::int32_t kKorkeus = -3 * kYksikko;  // the lamp stands a little above the axis

Object* jalusta = nullptr;  // the base
Object* varsi = nullptr;    // arms and shade
Object* hehku = nullptr;    // the bulb's glass in the shade's mouth
const Bitmap* tausta = nullptr;

void Nivelet(Object* o) {
  Nivel(o, kJalka, 1);
  Nivel(o, kKyynar, 2);
  Nivel(o, kSarana, 3);
}

}  // namespace

void LamppuAlku(const Bitmap* paja) {
  tausta = paja;
  jalusta = AddObject(0, kKorkeus, 0);
  const float jm[] = {47, 49, 57, 58}, js[] = {5, 20, 23, 0};
  Sorvi(jalusta, {0, 0, 0}, 1, jm, js, 4, 16, 0);
  jalusta->ChooseFillPlain(6);

  varsi = AddObject(0, kKorkeus, 0);
  Nivelet(varsi);
  Laatikko(varsi, {0, 50, 0}, 4, 3, 4, 0);        // the knuckle on the base
  Laatikko(varsi, {0, 26, 0}, 2.8f, 24, 2.8f, 1);  // lower arm
  Laatikko(varsi, {0, 2, 0}, 3.2f, 3.2f, 3.2f, 2);  // elbow
  Laatikko(varsi, {0, -22, 0}, 2.8f, 24, 2.8f, 2);  // upper arm
  // The shade: a cone from the hinge out along x, closed at its mouth.
  const float vm[] = {-3, 0, 6, 18, kSuu}, vs[] = {0, 4, 7, 12, 17};
  Sorvi(varsi, kSarana, 0, vm, vs, 5, 12, 3);
  varsi->ChooseFillShadedGouraud(5, 29, -60, -80, 100);

  hehku = AddObject(0, kKorkeus, 0);
  Nivelet(hehku);
  Kiekko(hehku, {kSarana.x + kSuu + 0.6f, kSarana.y, kSarana.z}, {0, 1, 0}, {0, 0, 1}, 13, 12, kSarana, 3);
  hehku->ChooseFillPlain(31);
  Kamera(14, kEtaisyys * 4 / 5);
}

void LamppuLiike(int n) {
  const double t = n / 24.0;
  Object* kaikki[] = {jalusta, varsi, hehku};
  for (Object* o : kaikki) o->y[0] = Kulma(40 + 2.0 * n);
  for (Object* o : {varsi, hehku}) {
    o->z[1] = Kulma(-30 + 14 * std::sin(t * 0.9));
    o->z[2] = Kulma(70 + 22 * std::sin(t * 0.9 + 1.2));
    // The shade nods once a second.
    o->z[3] = Kulma(84 + 26 * std::sin(t * 6.2831853));
  }
}

void LamppuPiirra(int) {
  Object* kaikki[] = {jalusta, varsi, hehku};
  Kuvaa(tausta, kaikki, 3);
}

void LamppuLoppu() {
  delete jalusta;
  delete varsi;
  delete hehku;
  jalusta = varsi = hehku = nullptr;
}

void LamppuEfu(const Bitmap* paja) {
  LamppuAlku(paja);
  Osa("Lamppu", kLamppuRuutuja, LamppuLiike, LamppuPiirra);
  LamppuLoppu();
}
