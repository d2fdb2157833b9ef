#!/bin/bash
# A level that cannot be played ends an automated run at once with one clear message naming the
# level and a non-zero exit, instead of running to the frame limit or flooding the log.
# Usage: UnplayableLevelTest.sh VEXMOOR_BINARY ASSETS_DIR
set -u
game=$1
assets=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# expect NAME MESSAGE: plays the tutorial by the autopilot on the assets in $tmp/assets.
expect() {
  local name=$1 message=$2 out status errors
  out=$(timeout 10 "$game" --headless --scene Beach --autopilot --frames 7200 --assets "$tmp/assets" \
    --data-dir "$tmp/home-$name" 2>&1)
  status=$?
  errors=$(grep -c '^\[Error\]' <<<"$out")
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || ! grep -qF -- "$message" <<<"$out" || [ "$errors" -gt 3 ]; then
    echo "FAIL $name: exit $status, $errors error lines, expected '$message'; printed:"
    head -n 20 <<<"$out" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok   $name: exit $status, $errors error lines: $(grep -F -- "$message" <<<"$out" | head -n 1)"
  fi
}

fresh() {
  rm -rf "$tmp/assets"
  cp -r "$assets" "$tmp/assets"
}

fresh
rm "$tmp/assets/resources/Templates/Player.json"
expect NoPlayerTemplate "level 0 of Beach ('Tutorial') cannot be played: the player template is missing"

fresh
printf '{"object": {"name"' >"$tmp/assets/resources/Templates/Player.json"
expect TruncatedPlayerTemplate "cannot be played: the player template is missing"

fresh
python3 - "$tmp/assets/resources/Levels/Beach/Beach1.json" <<'PY'
import json, sys
path = sys.argv[1]
level = json.load(open(path))
level["object"]["children"] = [c for c in level["object"]["children"] if c.get("name") != "FinishLine"]
json.dump(level, open(path, "w"))
PY
expect NoFinishLine "level 0 of Beach ('Tutorial') cannot be played: it has no finish line"

[ "$failures" -eq 0 ]
