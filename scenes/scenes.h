// The seven picture scenes, run by main in this order, and the trace of their frames.
#pragma once

void AlkuKuvat();    // opening pictures
void FaijanMatka();  // father's journey
void Eleet();        // gestures
void LehmaEfu();     // cow
void KoneEfu();      // machine
void PlasmaEfu();    // plasma
void EndCredit();    // end credits

// The runner's trace of a scene: "scene NAME TICK" when it begins, "end NAME DRAWN SKIPPED
// TICK" when its loops are over (before Nappi). Each frame of a loop is counted as drawn or
// skipped by SceneFrame.
void SceneBegins(const char* name);
void SceneFrame(bool drawn);
void SceneEnds();
