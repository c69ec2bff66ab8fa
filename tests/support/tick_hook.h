// A test's hand at the ticks of a run: where it acts as the viewer of the player (a seek, a
// key) or looks at the machine at the tick it chooses.
#pragma once
#include <functional>
#include <utility>

#include "platform/virtual/virtual.h"

// Does `act` at every tick the machine reaches, after the tick's keys went in.
struct TickHook : VirtualBackend::Observer {
  explicit TickHook(std::function<void(int tick)> f) : act(std::move(f)) {}
  void Ticked(VirtualBackend&, int tick) override {
    if (act) act(tick);
  }
  std::function<void(int tick)> act;
};
