// The seven picture scenes, run by main in this order, and the trace of their frames.
#pragma once

class Bitmap;

void AlkuKuvat();    // opening pictures
void FaijanMatka();  // father's journey
void Eleet();        // gestures
void LehmaEfu();     // cow
void KoneEfu();      // machine
void PlasmaEfu();    // plasma
void EndCredit();    // end credits

// The opening pictures and the end credits stepped to their next frame wait (platform/resume.h);
// the calls above run a scene to its end.
struct AlkuKuvatState {
  static constexpr int kWaits = 1;
  int at = 0;
  int i = 0;
};
bool AlkuKuvat(AlkuKuvatState& s);
struct EndCreditState {
  static constexpr int kWaits = 1;
  int at = 0;
  int i = 0;
  Bitmap* tekijat = nullptr;
};
bool EndCredit(EndCreditState& s);

// The scene trace's own count of the running scene, kept in a snapshot.
struct SceneCount {
  char name[16] = "";
  int drawn = 0;
  int skipped = 0;
};
SceneCount& CurrentSceneCount();

// The runner's trace of a scene: "scene NAME TICK" when it begins, "end NAME DRAWN SKIPPED
// TICK" when its loops are over (before Nappi). Each frame of a loop is counted as drawn or
// skipped by SceneFrame.
void SceneBegins(const char* name);
void SceneFrame(bool drawn);
void SceneEnds();
