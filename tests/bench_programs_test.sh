#!/usr/bin/env bash
# Runs the timing programs of bench/ as a user does, from the build's bin folder.
#  - palvor-bench draws every sample view of bench/views at 64 x 48 and writes it with --out;
#    each picture must equal, byte for byte, the golden picture of the same view (the views
#    are the golden ones). One run takes the --overhead road. A file that is not there must
#    fail with its own message.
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

# The other timing programs, briefly.
"$bin/formula_bench" 1 > "$work/formula.txt" || fail "formula_bench failed"
"$bin/newton_bench" 1 > "$work/newton.txt" || fail "newton_bench failed"
"$bin/point_bench" 0.05 > "$work/point.txt" || fail "point_bench failed"
"$bin/render_bench" 0.05 > "$work/render.txt" || fail "render_bench failed"
for t in formula newton point render; do
  [ -s "$work/$t.txt" ] || fail "${t}_bench printed nothing"
done
echo "PASS"
