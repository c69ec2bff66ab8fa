// The web backend: the show in a browser page, its screen on a canvas, its keys from the
// page, its music through the page's audio worklet, and its tick counted from the audio
// frames the worklet has played.
#pragma once

#include "platform/sequence.h"

// Makes the page the platform of the show. Without sound (no audio worklet, or the page was not
// allowed one) the tick comes from the browser's clock.
void StartWebBackend();
// Plays `calls` there with the viewer's player, in the rounds the browser calls from now on
// (the caller leaves to the browser).
void PlayInPage(const SequenceCalls& calls);
