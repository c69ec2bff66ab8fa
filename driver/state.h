// The driver's part of a snapshot: the tick and frame counters, the tables, the frame buffer,
// the palette, the shared pictures and the music's module.
#pragma once

class Bitmap;
class StateArchive;

// Names the driver's state to `a` (platform/state.h). Read back, the shared pictures are had
// again as they were loaded (released, kept, or loaded anew from the seed they were grained
// with) and the module loaded or freed; the frame buffer is allocated or freed.
// `loaded`: whether the sequence's place is one where the frame buffer and the shared pictures
// are held; a state that says otherwise (taken after Esc freed them mid-scene, or damaged) is
// refused, for stepped on it would draw into pictures it does not have.
void KeepDriver(StateArchive& a, bool loaded);

// A copy of a picture, pixels and size (a picture the show holds is had again from one kept).
Bitmap* CopyOfPicture(const Bitmap* b);
