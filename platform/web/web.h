// The web backend: the show in a browser page, its screen on a canvas, its keys from the
// page, its music through the page's audio worklet, and its tick counted from the audio
// frames the worklet has played.
#pragma once

#include "platform/playback.h"

// Makes the page the platform of the show and returns it for the player (PlayShow). Without
// sound (no audio worklet, or the page was not allowed one) the tick comes from the browser's
// clock.
LiveBackend& StartWebBackend();
