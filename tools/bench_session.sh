#!/usr/bin/env bash
# Session benchmark: the real game in a real window under a virtual X server (the renderer SDL
# picks there; the dummy audio driver), driven screen by screen with the pointer and keys, and
# measured from outside: frame steps per second (from the frame statistics the game writes to
# stderr when VARKEL_FRAME_STATS is set), CPU of the game and of the X server (from /proc),
# and resident memory of the game after it has visited every screen, beside that of
# bare-window, a program of the project that only opens a window of the same size with the
# same renderer and presents frames. Prints one "key value" line per figure:
#
#   load_average_at_start          the machine's load when the benchmark began
#   bare_window_rss_mb             resident memory of bare-window after 5 s
#   fps.SCREEN                     frame steps per second, presented or not
#   presented_fps.SCREEN           of those, frames drawn and presented
#   idle_fps.SCREEN                frame steps per second on an untouched screen
#   idle_cpu_percent.SCREEN        CPU of the game on an untouched screen (100 = one core)
#   game_cpu_percent               CPU of the game on a level with its clock running
#   xserver_cpu_percent.SCREEN     CPU of the X server during the same measurement
#   cpu_ms_per_frame.SCREEN        CPU of the game per frame step (less swayed by other load)
#   rss_mb                         resident memory of the game after every screen
#   rss_ratio                      rss_mb / bare_window_rss_mb
#   renderer, bare_window_renderer the renderers the two programs use
#   load_average_at_end            the machine's load (other programs skew CPU figures)
#
# SCREEN is main_menu, continue, user_maps, editor (untouched) or level (a user map played,
# its clock running). The untouched screens are measured after a second of rest, each for
# VARKEL_BENCH_SECONDS (default 10) seconds.
#
#   bash tools/bench_session.sh BUILD_DIR [SOURCE_DIR]
# With VARKEL_BENCH_KEEP=1 the work directory (the game's stderr, screenshots) is kept.
set -u

build="$(cd "${1:?usage: bench_session.sh BUILD_DIR [SOURCE_DIR]}" && pwd)"
source="$(cd "${2:-$(dirname "$0")/..}" && pwd)"
seconds="${VARKEL_BENCH_SECONDS:-10}"
# The machinery of the tests that play the game under Xvfb: work directory, probe, Xvfb, the
# game's start, clicks and screens recognised by what they draw, level files.
e2e_name=varkel-bench-session
source "$source/tests/scripts/e2e_lib.sh"
keep_work="${VARKEL_BENCH_KEEP:-0}"
# Progress goes to stderr: stdout holds only the figures.
note() { echo "bench_session [$((SECONDS - started_at)) s] $*" >&2; }
game_dir="$work/game"
bare_pid=""

[ -x "$build/varkel" ] || fail "no game binary at $build/varkel"
[ -x "$build/bare-window" ] || fail "no bare-window at $build/bare-window"
mkdir -p "$game_dir"
cp -R "$source/Maps" "$game_dir/Maps" && cp -R "$source/UserMaps" "$game_dir/UserMaps" ||
    fail "no Maps or UserMaps in $source"
if [ -d "$build/Assets/imgs" ]; then ln -s "$build/Assets" "$game_dir/Assets"
elif [ -d "$source/Assets/imgs" ]; then ln -s "$source/Assets" "$game_dir/Assets"
else fail "no Assets in $build or $source"; fi

# One move the player can make from the start (onto floor or a target): u, r, d or l.
first_move() { # FILE
    tr -d '\r' <"$1" | sed -n '/^mapstart$/,/^mapend$/p' | sed '1d;$d' | awk '
        { row[NR - 1] = $0; if ((x = index($0, "P")) > 0) { px = x - 1; py = NR - 1 } }
        function open(x, y) { c = substr(row[y], x + 1, 1); return c == " " || c == "." || c == "T" }
        END {
            if (py > 0 && open(px, py - 1)) print "u"
            else if (open(px + 1, py)) print "r"
            else if (open(px, py + 1)) print "d"
            else if (px > 0 && open(px - 1, py)) print "l"
        }'
}
mapfile -t campaign < <(library_order "$game_dir/Maps")
mapfile -t user_maps < <(library_order "$game_dir/UserMaps")
[ ${#campaign[@]} -ge 1 ] || fail "Maps holds no level"
[ ${#user_maps[@]} -ge 2 ] || fail "UserMaps holds no level besides the template"
level0="$game_dir/Maps/${campaign[0]}"
user_level="$game_dir/UserMaps/${user_maps[1]}"
move0="$(first_move "$level0")"
user_move="$(first_move "$user_level")"
[ -n "$move0" ] && [ -n "$user_move" ] || fail "no free square beside the player's start"

start_xvfb

# --- measuring ----------------------------------------------------------------------------------

clock_ticks="$(getconf CLK_TCK)"
cpu_ticks() { # PID: user plus system time in clock ticks
    sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}
rss_mb() { # PID
    awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}
now() { date +%s.%N; }
# The last frame statistics line: "frames presented seconds".
frame_line() {
    grep '^varkel-frames: frames=' "$game_err" | tail -n 1 |
        sed 's/.*frames=\([0-9]*\) presented=\([0-9]*\) seconds=\([0-9.]*\).*/\1 \2 \3/'
}
# Measures SCREEN for the set time; prints its figures, the game's CPU under KEY.
measure() { # SCREEN CPU_KEY
    local f0 f1 g0 g1 x0 x1 t0 t1
    sleep 1
    f0="$(frame_line)"; g0="$(cpu_ticks "$game_pid")"; x0="$(cpu_ticks "$xvfb_pid")"; t0="$(now)"
    sleep "$seconds"
    f1="$(frame_line)"; g1="$(cpu_ticks "$game_pid")"; x1="$(cpu_ticks "$xvfb_pid")"; t1="$(now)"
    [ -n "$f0" ] && [ -n "$f1" ] || fail "the game writes no frame statistics"
    awk -v screen="$1" -v key="$2" -v f0="$f0" -v f1="$f1" -v g="$((g1 - g0))" -v x="$((x1 - x0))" \
        -v t0="$t0" -v t1="$t1" -v hz="$clock_ticks" 'BEGIN {
            split(f0, a, " "); split(f1, b, " ")
            span = b[3] - a[3]; wall = t1 - t0
            fps = (b[1] - a[1]) / span; shown = (b[2] - a[2]) / span
            if (key == "idle_cpu_percent") printf "idle_fps.%s %.2f\n", screen, fps
            printf "fps.%s %.2f\npresented_fps.%s %.2f\n", screen, fps, screen, shown
            printf "%s%s %.1f\n", key, key == "game_cpu_percent" ? "" : "." screen, 100 * g / hz / wall
            printf "xserver_cpu_percent.%s %.1f\n", screen, 100 * x / hz / wall
            # CPU per frame step: less swayed than the percentages by a loaded machine that
            # delays frames.
            if (fps > 0) printf "cpu_ms_per_frame.%s %.2f\n", screen, 1000 * g / hz / (fps * wall)
        }'
}

# --- a bare window ------------------------------------------------------------------------------

"$build/bare-window" --seconds 30 >/dev/null 2>"$work/bare-stderr.txt" &
bare_pid=$!
sleep 5
kill -0 "$bare_pid" 2>/dev/null || fail "bare-window ended: $(cat "$work/bare-stderr.txt")"
bare_rss="$(rss_mb "$bare_pid")"
end_process "$bare_pid"
bare_pid=""
echo "load_average_at_start $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo "bare_window_rss_mb $bare_rss"

# --- the game -----------------------------------------------------------------------------------

start_game "$game_dir" env VARKEL_FRAME_STATS=1 "$build/varkel"

rest() { timeout 10 xdotool mousemove --window "$window" 4 4 >/dev/null 2>&1; }

wait_for 30 "the main menu" $(main_menu)
rest
measure main_menu idle_cpu_percent

# A campaign begun and left, so that the continue screen lists a save.
click_until 640 480 "the title card" "0,0,1280,150<=0" "240,150,800,230>=200"
wait_for 30 "the level after its title card" $(game_buttons)
play_moves "$level0" "$move0" || fail "the move $move0 moved nothing"
click_until 48 96 "the main menu after the level" $(main_menu)

click_until 640 528 "the continue screen" $(back_corner)
rest
measure continue idle_cpu_percent
click_until 48 48 "the main menu after the continue screen" $(main_menu)

click_until 640 432 "the training screen" $(back_corner)
click_until 48 48 "the main menu after the training screen" $(main_menu)

click_until 640 576 "the user maps browser" $(browser)
rest
measure user_maps idle_cpu_percent

# The second card of the first page: its actions show while the pointer rests on it.
timeout 10 xdotool mousemove --window "$window" 640 504 sleep 0.5
click_until 592 456 "the editor" $(editor)
rest
measure editor idle_cpu_percent
click_until 48 48 "the user maps browser after the editor" $(browser)

timeout 10 xdotool mousemove --window "$window" 640 504 sleep 0.5
click_until 592 552 "the user map in play" $(game_buttons)
play_moves "$user_level" "$user_move" || fail "the move $user_move moved nothing"
rest
measure level game_cpu_percent

game_rss="$(rss_mb "$game_pid")"
echo "rss_mb $game_rss"
echo "renderer $(sed -n 's/^varkel-frames: renderer=//p' "$game_err" | head -n 1)"
echo "bare_window_renderer $(sed -n 's/^bare-window: renderer //p' "$work/bare-stderr.txt" | head -n 1)"
echo "load_average_at_end $(cut -d ' ' -f 1-3 /proc/loadavg)"
awk -v g="$game_rss" -v b="$bare_rss" 'BEGIN { printf "rss_ratio %.2f\n", g / b }'
