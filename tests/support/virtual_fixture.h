// A fresh virtual machine for a test: its own simulated clock, the show's counters at 0.
#pragma once
#include <gtest/gtest.h>

#include "driver/timer.h"
#include "platform/machine.h"
#include "platform/random.h"
#include "platform/virtual/virtual.h"

class VirtualMachineTest : public ::testing::Test {
protected:
  void SetUp() override {
    UseBackend(&vm);
    machine = Machine();
    Counter = 0;
    frameja = 0;
    timer = 0;
    ResetRandom();
  }
  void TearDown() override { UseBackend(&DefaultVirtualBackend()); }

  // Simulated time units of one tick of the show's 24 Hz.
  static constexpr std::int64_t kTick = kClockUnitsPerSecond / 24;

  VirtualBackend vm;
};
