#!/usr/bin/env bash
# The furrow executable as people and scripts run it: exit codes, help, saved state.
set -u
furrow="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # check <description> <expected exit code> <command...>
    local what="$1" want="$2"
    shift 2
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    if [ "$got" -ne "$want" ]; then
        echo "FAIL: $what: exit $got, wanted $want"
        cat "$work/out" "$work/err"
        fail=1
    fi
}

check "a headless run of 120 frames" 0 "$furrow" --headless --frames 120 --data-dir "$work/data"
[ -f "$work/data/prefs.sqlite3" ] || { echo "FAIL: the data folder was not created"; fail=1; }

check "a headless run with stats" 0 "$furrow" --headless --frames 5 --stats --data-dir "$work/data"
grep -q "^start-up: saved state .* ms, .*scene build .* ms, first frame .* ms$" "$work/out" &&
    grep -q "^frames: 5, p50 .* ms, p99 .* ms, max .* ms (frame [1-5])$" "$work/out" ||
    { echo "FAIL: --stats does not print the start-up phases and the frame times"; cat "$work/out"; fail=1; }
check "a headless run without stats" 0 "$furrow" --headless --frames 5 --data-dir "$work/data"
[ ! -s "$work/out" ] || { echo "FAIL: without --stats nothing is printed"; cat "$work/out"; fail=1; }

check "help" 0 "$furrow" --help
grep -q -- "--frames N" "$work/out" || { echo "FAIL: help does not list --frames"; fail=1; }
grep -q -- "--scene NAME .*(default: the splash" "$work/out" ||
    { echo "FAIL: help does not say a plain start opens the splash"; cat "$work/out"; fail=1; }

check "the version" 0 "$furrow" --version
grep -qx "furrow [0-9]*\.[0-9]*\.[0-9]*" "$work/out" ||
    { echo "FAIL: --version does not print 'furrow X.Y.Z'"; cat "$work/out"; fail=1; }
check "options written --name=value" 0 "$furrow" --headless --frames=3 --data-dir="$work/eq"
[ -f "$work/eq/prefs.sqlite3" ] || { echo "FAIL: --data-dir=DIR was not taken"; fail=1; }
# The developer log goes to the data folder; the terminal shows only what went wrong.
[ -s "$work/eq/furrow.log" ] || { echo "FAIL: no developer log in the data folder"; fail=1; }
if grep -v -e '^warning: ' -e '^error: ' "$work/err" | grep -q .; then
    echo "FAIL: a plain run prints diagnostics that belong in the log file"; cat "$work/err"; fail=1
fi
check "a verbose run" 0 "$furrow" --headless --frames=3 --verbose --data-dir="$work/eq"
grep -q -v -e '^warning: ' -e '^error: ' "$work/err" ||
    { echo "FAIL: --verbose shows no more than warnings"; cat "$work/err"; fail=1; }

# A level played: the terminal stays quiet about adverts that did not fill, and the log's
# debug lines (one per tile worked) are written to the log file with --verbose only.
check "a level played" 0 "$furrow" --headless --autoplay --level 0 --data-dir "$work/play"
[ ! -s "$work/err" ] || { echo "FAIL: a level played prints to the terminal"; cat "$work/err"; fail=1; }
if grep -q -e '^debug: ' "$work/play/furrow.log"; then
    echo "FAIL: debug lines in the log at the default level"; fail=1
fi
check "a level played, verbose" 0 "$furrow" --headless --autoplay --level 0 --verbose \
    --data-dir "$work/play-verbose"
if grep -q -e 'Enabled Particle' -e 'trigger[0-9]' "$work/err"; then
    echo "FAIL: --verbose shows debug lines on the terminal"; fail=1
fi
grep -q '^debug: trigger[0-9]' "$work/play-verbose/furrow.log" ||
    { echo "FAIL: --verbose does not write the debug lines to the log file"; fail=1; }

check "an unknown option" 2 "$furrow" --bogus
[ "$(wc -l <"$work/err")" -eq 1 ] || { echo "FAIL: unknown option should print one line"; fail=1; }
grep -q "unknown option '--bogus'" "$work/err" || { echo "FAIL: the error names the option"; fail=1; }

check "an unknown scene" 2 "$furrow" --headless --frames 1 --scene Nowhere --data-dir "$work/data"
[ "$(grep -c Nowhere "$work/err")" -eq 1 ] ||
    { echo "FAIL: an unknown scene should be told once"; cat "$work/err"; fail=1; }

check "dump of an empty store" 0 "$furrow" --dump-prefs --data-dir "$work/fresh"
[ "$(wc -l <"$work/out")" -eq 1 ] && grep -q "is empty" "$work/out" ||
    { echo "FAIL: an empty store should dump one line saying so"; cat "$work/out"; fail=1; }

# A dump only reads: a missing data folder stays missing.
check "dump of a missing data folder" 0 "$furrow" --dump-prefs --data-dir "$work/absent/furrow"
grep -q "is empty" "$work/out" || { echo "FAIL: a missing folder should dump as empty"; fail=1; }
[ ! -e "$work/absent" ] || { echo "FAIL: --dump-prefs created the data folder"; fail=1; }

# A data folder that cannot be used is an error for a script, not an empty store.
printf 'not a folder' >"$work/plain-file"
for where in /proc "$work/plain-file" "$work/plain-file/below"; do
    check "dump in the unusable data folder $where" 1 "$furrow" --dump-prefs --data-dir "$where"
    grep -q "^furrow: cannot read the saved state" "$work/err" ||
        { echo "FAIL: no message for the unusable data folder $where"; cat "$work/err"; fail=1; }
    [ ! -s "$work/out" ] || { echo "FAIL: $where dumped something"; fail=1; }
done

# A damaged save is moved aside; the dump says it could not read it.
mkdir -p "$work/damaged"
head -c 8192 /dev/urandom >"$work/damaged/prefs.sqlite3"
check "dump of a damaged store" 1 "$furrow" --dump-prefs --data-dir "$work/damaged"
grep -q "could not be read; it was moved to" "$work/err" ||
    { echo "FAIL: the dump does not say the damaged save was moved"; cat "$work/err"; fail=1; }

if [ -c /dev/full ]; then
    check "a log file on a full device" 2 "$furrow" --headless --frames 1 --data-dir "$work/data" \
        --log-file /dev/full
    grep -q "cannot write the log file '/dev/full'" "$work/err" ||
        { echo "FAIL: a log file that cannot be written is not reported"; cat "$work/err"; fail=1; }
else
    echo "SKIP: a log file on a full device: /dev/full is not a device here"
fi

check "a log file" 0 "$furrow" --headless --frames 2 --data-dir "$work/data" --log-file "$work/dev.log"
[ -f "$work/dev.log" ] || { echo "FAIL: no log file"; fail=1; }

# Without --data-dir the log goes where logs belong, and the last three runs are kept.
xdg=(env HOME="$work/home" XDG_DATA_HOME="$work/xdg-data" XDG_STATE_HOME="$work/xdg-state")
for run in 1 2 3 4; do
    check "run $run with the XDG folders" 0 "${xdg[@]}" "$furrow" --headless --frames 2
done
state="$work/xdg-state/furrow"
[ -s "$state/furrow.log" ] && [ -s "$state/furrow.log.1" ] && [ -s "$state/furrow.log.2" ] &&
    [ ! -e "$state/furrow.log.3" ] && [ ! -e "$work/xdg-data/furrow/furrow.log" ] ||
    { echo "FAIL: the logs of the last three runs are not in XDG_STATE_HOME"; ls -R "$work/xdg-state" "$work/xdg-data"; fail=1; }
check "a run with the default state folder" 0 env -u XDG_STATE_HOME HOME="$work/home"     XDG_DATA_HOME="$work/xdg-data" "$furrow" --headless --frames 2
[ -s "$work/home/.local/state/furrow/furrow.log" ] ||
    { echo "FAIL: without XDG_STATE_HOME the log is not in ~/.local/state/furrow"; fail=1; }

# A log folder that cannot be made: said once, with why, and the terminal keeps to warnings
# and errors (not the whole developer log of a level played through).
check "an autoplay whose log cannot be written" 0 env HOME="$work/home"     XDG_DATA_HOME="$work/xdg-data" XDG_STATE_HOME="$work/plain-file" "$furrow" --headless     --autoplay --level 0
[ "$(grep -c "^furrow: cannot write the log file '$work/plain-file/furrow/furrow.log' (.*)" "$work/err")" -eq 1 ] ||
    { echo "FAIL: the unwritable log is not reported once with its reason"; cat "$work/err"; fail=1; }
if grep -v -e '^warning: ' -e '^error: ' -e '^furrow: cannot write the log file' "$work/err" | grep -q .; then
    echo "FAIL: without a log file the terminal shows more than warnings and errors"
    head -20 "$work/err"; fail=1
fi

# The window backend without a display: the offscreen driver renders the farm into a file.
check "an offscreen run with a screenshot" 0 env SDL_VIDEODRIVER=offscreen "$furrow" --frames 30 \
    --data-dir "$work/data" --screenshot "$work/farm.png"
head -c 8 "$work/farm.png" 2>/dev/null | od -An -c | grep -q "P   N   G" ||
    { echo "FAIL: the screenshot is not a PNG file"; fail=1; }

# The whole game from a fresh start: ten levels in order, and the saved state their rules
# leave (coins of every level, and every level unlocked).
check "autoplay of every level" 0 "$furrow" --headless --autoplay --data-dir "$work/autoplay"
[ "$(grep -c '^level [0-9]: completed in' "$work/out")" -eq 10 ] ||
    { echo "FAIL: autoplay did not complete ten levels"; cat "$work/out"; fail=1; }
check "dump after the autoplay" 0 "$furrow" --dump-prefs --data-dir "$work/autoplay"
for line in "money int 12200" "unlockedlevel int 11" "c1 int 1"; do
    grep -qx "$line" "$work/out" || { echo "FAIL: after the autoplay no '$line'"; cat "$work/out"; fail=1; }
done

# The same ten levels recorded, then played back headless: every frame repeats, and the
# playing leaves the saved state of the folder it is given alone.
check "autoplay of every level, recorded" 0 "$furrow" --headless --autoplay --data-dir "$work/rec" \
    --record "$work/all.replay"
[ "$(grep -c '^level [0-9]: completed in' "$work/out")" -eq 10 ] ||
    { echo "FAIL: the recorded autoplay did not complete ten levels"; cat "$work/out"; fail=1; }
cp "$work/rec/prefs.sqlite3" "$work/rec-saved"
check "the recorded autoplay played back" 0 "$furrow" --headless --replay "$work/all.replay" \
    --data-dir "$work/rec"
frames="$(grep -o 'replay: [0-9]* of [0-9]* frames' "$work/out")"
set -- $frames
[ -n "$frames" ] && [ "$2" = "$4" ] && [ "$2" -gt 40000 ] ||
    { echo "FAIL: the replay did not play every frame of the ten levels"; cat "$work/out"; fail=1; }
cmp -s "$work/rec/prefs.sqlite3" "$work/rec-saved" ||
    { echo "FAIL: playing a replay changed the saved state"; fail=1; }
head -c 5000 "$work/all.replay" >"$work/cut.replay"
sed 's/"version":1\([,}]\)/"version":7\1/' "$work/all.replay" >"$work/v7.replay"
for bad in "cut:cut short" "v7:format version 7" "missing:missing.replay"; do
    check "a bad replay ($bad)" 1 "$furrow" --headless --replay "$work/${bad%%:*}.replay"
    grep -q "^furrow: cannot play the replay .*${bad#*:}" "$work/err" ||
        { echo "FAIL: the bad replay's reason is not given ($bad)"; cat "$work/err"; fail=1; }
done
check "--replay with --autoplay" 2 "$furrow" --headless --replay "$work/all.replay" --autoplay
# The demo adverts change the run (a level ends a few frames sooner): a replay brings its own.
check "a level with demo adverts, recorded" 0 "$furrow" --headless --autoplay --level 5 --ads demo \
    --data-dir "$work/demo-ads" --record "$work/demo-ads.replay"
check "a level with demo adverts, played back" 0 "$furrow" --headless --replay "$work/demo-ads.replay"

# A slow machine plays the same game: at a third of a second a frame and slower, a field
# level and the two longest levels still end with the coins they pay at 60 frames a second.
for dt in 0.34 0.5 1.0; do
    for expect in "0 900" "5 1600" "9 2100"; do
        set -- $expect
        check "autoplay of level $1 at $dt s a frame" 0 "$furrow" --headless --autoplay --level "$1" \
            --dt "$dt" --data-dir "$work/slow-$dt-$1"
        grep -q "^level $1: completed in .* $2 coins$" "$work/out" ||
            { echo "FAIL: level $1 at $dt s a frame"; cat "$work/out"; fail=1; }
    done
done

# A level whose file cannot be played is refused with its reason, the others still play.
mkdir -p "$work/assets/levels"
cp "$(dirname "$furrow")/../assets/levels/"*.json "$work/assets/levels/"
printf '{"level": 2, "timeLimit": "soon"}' >"$work/assets/levels/level02.json"
check "a broken level file" 1 env FURROW_ASSET_DIR="$work/assets" "$furrow" --headless --level 2 \
    --frames 10 --data-dir "$work/data"
grep -q "level 2 cannot be played: level02.json: timeLimit: must be a number, not a text" "$work/err" ||
    { echo "FAIL: the broken level's reason is not given"; cat "$work/err"; fail=1; }
check "another level beside the broken one" 0 env FURROW_ASSET_DIR="$work/assets" "$furrow" \
    --headless --level 3 --frames 10 --data-dir "$work/data"

# Watched, a broken level is shown with its reason and the run goes on; a save that fixes it
# plays the level, one that breaks it shows the error again, and the game never stops.
check "a broken level file, watched" 0 env FURROW_ASSET_DIR="$work/assets" "$furrow" --headless \
    --level 2 --watch --frames 10 --data-dir "$work/watch-once"
grep -q "level 2 cannot be played: level02.json: timeLimit" "$work/watch-once/furrow.log" ||
    { echo "FAIL: the watched broken level's reason is not logged"; fail=1; }
good_level="$(dirname "$furrow")/../assets/levels/level02.json"
env FURROW_ASSET_DIR="$work/assets" "$furrow" --headless --level 2 --watch \
    --data-dir "$work/watch" >"$work/watch.out" 2>&1 &
watched=$!
sleep 1
cp "$good_level" "$work/assets/levels/level02.json"
sleep 2
head -c 300 "$good_level" >"$work/assets/levels/level02.json"
sleep 2
cp "$good_level" "$work/assets/levels/level02.json"
sleep 2
if kill -0 "$watched" 2>/dev/null; then
    kill -TERM "$watched"
    wait "$watched" && watch_exit=0 || watch_exit=$?
    [ "$watch_exit" -eq 0 ] || { echo "FAIL: the watched run ended with $watch_exit"; fail=1; }
else
    echo "FAIL: the watched run stopped by itself"; cat "$work/watch.out"; fail=1
fi
restarts=$(grep -c "\[watch\] level02.json changed: level 2 restarts" "$work/watch/furrow.log" || true)
[ "$restarts" -eq 3 ] ||
    { echo "FAIL: $restarts restarts of the watched level, not 3"; cat "$work/watch/furrow.log"; fail=1; }
grep -q "level 2 cannot be played: level02.json: (file): not valid JSON" "$work/watch/furrow.log" ||
    { echo "FAIL: the cut-short save's error is not logged"; fail=1; }
check "the town, watched" 0 env FURROW_ASSET_DIR="$work/assets" "$furrow" --headless \
    --scene Gameplay_city --watch --frames 5 --data-dir "$work/watch-town"
grep -q "\[watch\] watching $work/assets/levels/city.json" "$work/watch-town/furrow.log" ||
    { echo "FAIL: the town's file is not the one watched"; cat "$work/watch-town/furrow.log"; fail=1; }

if [ "$fail" -ne 0 ]; then
    exit 1
fi
echo "furrow command line: all checks passed"
