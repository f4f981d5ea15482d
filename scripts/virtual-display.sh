# Sourced by test.sh, scripts/soak.sh and bench/startup.sh for their window runs.
# start_virtual_display: with no display named and Xvfb at hand, starts one on a free number and exports
# DISPLAY; xvfb_pid is its process then (empty when none was started), for the caller's EXIT trap.
start_virtual_display() {
    xvfb_pid=""
    if [ -n "${DISPLAY:-}" ] || ! command -v Xvfb >/dev/null; then return 0; fi
    local n=97
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    # -noreset: an X server with no client left resets itself and turns away whoever connects meanwhile,
    # and between two window tests (or two windows of one test) it has none.
    Xvfb ":$n" -screen 0 1280x1440x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
}
