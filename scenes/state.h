// The scenes' part of a snapshot: the decoration's motion, the tunnel's tables, the line
// drawer's window and lights, the scene trace's count, and each scene's own state.
#pragma once

class StateArchive;
struct TunnelState;
struct AlkuKuvatState;
struct FaijanMatkaState;
struct EleetState;
struct LehmaEfuState;
struct KoneEfuState;
struct PlasmaEfuState;
struct EndCreditState;

// A resumable routine's place (platform/resume.h): read back only as one of its own.
void KeepPlace(StateArchive& a, int& at, int waits, const char* what);

// The state every scene shares.
void KeepScenes(StateArchive& a);

// Each scene's own state. Read back, the pictures and tables a scene holds are had again as
// its start made them (or released), so the scene goes on as it would have.
void Keep(StateArchive& a, TunnelState& s);
void Keep(StateArchive& a, AlkuKuvatState& s);
void Keep(StateArchive& a, FaijanMatkaState& s);
void Keep(StateArchive& a, EleetState& s);
void Keep(StateArchive& a, LehmaEfuState& s);
void Keep(StateArchive& a, KoneEfuState& s);
void Keep(StateArchive& a, PlasmaEfuState& s);
void Keep(StateArchive& a, EndCreditState& s);
