// The web backend: the show in a browser page, its screen on a canvas, its keys from the
// page, its music through the page's audio worklet, and its tick counted from the audio
// frames the worklet has played.
#pragma once

// Makes the page the platform of the show. Without sound (no audio worklet, or the page was
// not allowed one) the tick comes from the browser's clock.
void StartWebBackend();
