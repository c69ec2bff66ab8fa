// The trace of the scenes: their start, their drawn and skipped frames, their end.
#include "scenes/scenes.h"

#include "platform/trace.h"

namespace {
const char* current = "";
int drawn = 0;
int skipped = 0;
}  // namespace

void SceneBegins(const char* name) {
  current = name;
  drawn = skipped = 0;
  Trace("scene %s %d", name, TraceTick());
}

void SceneFrame(bool wasDrawn) { (wasDrawn ? drawn : skipped)++; }

void SceneEnds() { Trace("end %s %d %d %d", current, drawn, skipped, TraceTick()); }
