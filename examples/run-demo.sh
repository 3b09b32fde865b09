#!/bin/sh
# `make demo`: the rotational contour of the bundled turned part, computed by the
# plug-in built in the build folder $1 (default: build) through the script runner.
# The script and the part are copied to $1/demo, where the contour is written as
# .brep and as an .svg picture, and so is its conversion into lines and arcs.
set -eu
build="${1:-build}"
here="$(cd "$(dirname "$0")" && pwd)"
orvant="$build/tools/orvant/orvant"
if [ ! -x "$orvant" ]; then
  echo "run-demo.sh: no script runner at $orvant; build first (make)" >&2
  exit 2
fi
out="$(cd "$build" && pwd)/demo"
mkdir -p "$out"
cp "$here/turned-part.orv" "$here/turned-part.brep" "$out/"
echo "== The script examples/turned-part.orv:"
sed 's/^/  | /' "$here/turned-part.orv"
echo "== orvant run turned-part.orv --display-deflection 0.002 (in $out) prints:"
"$orvant" run "$out/turned-part.orv" --display-deflection 0.002
echo "== The contour and its lines and arcs were written to:"
echo "  $out/turned-part-contour.brep"
echo "  $out/turned-part-contour.svg"
echo "  $out/turned-part-lines-arcs.brep"
echo "  $out/turned-part-lines-arcs.svg"
