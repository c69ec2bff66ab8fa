#!/bin/bash
# The damaged-data sweep of damaged_data.sh for the extra reel: every data file damaged five
# ways, each case a whole run of humppa-run --reel, which must play on or stop with the show's
# own message, as the show does.
# Usage: damaged_reel.sh BUILD_DIR
set -u
build=${1:?usage: damaged_reel.sh BUILD_DIR}
# The sweep's own status, whatever the filter found: its skip (77) stays a skip, its failure a
# failure.
bash "$(dirname "$0")/damaged_data.sh" "$build" "$build/humppa-run" --reel | grep -E "FAIL|cases:|skipped"
exit "${PIPESTATUS[0]}"
