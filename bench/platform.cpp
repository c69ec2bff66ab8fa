// The benchmarks' platform, chosen before any benchmark runs: the virtual machine and the
// show's fatal stops for the picture layer's failures.
#include "driver/fatal.h"
#include "platform/machine.h"
#include "platform/virtual/virtual.h"

namespace {

[[maybe_unused]] const bool kChosen = (UseBackend(&DefaultVirtualBackend()), UseFatalStops(), true);

}  // namespace
