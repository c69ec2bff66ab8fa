// A sequence the programs play (the show, the reel): the calls that step it, reset it and name
// its state, handed to the platform's players (the timeline, the core) by the program.
#pragma once

class Music;
class StateArchive;

struct SequenceCalls {
  const char* name;                 // "show" or "reel": a snapshot names what it holds
  bool (*step)();                   // to the next wait; true once it has ended normally
  void (*reset)();                  // the state of a program just started
  void (*keep)(StateArchive& a);    // the sequence's state, with the driver's and the scenes'
  void (*tick)();                   // what the sound kit's tick calls (the driver's counter)
  Music* (*music)();          // the module's player while it plays, else null
};
