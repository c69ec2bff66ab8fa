// The scenes' part of a snapshot.
#include "scenes/state.h"

#include <cstring>
#include <string>

#include "bitmap/bitmap.h"
#include "platform/resume.h"
#include "platform/state.h"
#include "raster/lit.h"
#include "raster/raster.h"
#include "scenes/cow.h"
#include "scenes/frame.h"
#include "scenes/gestures.h"
#include "scenes/journey.h"
#include "scenes/machine.h"
#include "scenes/plasma.h"
#include "scenes/scenes.h"
#include "scenes/tunnel.h"

void KeepPlace(StateArchive& a, int& at, int waits, const char* what) { a.Field(at, kDone, waits, what); }

void KeepScenes(StateArchive& a) {
  // The decoration: the flicker sprite's index names one of aijat[8..13] (0 before the first).
  a.Field(efk, -4, 14, "flicker count");
  a.Field(efx);
  a.Field(efy);
  a.Field(eft, 0, 13, "flicker figure");
  a.Field(popx);
  a.Field(popy);
  a.Field(popsx);
  a.Field(popsy);
  a.Field(popz, -31, 0, "burst count");
  a.Array(cornx);
  a.Array(corny);
  a.Array(cornsx);
  a.Array(cornsy);
  // The tunnel's tables: every value indexes the texture, so each keeps to what the tables hold.
  a.Range(UusiSine, 0, 512, "tunnel sine");
  a.Array(texture);
  for (auto& column : eta) a.Range(column, 0, 3000, "tunnel depth");
  for (auto& column : kulma) a.Range(column, 0, 511, "tunnel angle");
  a.Array(uusipuku);
  // The line drawer's window lies inside the frame; the show never sets a ramp of its own.
  a.Field(LEVX, 320, 320, "line width");
  a.Field(LEFTX, 0, 319, "clip window");
  a.Field(RIGHTX, 0, 319, "clip window");
  a.Field(UPY, 0, 199, "clip window");
  a.Field(DOWNY, 0, 199, "clip window");
  bool ramp = antiuse != nullptr;
  a.Flag(ramp, "line ramp");
  if (a.Loading() && ramp) a.Fail("the snapshot's line ramp is none of the show's");
  a.Array(g_lights);
  a.Field(g_lights_on, 0, 1, "lights");
  SceneCount& count = CurrentSceneCount();
  a.Array(count.name);
  count.name[sizeof count.name - 1] = 0;
  a.Field(count.drawn);
  a.Field(count.skipped);
}

namespace {

// A picture the scene holds: there or not. A scene holds its pictures while it runs (`inside`: at
// one of its waits) and only then; a state that says otherwise is refused. Read back, `load` has
// it again when it is missing.
template <typename Load, typename Release>
void KeepHeld(StateArchive& a, bool held, bool inside, const char* what, Load&& load, Release&& release) {
  bool there = held;
  a.Flag(there, what);
  if (a.Loading() && there != inside) a.Fail(std::string("the scene's place and the snapshot's ") + what + " disagree");
  if (!a.Loading() || a.Failed() || there == held) return;
  if (there)
    load();
  else
    release();
}

}  // namespace

void Keep(StateArchive& a, TunnelState& s) {
  KeepPlace(a, s.at, TunnelState::kWaits, "tunnel's place");
  a.Field(s.frame, 0, 100, "tunnel frame");
  std::int64_t start = s.start;
  a.Field(start);
  s.start = static_cast<long>(start);
}

void Keep(StateArchive& a, AlkuKuvatState& s) {
  KeepPlace(a, s.at, AlkuKuvatState::kWaits, "opening's place");
  a.Field(s.i, 0, 240, "opening frame");
}

void Keep(StateArchive& a, FaijanMatkaState& s) {
  KeepPlace(a, s.at, FaijanMatkaState::kWaits, "journey's place");
  a.Field(s.fr, -30, 220, "journey frame");
  a.Array(s.faija);
  a.Array(s.kone);
  a.Field(s.tky);
  a.Field(s.sy);
}

void Keep(StateArchive& a, EleetState& s) {
  KeepPlace(a, s.at, EleetState::kWaits, "gestures' place");
  a.Field(s.f, 0, osa2pit > osa1pit ? osa2pit : osa1pit, "gestures frame");
  a.Field(s.g, 0, osa2pit + osa3pit, "gestures frame");
}

void Keep(StateArchive& a, LehmaEfuState& s) {
  KeepPlace(a, s.at, LehmaEfuState::kWaits, "cow's place");
  a.Field(s.fr, 0, 600, "cow frame");
  KeepHeld(a, s.leh1 != nullptr, s.at > 0, "cow's pictures", [&] { LehmaKuvat(s); }, [&] {
    delete s.leh1;
    delete s.leh2;
    delete s.kapy;
    s.leh1 = s.leh2 = s.kapy = nullptr;
  });
}

void Keep(StateArchive& a, KoneEfuState& s) {
  KeepPlace(a, s.at, KoneEfuState::kWaits, "machine's place");
  a.Field(s.n, 0, 400, "machine frame");
  for (auto& column : s.lamput) a.Range(column, 0, 1, "lamp");
}

void Keep(StateArchive& a, PlasmaEfuState& s) {
  KeepPlace(a, s.at, PlasmaEfuState::kWaits, "plasma's place");
  a.Field(s.t, 0, 300, "plasma frame");
  KeepHeld(a, s.p != nullptr, s.at > 0, "plasma's tables", [&] {
    s.p = new PlasmaTables;
    BuildPlasmaTables(*s.p);
  }, [&] {
    delete s.p;
    s.p = nullptr;
  });
}

void Keep(StateArchive& a, EndCreditState& s) {
  KeepPlace(a, s.at, EndCreditState::kWaits, "credits' place");
  a.Field(s.i, 0, 150, "credits frame");
  KeepHeld(a, s.tekijat != nullptr, s.at > 0, "credits' picture", [&] { s.tekijat = new Bitmap("TEKMOR.PCX", 0); }, [&] {
    delete s.tekijat;
    s.tekijat = nullptr;
  });
}
