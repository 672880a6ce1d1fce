#!/usr/bin/env bash
# The level tool on small fixtures: rule cases through `play`, `check` verdicts, the solver's
# exit codes and water handling, `rate` figures and verdicts, `generate` reproducibility and
# thresholds, `import` of the classic notation, `import --collection` and `collections`, and
# `export` and `twins`.
# Called with the build directory and the source directory.
set -uo pipefail
build_dir=$(cd "$1" && pwd)
tool=$build_dir/varkel-maps
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# mkmap FILE LEVEL ROW... writes a level file (LF line ends, which the reader accepts).
mkmap() {
  local file=$1 level=$2
  shift 2
  local rows targets boxes
  rows=$(printf '%s\n' "$@")
  targets=$(grep -o T <<< "$rows" | wc -l)
  boxes=$(grep -o B <<< "$rows" | wc -l)
  printf 'name=fixture\nwidth=%d\nheight=%d\ntcount=%d\nbcount=%d\ndifficulty=1\ndifficultylevel=%d\ntimelimit=60\nmapstart\n%s\nmapend\neof\n' \
    "${#1}" "$#" "$targets" "$boxes" "$level" "$rows" > "$file"
}

# expect_play NAME "ARGS" "EXPECTED OUTPUT" : runs play and compares the whole output.
expect_play() {
  local name=$1 args=$2 expected=$3 actual status=0
  # shellcheck disable=SC2086
  actual=$("$tool" play $args) || status=$?
  if [[ $status -ne 0 ]]; then fail "$name: exit $status"; return; fi
  if [[ $actual != "$expected" ]]; then
    fail "$name"
    diff <(echo "$expected") <(echo "$actual")
  fi
}

# --- rule cases through play ---
mkmap sink.map 1 "########" "#PBW  T#" "#    B #" "########"
expect_play "a box sinks in open water" "sink.map r" "applied: 1
result: playing
player: 2 1 facing 1
moves: 1
box: 3 1 sunk
box: 5 2 afloat
on-targets: 0/1"

mkmap bridge.map 1 "#########" "#PBWB T #" "#########"
for mode in "" "--campaign"; do
  expect_play "a sunk box is a bridge $mode" "$mode bridge.map rrrrl" "applied: 4
result: won
player: 5 1 facing 1
moves: 4
box: 3 1 sunk
box: 6 1 afloat
on-targets: 1/1"
done

mkmap chain.map 1 "########" "#PBBW T#" "########"
expect_play "two boxes in a row are refused" "chain.map r" "applied: 1
result: playing
player: 1 1 facing 1
moves: 0
box: 2 1 afloat
box: 3 1 afloat
on-targets: 0/1"

mkmap rest.map 1 "#######" "#PBW T#" "#  B  #" "#     #" "#######"
expect_play "a box rests on a sunk box" "rest.map rddru" "applied: 5
result: playing
player: 3 2 facing 0
moves: 5
box: 3 1 sunk
box: 3 1 afloat
on-targets: 0/1"
expect_play "a box on a sunk box is pushed off again" "rest.map rddrulurr" "applied: 9
result: won
player: 4 1 facing 1
moves: 9
box: 3 1 sunk
box: 5 1 afloat
on-targets: 1/1"

mkmap drown.map 1 "######" "#PW T#" "#B   #" "######"
expect_play "open water stops the player outside the campaign" "drown.map rl" "applied: 2
result: playing
player: 1 1 facing 3
moves: 0
box: 1 2 afloat
on-targets: 0/1"
expect_play "open water drowns the player in the campaign" "--campaign drown.map rl" "applied: 1
result: drowned
player: 2 1 facing 1
moves: 1
box: 1 2 afloat
on-targets: 0/1"
expect_play "a wall turns the player" "drown.map U" "applied: 1
result: playing
player: 1 1 facing 0
moves: 0
box: 1 2 afloat
on-targets: 0/1"

status=0; "$tool" play sink.map rx > /dev/null 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "a move letter other than u r d l is a usage error (exit $status)"
status=0; "$tool" play missing.map r > /dev/null 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "play of a file the game would not load exits 2 (exit $status)"

# --- check ---
mkmap good.map 2 "#####" "#PBT#" "#####"
sed 's/^difficultylevel=.*/difficultylevel=0/' good.map > level0.map
sed 's/^difficulty=.*/difficulty=25/' good.map > key25.map
sed 's/^bcount=.*/bcount=2/' good.map > counts.map
out=$("$tool" check good.map); status=$?
[[ $status -eq 0 && $out == "good.map: ok 5x3 boxes=1 targets=1 level=2 key=1 limit=60" ]] ||
  fail "check of a good file: $status $out"
out=$("$tool" check good.map level0.map key25.map counts.map missing.map); status=$?
[[ $status -eq 1 ]] || fail "check with bad files exits 1 (exit $status)"
grep -qx 'good.map: ok .*' <<< "$out" || fail "check still reports the good file"
grep -qx 'level0.map:7: error: difficulty level 0 is not 1, 2 or 3' <<< "$out" ||
  fail "check names the difficulty level line: $out"
grep -qx 'key25.map:6: error: order key 25 is not 0 to 19' <<< "$out" ||
  fail "check names the order key line: $out"
grep -q '^counts.map:[0-9]*: error: ' <<< "$out" || fail "check reports the reader's problem: $out"
grep -q '^missing.map: error: ' <<< "$out" || fail "check reports a missing file: $out"
status=0; "$tool" check > /dev/null 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "check without files is a usage error (exit $status)"

# A campaign level (a file in a directory named "Maps") needs a positive time limit; elsewhere
# the limit is not read. Cases: directory, the "timelimit" line (none: no such line), and
# "ok" or what check prints after the file name.
mkdir -p Maps UserMaps Maps/deeper
while read -r dir limit verdict; do
  if [[ $limit == none ]]; then grep -v '^timelimit=' good.map > "$dir/limit.map"
  else sed "s/^timelimit=.*/$limit/" good.map > "$dir/limit.map"; fi
  out=$("$tool" check "$dir/limit.map"); status=$?
  if [[ $verdict == ok ]]; then
    [[ $status -eq 0 && $out == "$dir/limit.map: ok "* ]] || fail "check of $dir, $limit: $status $out"
  else
    [[ $status -eq 1 && $out == "$dir/limit.map$verdict" ]] ||
      fail "check of $dir, $limit: $status $out; expected $verdict"
  fi
done <<'CASES'
Maps timelimit=60 ok
Maps timelimit=0 :8: error: time limit 0 is not positive
Maps timelimit=-3 :8: error: time limit -3 is not positive
UserMaps timelimit=0 ok
UserMaps none ok
Maps/deeper timelimit=0 ok
. timelimit=0 ok
Maps none : error: no time limit ("timelimit"), which a campaign level needs
CASES
# The directory's own name decides, however the file is named on the command line.
out=$(cd Maps && "$tool" check limit.map); status=$?
[[ $status -eq 1 && $out == 'limit.map: error: no time limit ("timelimit"), which a campaign level needs' ]] ||
  fail "check inside Maps: $status $out"

# --- solve ---
# solve_and_replay NAME FILE: the solution must replay to a win, also in the campaign; the
# solver's output is left in solved.txt.
solve_and_replay() {
  local name=$1 file=$2 out status=0 solution
  out=$("$tool" solve "$file" 2> /dev/null) || status=$?
  if [[ $status -ne 0 ]]; then fail "$name: solve exit $status"; return; fi
  solution=$(sed -n 's/^solution: //p' <<< "$out")
  grep -q '^moves: [0-9]*$' <<< "$out" || fail "$name: no move count"
  grep -q '^pushes: [0-9]*$' <<< "$out" || fail "$name: no push count"
  grep -q '^seconds: [0-9]*\.[0-9]$' <<< "$out" || fail "$name: no seconds"
  for mode in "" "--campaign"; do
    # shellcheck disable=SC2086
    "$tool" play $mode "$file" "$solution" | grep -qx 'result: won' ||
      fail "$name: the solution does not replay to a win $mode"
  done
  echo "$out" > solved.txt
}
solve_and_replay "bridge" bridge.map
out=$(< solved.txt)
grep -qx 'solution: RrRR' <<< "$out" || fail "bridge solution: $out"
grep -qx 'seconds: 2.1' <<< "$out" || fail "4 moves on level 1 take 2.1 s: $out"
mkmap bridge3.map 3 "#########" "#PBWB T #" "#########"
"$tool" solve bridge3.map 2> /dev/null | grep -qx 'seconds: 0.7' || fail "4 moves on level 3 take 0.7 s"
solve_and_replay "box resting on a sunk box" rest.map
# Two boxes must fill a river two squares wide before the third can cross to the target.
mkmap river.map 1 "##########" "#P  WW   #" "# B WW T #" "#  BWW   #" "# B WW   #" "#   WW   #" \
  "##########"
solve_and_replay "river of two" river.map
# Without a spare box nothing may sink: the box must go round the pond.
mkmap pond.map 1 "#########" "#       #" "#       #" "#PBWW  T#" "#       #" "#       #" "#########"
solve_and_replay "no spare box" pond.map
grep -q '^box: .* sunk' <<< "$("$tool" play pond.map "$(sed -n 's/^solution: //p' solved.txt)")" &&
  fail "the only box was sunk"

mkmap corner.map 1 "#####" "#B  #" "# P #" "#  T#" "#####"
out=$("$tool" solve corner.map 2> /dev/null); status=$?
[[ $status -eq 1 && $out == unsolvable ]] || fail "a box in a corner is unsolvable: $status $out"
# The targets lie beyond water and no box may be spent, so the search has to try every
# placement of six boxes in a large room before it could prove that: it gives up first.
mkmap beyond.map 1 "#################" "#P      #W      #" "# B   B  W      #" "#    B   W    T #" \
  "# B    B W  T T #" "#        W   T  #" "#   B    W  T T #" "#        W      #" "#################"
out=$("$tool" solve --max-seconds 0.5 beyond.map 2> /dev/null); status=$?
[[ $status -eq 3 && $out == "gave up" ]] || fail "a search at its limit gives up: $status $out"
status=0; "$tool" solve --max-seconds x bridge.map > /dev/null 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "a bad --max-seconds is a usage error (exit $status)"

# --- rate ---
# Figures worked out by hand from each fixture and its solution (the states are checked by the
# solver's own tests, the cap below).
mkmap spare.map 2 "#######" "#PB T #" "#  B  #" "#######"
mkmap decor.map 3 "#######" "#PB T #" "#WW####" "#######"
rate_cases=(
  # file | fields its rating line must hold
  "bridge.map|pushes=3 moves=4 seconds=2.1 box_changes=1 spare=1 sunk=1 slack=0 water=1 unused=16% water_matters=yes"
  "pond.map|pushes=7 moves=13 box_changes=0 spare=0 sunk=0 slack=0 water=2 unused=57% water_matters=no"
  "river.map|pushes=12 box_changes=2 spare=2 sunk=2 slack=0 water=10 water_matters=yes"
  "spare.map|pushes=2 moves=2 seconds=0.5 spare=1 sunk=0 slack=1 water=0 unused=50% water_matters=no"
  "decor.map|pushes=2 seconds=0.4 spare=0 water=2 unused=20% water_matters=no"
)
rate_files=()
for case in "${rate_cases[@]}"; do rate_files+=("${case%%|*}"); done
out=$("$tool" rate "${rate_files[@]}"); status=$?
[[ $status -eq 0 ]] || fail "rate of solvable levels exits 0 (exit $status)"
for case in "${rate_cases[@]}"; do
  file=${case%%|*}
  line=$(grep "^$file " <<< "$out")
  grep -q " states=[0-9][0-9]* " <<< "$line" || fail "$file: no states count: $line"
  for field in ${case#*|}; do
    [[ " $line " == *" $field "* ]] || fail "$file: $field expected in: $line"
  done
done
# The state cap is exact: a search that needs N states is rated under a cap of N, not of N - 1,
# where the default search still finds the solution.
river_states=$(grep '^river.map ' <<< "$out" | sed -n 's/.* states=\([0-9]*\) .*/\1/p')
"$tool" rate --max-states "$river_states" river.map | grep -q " states=$river_states " ||
  fail "a cap of $river_states rates the river"
out=$("$tool" rate --max-states $((river_states - 1)) river.map); status=$?
[[ $status -eq 0 && $out == "river.map pushes="*" states=unknown "* ]] ||
  fail "past the cap the states are unknown and the level still rated: $status $out"
out=$("$tool" rate corner.map bridge.map); status=$?
[[ $status -eq 1 ]] || fail "rate with an unsolvable level exits 1 (exit $status)"
grep -qx 'corner.map unsolvable' <<< "$out" || fail "unsolvable level reported: $out"
grep -q '^bridge.map pushes=3 ' <<< "$out" || fail "the other level is still rated: $out"
out=$("$tool" rate --max-states 50 --max-seconds 0.3 beyond.map); status=$?
[[ $status -eq 3 && $out == "beyond.map undecided" ]] || fail "an undecided level exits 3: $status $out"
out=$("$tool" rate corner.map missing.map --max-states 50 --max-seconds 0.3 beyond.map); status=$?
[[ $status -eq 1 ]] || fail "unsolvable and undecided together exit 1 (exit $status)"
grep -q '^missing.map: error: ' <<< "$out" || fail "rate reports a file it cannot load: $out"
for args in "" "--max-states 0 bridge.map" "--max-states x bridge.map" "--max-seconds 0 bridge.map"; do
  status=0
  # shellcheck disable=SC2086
  "$tool" rate $args > /dev/null 2>&1 || status=$?
  [[ $status -eq 2 ]] || fail "rate $args is a usage error (exit $status)"
done

# --- generate ---
gen_args=(--seed 7 --size 10x9 --boxes 4 --spare 1 --water 3 --tries 30 --min-states 100
          --max-slack 1 --max-unused 35 --water-matters)
out=$("$tool" generate "${gen_args[@]}" drafts1); status=$?
[[ $status -eq 0 ]] || fail "generate exits 0 (exit $status)"
kept=$(sed -n 's/^tried 30, kept \([0-9]*\)$/\1/p' <<< "$out")
[[ -n $kept ]] || fail "generate reports what it tried and kept: $out"
drafts=(drafts1/*.map)
[[ ${kept:-0} -ge 1 && ${#drafts[@]} -eq ${kept:-0} ]] || fail "generate kept ${kept:-?} and wrote ${#drafts[@]}"
"$tool" generate "${gen_args[@]}" drafts2 > /dev/null
diff -r drafts1 drafts2 > /dev/null || fail "the same seed writes the same drafts"
"$tool" generate "${gen_args[@]:2}" --seed 8 drafts3 > /dev/null
diff -r drafts1 drafts3 > /dev/null 2>&1 && fail "another seed writes other drafts"
"$tool" check drafts1/*.map > /dev/null || fail "drafts load as the game loads levels"
# Every draft is solvable, passes its thresholds when rated afresh, and replays to a win.
rated=$("$tool" rate drafts1/*.map) || fail "every draft is rated: $rated"
while read -r file fields; do
  states=$(sed -n 's/.* states=\([0-9]*\) .*/\1/p' <<< " $fields ")
  slack=$(sed -n 's/.* slack=\([0-9]*\) .*/\1/p' <<< " $fields ")
  unused=$(sed -n 's/.* unused=\([0-9]*\)% .*/\1/p' <<< " $fields ")
  [[ -n $states && $states -ge 100 && $slack -le 1 && $unused -le 35 && $fields == *water_matters=yes* ]] ||
    fail "$file misses the thresholds: $fields"
  solve_and_replay "draft $file" "$file"
done <<< "$rated"
for args in "--size 3x3 d" "--boxes 2 --spare 2 d" "--tier 4 d" "--seed 1" "--bogus 1 d"; do
  status=0
  # shellcheck disable=SC2086
  "$tool" generate $args > /dev/null 2>&1 || status=$?
  [[ $status -eq 2 ]] || fail "generate $args is a usage error (exit $status)"
done

# --- import ---
cat > classic.txt <<'EOF'
; Pierwszy
  #####
###   #
#.@$  #
### $.#
  #   #
  #####

; Na celu
######
#@*$.#
######
Title: ignored
#######
#.$@-_#
#######
EOF
out=$("$tool" import --level 2 classic.txt levels 2> import.err); status=$?
[[ $status -eq 1 ]] || fail "import with a skipped level exits 1 (exit $status)"
grep -q '^classic.txt:10: skipped: a box starts on a goal' import.err || fail "skip reported: $(cat import.err)"
[[ $(ls levels | wc -l) -eq 2 ]] || fail "two levels written: $(ls levels)"
first=levels/classic-0001.map
expected=$(printf 'name=Pierwszy\r\nwidth=7\r\nheight=6\r\ntcount=2\r\nbcount=2\r\ndifficulty=1\r\ndifficultylevel=2\r\ntimelimit=60\r\nmapstart\r\n..#####\r\n###   #\r\n#TPB  #\r\n### BT#\r\n..#   #\r\n..#####\r\nmapend\r\neof\r\n')
[[ $(cat "$first") == "$expected" ]] || { fail "imported level text"; cat -A "$first"; }
grep -q '^name=classic 3' levels/classic-0003.map || fail "an untitled level is named after the file"
"$tool" check levels/*.map > /dev/null || fail "imported levels pass check"
solve_and_replay "imported level" "$first"
status=0; "$tool" import --level 4 classic.txt levels > /dev/null 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "--level 4 is a usage error (exit $status)"

# --- solving and playing the classic notation directly ---
# The first level starts with a box on a goal and the player on another; the rules see
# positions, so it plays like any level. The notation is told by the content, not the name.
cat > several.sok <<'LEVELS'
; Jeden
#######
#+$   #
#  *  #
# $.  #
#######

; Zamknięty
#####
#@$.#
#####
#.  #
#$  #
#####
LEVELS
out=$("$tool" solve --index 1 several.sok 2> /dev/null); status=$?
[[ $status -eq 0 ]] || fail "a classic level with * and + is solved (exit $status)"
solution=$(sed -n 's/^solution: //p' <<< "$out")
for mode in "" "--campaign"; do
  # shellcheck disable=SC2086
  grep -qx 'result: won' <<< "$("$tool" play $mode --index 1 several.sok "$solution")" ||
    fail "the classic solution replays to a win $mode"
done
# Targets under the player and under a box at the start: pushing the box off uncovers one.
grep -qx 'on-targets: 1/3' <<< "$("$tool" play --index 1 several.sok "d")" ||
  fail "a box on its goal at the start covers it"
grep -qx 'on-targets: 0/3' <<< "$("$tool" play --index 1 several.sok "drr")" ||
  fail "a box pushed off its goal uncovers it"
status=0; "$tool" solve --index 2 several.sok > /dev/null 2>&1 || status=$?
[[ $status -eq 1 ]] || fail "the second level of the file is unsolvable (exit $status)"
for args in "" "--index 3" "--index 0" "--index x" "--index"; do
  status=0
  # shellcheck disable=SC2086
  "$tool" solve $args several.sok > /dev/null 2>&1 || status=$?
  [[ $status -eq 2 ]] || fail "solve $args several.sok is refused (exit $status)"
done
grep -q 'holds 2 levels: choose one with --index N' <<< "$("$tool" solve several.sok 2>&1)" ||
  fail "a file of several levels asks for --index"
cp bridge.map bridge-without-extension
solve_and_replay "a .map file known by its content" bridge-without-extension
status=0; "$tool" solve --index 2 bridge.map > /dev/null 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "--index 2 of a .map file is refused (exit $status)"

# --- the largest level the reader accepts ---
# The checkerboard of tests/huge_level.h with its many targets: 1000 x 1000 squares, half a
# million boxes, 124,751 targets; the start in the middle row's corridor, a box to its right and
# a target two squares further on. Two pushes cover that target. The count of covered targets
# must not compare every target with every box (that took 85 s of processor time): a limit of
# 20 s of processor time, not of waiting, ends such a tool whatever else the machine runs.
awk 'BEGIN {
  side = 1000; corridor = side / 2; boxes = 0; targets = 0; rows = ""
  for (y = 0; y < side; y++) {
    row = ""
    for (x = 0; x < side; x++) {
      c = " "
      if (x == 0 || y == 0 || x == side - 1 || y == side - 1) c = "#"
      else if (y == corridor) c = " "
      else if ((x + y) % 2 == 0) c = "B"
      else if (x % 2 == 0 && y % 4 == 1) c = "T"
      if (y == corridor) { if (x == 1) c = "P"; if (x == 2) c = "B"; if (x == 4) c = "T" }
      boxes += c == "B"; targets += c == "T"; row = row c
    }
    rows = rows row "\n"
  }
  printf "name=Ogromny\nwidth=%d\nheight=%d\ntcount=%d\nbcount=%d\ndifficulty=1\ndifficultylevel=3\ntimelimit=900\nmapstart\n%smapend\neof\n", side, side, targets, boxes, rows
}' > huge.map
start_ns=$(date +%s%N)
status=0
huge=$( (ulimit -t 20; "$tool" play huge.map rr) | grep -v '^box: ') || status=$?
echo "varkel-maps play on the 1000 x 1000 level: $(( ($(date +%s%N) - start_ns) / 1000000 )) ms"
[[ $status -eq 0 ]] || fail "play on the largest level ends within 20 s of processor time (exit $status)"
[[ $huge == "applied: 2
result: playing
player: 3 500 facing 1
moves: 2
on-targets: 1/124751" ]] || fail "play on the largest level: $huge"

# --- collections ---
# Portable: the game's folders relative to the working directory, as the game picks them.
mkdir -p coll && cd coll || exit 1
mkdir -p Collections
printf 'Collection: W grze\n\n#####\n#@$.#\n#####\n' > Collections/shipped.txt
printf 'Title: Zbiór\nAuthor: Ktoś\n\n5#|#@$.#|5#\nTitle: Jeden\n\n#####\n#   #\n#####\nTitle: Pusty\n\n######\n#@ $.#\n######\n' > mine.sok
out=$("$tool" import --collection mine.sok 2> import.err); status=$?
[[ $status -eq 0 ]] || fail "import --collection exits 0 (exit $status): $(cat import.err)"
[[ $out == "mine.sok: UserCollections/Zbiór.txt: 2 levels" ]] || fail "import --collection says: $out"
grep -q '^mine.sok: skipped 1 boards, the first: level 2 "Pusty": no player$' import.err ||
  fail "the skipped board is named: $(cat import.err)"
cmp -s mine.sok "UserCollections/Zbiór.txt" || fail "the collection is kept as read"
out=$("$tool" import --collection mine.sok); status=$?
[[ $status -eq 0 && $out == "mine.sok: already there as UserCollections/Zbiór.txt: nothing added" ]] ||
  fail "the same content again adds nothing (exit $status): $out"
[[ $(ls UserCollections | wc -l) -eq 1 ]] || fail "one collection file: $(ls UserCollections)"
printf 'nothing here\n' > empty.txt
status=0; "$tool" import --collection empty.txt > /dev/null 2> import.err || status=$?
[[ $status -eq 1 ]] || fail "a file without levels exits 1 (exit $status)"
grep -q 'Nie znaleziono poziomów w pliku.' import.err || fail "no levels: $(cat import.err)"
expected=$(printf 'shipped.txt\tW grze\t1\t0\nZbiór.txt\tZbiór\t2\t0')
out=$("$tool" collections)
[[ $out == "$expected" ]] || fail "collections lists: $out"
# A records store the game would set aside: the list still comes, nothing counted solved, and
# the store is named on stderr and left as it was.
printf 'not a records store\n' > records.txt
out=$("$tool" collections 2> collections.err); status=$?
[[ $status -eq 0 && $out == "$expected" ]] || fail "collections with a damaged store (exit $status): $out"
grep -q 'records.txt: not a records store' collections.err || fail "the damaged store is named: $(cat collections.err)"
[[ $(cat records.txt) == "not a records store" ]] || fail "the damaged store is left as it was"
rm records.txt

# --- export and twins ---
# A level with water, exported and imported again, is the same level; its copies turned or
# mirrored (the player elsewhere in the same region) are its twins, a changed one is not.
mkmap pond.map 1 "#######" "#P B  #" "# WBT #" "#  T  #" "#######"
"$tool" export pond.map > pond.txt || fail "export exits $?"
[[ $(sed -n 4p pond.txt) == "# ~\$. #" && $(tail -n 1 pond.txt) == "Title: fixture" ]] ||
  fail "export writes the board with its water and title: $(cat pond.txt)"
rm -rf again && "$tool" import pond.txt again > /dev/null || fail "the export is imported again"
[[ $(sed -n '/^mapstart/,/^mapend/p' again/*.map | tr -d '\r') == $(sed -n '/^mapstart/,/^mapend/p' pond.map) ]] ||
  fail "export and import give back the board: $(cat again/*.map)"
mkmap turned.map 1 "#####" "#  P#" "# W #" "#TBB#" "# T #" "#   #" "#####"
mkmap mirror.map 1 "#######" "#  B P#" "# TBW #" "#  T  #" "#######"
mkmap other.map 1 "#######" "#P B  #" "# WBT #" "# T   #" "#######"
out=$("$tool" twins pond.map turned.map mirror.map other.map); status=$?
expected=$(printf 'pond.map = turned.map\npond.map = mirror.map\nturned.map = mirror.map\n4 levels, twins found')
[[ $status -eq 1 && $out == "$expected" ]] || fail "twins (exit $status): $out"
"$tool" export other.map mirror.map > both.txt || fail "export of two levels exits $?"
out=$("$tool" twins pond.map both.txt); status=$?
expected=$(printf 'pond.map = both.txt #2\n3 levels, twins found')
[[ $status -eq 1 && $out == "$expected" ]] || fail "twins reads a collection level by level (exit $status): $out"
"$tool" twins pond.map other.map > /dev/null || fail "two different levels are no twins"
cd .. || exit 1

if [[ $failures -ne 0 ]]; then
  echo "$failures failures"
  exit 1
fi
echo "all varkel-maps cases passed"
