#!/usr/bin/env bash
# Runs the timing programs of bench/ as a user does, from the build's bin folder.
#  - palvor-bench draws every sample view of bench/views at 64 x 48 and writes it with --out;
#    each picture must equal, byte for byte, the golden picture of the same view (the views
#    are the golden ones). One run takes the --overhead road. A file that is not there must
#    fail with its own message. Option values it cannot take (sizes, iteration limits, repeat
#    counts, a picture too large for the memory) are refused with exit status 1 and one line
#    naming the option, leaving the --out picture as it was; an unknown option or no file gives
#    the usage line and exit status 2.
#  - formula_bench, newton_bench, point_bench and render_bench each run once, briefly, and
#    must end well.
# Usage: bench_programs_test.sh <bin folder> <bench/views> <golden pictures folder>
set -euo pipefail
bin=$1 views=$2 golden=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

shopt -s nullglob
files=("$views"/*.qmz)
[ ${#files[@]} -ge 4 ] || fail "no sample views in $views"
for view in "${files[@]}"; do
  name=$(basename "$view" .qmz)
  out="$work/$name.bmp"
  "$bin/palvor-bench" --size 64x48 --repeat 1 --out "$out" "$view" > "$work/$name.txt" 2>&1 ||
    fail "palvor-bench cannot draw $view: $(tail -n 1 "$work/$name.txt")"
  grep -q "^$name.qmz: formula " "$work/$name.txt" || fail "palvor-bench printed no timing for $view"
  [ -f "$golden/$name.bmp" ] || fail "no golden picture $golden/$name.bmp"
  cmp -s "$out" "$golden/$name.bmp" || fail "palvor-bench drew $view unlike $golden/$name.bmp"
  echo "palvor-bench $name: the golden picture"
done

# The overhead road: the three timings, and the picture still the golden one.
view=${files[0]} name=$(basename "${files[0]}" .qmz)
"$bin/palvor-bench" --size 64x48 --repeat 2 --overhead --out "$work/overhead.bmp" "$view" > "$work/overhead.txt" 2>&1 ||
  fail "palvor-bench --overhead failed: $(tail -n 1 "$work/overhead.txt")"
for line in "drawing:" "points only:" "+ colouring:" "loop's own work:"; do
  grep -qF "$line" "$work/overhead.txt" || fail "palvor-bench --overhead printed no '$line'"
done
cmp -s "$work/overhead.bmp" "$golden/$name.bmp" || fail "palvor-bench --overhead drew $view unlike its golden picture"
echo "palvor-bench --overhead: three timings, the golden picture"

# A file that is not there: refused with its name, exit 1, nothing written.
if "$bin/palvor-bench" --out "$work/none.bmp" "$work/none.qmz" > "$work/none.txt" 2>&1; then
  fail "palvor-bench drew a file that is not there"
fi
grep -qF "cannot read $work/none.qmz" "$work/none.txt" || fail "palvor-bench did not name the missing file"
[ ! -e "$work/none.bmp" ] || fail "palvor-bench wrote a picture for a missing file"

# refused OPTION OUT ARGS...: palvor-bench ARGS --out OUT on the first view must end with exit
# status 1, print nothing on stdout and one line on stderr that begins with OPTION, and leave
# OUT as it was (absent, or the same bytes and time).
refused() {
  local option=$1 out=$2 status=0 before=absent after=absent
  shift 2
  local what="palvor-bench $*"
  [ ! -e "$out" ] || before=$(stat -c %y "$out"; cksum < "$out")
  "$bin/palvor-bench" "$@" --out "$out" "$view" > "$work/refused.txt" 2> "$work/refused.err" || status=$?
  [ "$status" -eq 1 ] || fail "$what: exit status $status, not 1: $(cat "$work/refused.err")"
  [ ! -s "$work/refused.txt" ] || fail "$what printed: $(cat "$work/refused.txt")"
  [ "$(wc -l < "$work/refused.err")" -eq 1 ] || fail "$what: not one line on stderr: $(cat "$work/refused.err")"
  case $(cat "$work/refused.err") in
    "$option"*) ;;
    *) fail "$what: the message does not begin with $option: $(cat "$work/refused.err")" ;;
  esac
  [ ! -e "$out" ] || after=$(stat -c %y "$out"; cksum < "$out")
  [ "$after" = "$before" ] || fail "$what: the picture $out was written"
}

# Values that cannot be taken: the option to be named, then the options given.
while read -r option args; do
  refused "$option" "$work/refused.bmp" $args
done <<'ROWS'
--size          --size 100000x100000
--size          --size 4097x4096
--size          --size 4096x4097
--size          --size abc
--size          --size 0x10
--size          --size 10x
--size          --size x10
--size          --size -5x5
--size          --size 10x10z
--size          --size 10x10x10
--size          --size 99999999999999999999x10
--iterations    --iterations -1
--iterations    --iterations abc
--iterations    --iterations 12abc
--iterations    --iterations 50000
--iterations    --size 64x48 --iterations 1e3
--repeat        --repeat 0
--repeat        --repeat -2
--repeat        --repeat x
--repeat        --repeat 3x
--repeat        --iterations 10 --repeat 99999999999
ROWS
echo "palvor-bench: bad option values refused, naming their option"

# A picture too large for the memory: under a 60 MB address-space limit a small picture still
# draws, the 64 MB bitmap of 4096 x 4096 cannot be had. An earlier picture stays untouched.
(ulimit -v 60000; "$bin/palvor-bench" --size 64x48 --repeat 1 "$view" > /dev/null) ||
  fail "palvor-bench cannot draw 64 x 48 under a 60 MB limit"
printf 'earlier picture' > "$work/earlier.bmp"
(ulimit -v 60000; refused --size "$work/earlier.bmp" --size 4096x4096 --repeat 1)
echo "palvor-bench: a picture too large for the memory refused"

# A picture that cannot be written whole (the file-size limit cuts it half-way, or a folder
# has the name): exit status 1, a message naming the file and why, the old file as it was and
# no temporary file left beside it.
mkdir "$work/keep" "$work/keep/folder.bmp"
printf 'earlier picture' > "$work/keep/old.bmp"
for row in "old.bmp|File too large" "folder.bmp|"; do
  name=${row%%|*} why=${row#*|} status=0
  (ulimit -f 4; "$bin/palvor-bench" --size 64x48 --repeat 1 --out "$work/keep/$name" "$view") \
    > /dev/null 2> "$work/keep.err" || status=$?
  [ "$status" -eq 1 ] || fail "palvor-bench --out $name: exit status $status, not 1: $(cat "$work/keep.err")"
  grep -qF "cannot write $work/keep/$name: $why" "$work/keep.err" ||
    fail "palvor-bench --out $name did not say why: $(cat "$work/keep.err")"
done
[ "$(cat "$work/keep/old.bmp")" = "earlier picture" ] || fail "palvor-bench cut the old picture"
[ -d "$work/keep/folder.bmp" ] && [ -z "$(ls -A "$work/keep/folder.bmp")" ] || fail "palvor-bench wrote into the folder"
[ "$(ls -A "$work/keep")" = "$(printf 'folder.bmp\nold.bmp')" ] || fail "palvor-bench left files behind: $(ls -A "$work/keep")"
echo "palvor-bench: a picture that cannot be written whole leaves the old file"

# The largest values it takes are taken.
"$bin/palvor-bench" --size 4096x1 --iterations 49999 --repeat 1 "$view" > "$work/edge.txt" 2>&1 ||
  fail "palvor-bench refused its largest values: $(cat "$work/edge.txt")"
grep -qF "iterations 49999, 4096x1" "$work/edge.txt" || fail "palvor-bench did not draw at its largest values"

# An unknown option, an option without its value, no file: the usage line, exit status 2.
for args in "--bogus $view" "--size" "--size 64x48" ""; do
  status=0
  "$bin/palvor-bench" $args > /dev/null 2> "$work/usage.err" || status=$?
  [ "$status" -eq 2 ] || fail "palvor-bench $args: exit status $status, not 2"
  grep -q "^usage: palvor-bench " "$work/usage.err" || fail "palvor-bench $args gave no usage line"
done
echo "palvor-bench: usage for unknown options and no file"

# The other timing programs, briefly.
"$bin/formula_bench" 1 > "$work/formula.txt" || fail "formula_bench failed"
"$bin/newton_bench" 1 > "$work/newton.txt" || fail "newton_bench failed"
"$bin/point_bench" 0.05 > "$work/point.txt" || fail "point_bench failed"
"$bin/render_bench" 0.05 > "$work/render.txt" || fail "render_bench failed"
for t in formula newton point render; do
  [ -s "$work/$t.txt" ] || fail "${t}_bench printed nothing"
done
echo "PASS"
