#!/bin/sh
# `make demo`: runs the bundled example script with the script runner and the
# plug-in built in the build folder $1 (default: build).
set -eu
build="${1:-build}"
here="$(cd "$(dirname "$0")" && pwd)"
orvant="$build/tools/orvant/orvant"
script="$here/planar-frame.orv"
if [ ! -x "$orvant" ]; then
  echo "run-demo.sh: no script runner at $orvant; build first (make)" >&2
  exit 2
fi
echo "== The script examples/planar-frame.orv:"
sed 's/^/  | /' "$script"
echo "== orvant run examples/planar-frame.orv prints:"
"$orvant" run "$script"
