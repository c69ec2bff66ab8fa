// The trace of the scenes: their start, their drawn and skipped frames, their end.
#include "scenes/scenes.h"

#include <cstdio>

#include "platform/trace.h"

namespace {
SceneCount count;
}  // namespace

SceneCount& CurrentSceneCount() { return count; }

void SceneBegins(const char* name) {
  std::snprintf(count.name, sizeof count.name, "%s", name);
  count.drawn = count.skipped = 0;
  Trace("scene %s %d", name, TraceTick());
}

void SceneFrame(bool wasDrawn) { (wasDrawn ? count.drawn : count.skipped)++; }

void SceneEnds() { Trace("end %s %d %d %d", count.name, count.drawn, count.skipped, TraceTick()); }
