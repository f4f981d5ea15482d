#!/usr/bin/env bash
# Start-up, memory and idle figures of the game's window, each beside its floor measured in the same run:
# the least SDL + GL window program (bench/floor/FloorWindow.cpp, built here too).
#
#   bench/startup.sh [BUILD_DIR]        RUNS=5 runs of each start-up figure, IDLE_RUNS=3 idle stretches
#
# - start to first frame: the process is started, the frame trace (VELKORIS_FRAME_TRACE) stamps the wall
#   clock after each swap; the first stamp counts.
# - start to menu ready: the game's first frame in which it only waits for a tap (the trace's last
#   column: the menu stands, loading and fades done); for the floor, the first frame of the picture that
#   then stays unchanged for the rest of a 4 s run (pixel hashes in the trace).
# - peak memory: the largest resident set (GNU time) of the 4 s window run (the menu), and of a race: the
#   bot plays the first level (RACE_FRAMES=1600 frames: drawing, countdown, race, the panel) in the window
#   (frames of 1/60 s as fast as they draw: --screenshot) and headless.
# - race frame times: the bot plays the first level in real time in the window pinned to two cores
#   (taskset -c 0,1; TRACE_RUNS=3 runs), the frame trace stamps every frame; from the level's start
#   (drawing) to its end (the win), the frame period's median, 95th and 99th percentile and the frames a
#   second; the floor program runs the same way (600 frames at its 60 fps pace). TRACE_SCALE=S pins the
#   render scale. Beside them the work: CPU time of all threads per frame drawn over the whole run (the
#   rasteriser's threads included), which other load on the machine moves far less than the periods.
# - idle menu: CPU time of the process over IDLE_SECONDS=10 s once the menu stands (3 s after start),
#   in % of one core, the frames run per second and the pictures drawn per second (a waiting menu is drawn
#   within half a core); also pinned to two cores (taskset).
# Needs a display: under none, a virtual one (Xvfb) is started on a free number, as test.sh does.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/test}"
runs="${RUNS:-5}"
idleRuns="${IDLE_RUNS:-3}"
idleSeconds="${IDLE_SECONDS:-10}"
raceFrames="${RACE_FRAMES:-1600}"
game="$build/velkoris"
floor="$build/velkoris_floor"

[ "${NO_BUILD:-0}" = 1 ] || cmake --build "$build" -j5 --target velkoris velkoris_floor >/dev/null
traceRuns="${TRACE_RUNS:-3}"

. "$root/scripts/virtual-display.sh"
start_virtual_display

work="$(mktemp -d)"
trap 'rm -rf "$work"; [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
data="$work/data" # a fresh save file each run: the first start, as a new player sees it
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

# median and range of the numbers on stdin: "median min max"
stats() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) { print "- - -"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.4g %.4g %.4g\n", m, v[1], v[NR] }'; }

now_ns() { date +%s%N; }

# Runs a window program with a frame trace; writes "first_ms ready_ms peak_kb" for it.
# $1 trace file, then the command.
startup_run() {
    local trace="$1"
    shift
    rm -rf "$data"
    local t0
    t0=$(now_ns)
    VELKORIS_FRAME_TRACE="$trace" VELKORIS_FRAME_TRACE_HASH=1 /usr/bin/time -f "%M" -o "$trace.mem" "$@" \
        >/dev/null 2>&1 || true
    awk -v t0="$t0" -v mem="$(tail -n 1 "$trace.mem")" '
        { t[NR] = $1; h[NR] = $4; if ($5 == 1 && !waited) waited = NR }
        END {
            if (NR == 0) { print "- - " mem; exit }
            if (waited) {
                # the game: its first frame that only waits for a tap (the menu stands, fades done)
                r = (t[waited] - t0) / 1e6
            } else {
                # the floor: the picture that then stays unchanged, for at least one second
                ready = NR; while (ready > 1 && h[ready - 1] == h[NR]) ready--;
                r = (t[NR] - t[ready]) >= 1e9 ? (t[ready] - t0) / 1e6 : "-";
            }
            printf "%.1f %s %s\n", (t[1] - t0) / 1e6, r, mem }' "$trace"
}

# CPU of a running window program over the idle stretch: "cpu_percent fps". $1 trace file, then command.
idle_run() {
    local trace="$1"
    shift
    rm -rf "$data"
    VELKORIS_FRAME_TRACE="$trace" "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 3
    local hz before after f0 f1 d0 d1
    hz=$(getconf CLK_TCK)
    before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    f0=$(wc -l <"$trace")
    d0=$(awk '$3 == 1' "$trace" | wc -l) # frames drawn, of the frames run
    sleep "$idleSeconds"
    after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    f1=$(wc -l <"$trace")
    d1=$(awk '$3 == 1' "$trace" | wc -l)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v b="$before" -v a="$after" -v hz="$hz" -v s="$idleSeconds" -v f0="$f0" -v f1="$f1" -v d0="$d0" \
        -v d1="$d1" 'BEGIN { printf "%.1f %.1f %.1f\n", (a - b) / hz / s * 100, (f1 - f0) / s, (d1 - d0) / s }'
}

: >"$work/game.txt"
# "p50 p95 p99 per_second" of the frame periods (ms) on stdin
percentiles() {
    sort -g | awk 'function at(p,  i) { i = int(NR * p) + 1; if (i > NR) i = NR; return v[i] }
        { v[NR] = $1; s += $1 }
        END { if (NR == 0) { print "- - - -"; exit }; printf "%.2f %.2f %.2f %.1f\n", at(0.5), at(0.95), at(0.99), NR / (s / 1000) }'
}
# Frame periods of a whole real-time race on two cores: "p50_ms p95_ms p99_ms fps". $1 work name.
race_trace() {
    local name="$1"
    rm -rf "$data"
    local scale=()
    [ -n "${TRACE_SCALE:-}" ] && scale=(--render-scale "$TRACE_SCALE")
    VELKORIS_FRAME_TRACE="$work/$name.trace" /usr/bin/time -f "%U %S" -o "$work/$name.cpu" taskset -c 0,1 \
        "$game" --autoplay --frames 2400 --data-dir "$data" "${scale[@]}" --log-events "$work/$name.events" \
        >/dev/null 2>&1 || true
    local from to
    from=$(awk -F'"frame":' '/"event":"level_start"/ { split($2, a, ","); print a[1]; exit }' "$work/$name.events")
    to=$(awk -F'"frame":' '/"event":"level_end"/ { split($2, a, ","); print a[1]; exit }' "$work/$name.events")
    [ -n "$from" ] && [ -n "$to" ] || { echo "- - - -"; return; }
    # and the work: CPU time of all the process's threads per frame drawn, over the whole run
    echo "$(awk -v from="$from" -v to="$to" '$2 > from && $2 <= to && last { print ($1 - last) / 1e6 } { last = $1 }' \
        "$work/$name.trace" | percentiles) $(cpu_per_frame "$work/$name.cpu" "$work/$name.trace")"
}
cpu_per_frame() { # $1 GNU time's "user sys", $2 the frame trace: ms of CPU per frame drawn
    awk -v cpu="$(tail -n 1 "$1")" '$3 == 1 { n++ } END { split(cpu, c, " "); printf "%.2f\n", n ? (c[1] + c[2]) * 1000 / n : 0 }' "$2"
}
floor_trace() { # the floor on two cores, 600 frames: "p50 p95 p99 fps cpu_ms_per_frame"
    VELKORIS_FRAME_TRACE="$work/floor.trace" /usr/bin/time -f "%U %S" -o "$work/floor.cpu" taskset -c 0,1 \
        "$floor" --frames 600 >/dev/null 2>&1 || true
    echo "$(awk 'NR > 30 && last { print ($1 - last) / 1e6 } { last = $1 }' "$work/floor.trace" | percentiles) $(
        awk '{ $3 = 1; print }' "$work/floor.trace" >"$work/floor.drawn"; cpu_per_frame "$work/floor.cpu" "$work/floor.drawn")"
}
: >"$work/trace.txt"
: >"$work/trace-floor.txt"
if [ "${ONLY:-}" = trace ]; then runs=0; idleRuns=0; fi
for i in $(seq "$traceRuns"); do
    race_trace "t$i" >>"$work/trace.txt"
    floor_trace >>"$work/trace-floor.txt"
done
: >"$work/floor.txt"
: >"$work/headless.txt"
: >"$work/race.txt"
peak_kb() { # $1 file for GNU time's figure, then the command; prints the peak in kB
    local out="$1"
    shift
    rm -rf "$data"
    /usr/bin/time -f "%M" -o "$out" "$@" >/dev/null 2>&1 || true
    tail -n 1 "$out"
}
for i in $(seq "$runs"); do
    startup_run "$work/g$i" "$game" --frames 240 --data-dir "$data" >>"$work/game.txt"
    startup_run "$work/f$i" "$floor" --frames 240 >>"$work/floor.txt"
done
# The races after the start-ups: a race's 30 s of drawing would otherwise warm or load the machine
# between one start-up and the next.
for i in $(seq "$runs"); do
    peak_kb "$work/r$i.mem" "$game" --autoplay --frames "$raceFrames" --data-dir "$data" \
        --screenshot "$work/race.png" >>"$work/race.txt"
    peak_kb "$work/h$i.mem" "$game" --headless --autoplay --frames "$raceFrames" --data-dir "$data" \
        >>"$work/headless.txt"
done
: >"$work/idle-game.txt"
: >"$work/idle-floor.txt"
: >"$work/idle-game2.txt"
: >"$work/idle-floor2.txt"
for i in $(seq "$idleRuns"); do
    idle_run "$work/ig$i" "$game" --data-dir "$data" >>"$work/idle-game.txt"
    idle_run "$work/if$i" "$floor" --fps 60 >>"$work/idle-floor.txt"
    idle_run "$work/ig2$i" taskset -c 0,1 "$game" --data-dir "$data" >>"$work/idle-game2.txt"
    idle_run "$work/if2$i" taskset -c 0,1 "$floor" --fps 60 >>"$work/idle-floor2.txt"
done

col() { awk -v c="$2" '$c != "-" { print $c }' "$1" | stats; }
row() { # name unit game-stats floor-stats goal
    read -r gm glo ghi <<<"$3"
    read -r fm flo fhi <<<"$4"
    printf "%-34s %9s %-17s %9s %-17s %s\n" "$1" "$gm $2" "($glo..$ghi)" "$fm" "($flo..$fhi)" "$5"
}
kb2mb() { awk '{ printf "%.1f\n", $1 / 1024 }'; }

echo "VELKORIS start-up and idle figures: $runs start-up runs, $idleRuns idle stretches of $idleSeconds s"
printf "%-34s %9s %-17s %9s %-17s %s\n" "figure" "median" "(range)" "floor" "(range)" "goal"
row "start to first frame" ms "$(col "$work/game.txt" 1)" "$(col "$work/floor.txt" 1)" "<= 300 ms"
row "start to menu ready" ms "$(col "$work/game.txt" 2)" "$(col "$work/floor.txt" 2)" "<= 1150 ms"
row "peak memory, window, menu" MB "$(col "$work/game.txt" 3 | tr ' ' '\n' | kb2mb | tr '\n' ' ')" \
    "$(col "$work/floor.txt" 3 | tr ' ' '\n' | kb2mb | tr '\n' ' ')" ""
row "peak memory, window, race" MB "$(stats <"$work/race.txt" | tr ' ' '\n' | kb2mb | tr '\n' ' ')" \
    "$(col "$work/floor.txt" 3 | tr ' ' '\n' | kb2mb | tr '\n' ' ')" "<= 125 MB"
row "peak memory, headless, race" MB "$(stats <"$work/headless.txt" | tr ' ' '\n' | kb2mb | tr '\n' ' ')" \
    "- - -" "<= 60 MB"
row "idle menu CPU, 60 fps cap" "%" "$(col "$work/idle-game.txt" 1)" "$(col "$work/idle-floor.txt" 1)" \
    "<= 60 % of one core"
row "idle menu frames per second" fps "$(col "$work/idle-game.txt" 2)" "$(col "$work/idle-floor.txt" 2)" "60"
row "idle menu pictures drawn per second" fps "$(col "$work/idle-game.txt" 3)" "$(col "$work/idle-floor.txt" 3)" ""
row "idle menu CPU, 2 cores" "%" "$(col "$work/idle-game2.txt" 1)" "$(col "$work/idle-floor2.txt" 1)" ""
row "idle menu frames per second, 2 cores" fps "$(col "$work/idle-game2.txt" 2)" \
    "$(col "$work/idle-floor2.txt" 2)" "60"
row "race frame p50, 2 cores" ms "$(col "$work/trace.txt" 1)" "$(col "$work/trace-floor.txt" 1)" ""
row "race frame p95, 2 cores" ms "$(col "$work/trace.txt" 2)" "$(col "$work/trace-floor.txt" 2)" "<= 18 ms"
row "race frame p99, 2 cores" ms "$(col "$work/trace.txt" 3)" "$(col "$work/trace-floor.txt" 3)" "<= 25 ms"
row "race frames per second, 2 cores" fps "$(col "$work/trace.txt" 4)" "$(col "$work/trace-floor.txt" 4)" ""
row "race CPU per frame drawn, 2 cores" ms "$(col "$work/trace.txt" 5)" "$(col "$work/trace-floor.txt" 5)" \
    "all threads, whole run"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f x\n", a / b; else print "-" }'; }
echo "peak memory of a race / the floor's: $(ratio "$(stats <"$work/race.txt" | cut -d' ' -f1)" \
    "$(col "$work/floor.txt" 3 | cut -d' ' -f1)") (goal 1.3 x)"
