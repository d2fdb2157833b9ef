#!/bin/bash
# Options the game cannot honour are refused at once: a clear message and exit code 2 within a
# second, before any scene loads, and nothing made on disk on the way.
# Usage: CommandLineTest.sh VEXMOOR_BINARY
set -u
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
touch "$tmp/a-file"
printf '{}' >"$tmp/run.json"
failures=0

# expect NAME MESSAGE [VAR=VALUE...] -- ARGS...: the run exits 2 within a second, saying MESSAGE.
expect() {
  local name=$1 message=$2
  shift 2
  local environment=()
  while [ "$1" != "--" ]; do environment+=("$1"); shift; done
  shift
  local started out status elapsed
  started=$(date +%s%N)
  out=$(env -u VEXMOOR_HOME "${environment[@]}" timeout 5 "$game" "$@" 2>&1)
  status=$?
  elapsed=$((($(date +%s%N) - started) / 1000000))
  if [ "$status" -ne 2 ] || ! grep -qF -- "$message" <<<"$out" || [ "$elapsed" -gt 1000 ] ||
     grep -q "scene .* loaded" <<<"$out"; then
    echo "FAIL $name: exit $status after $elapsed ms, expected 2 and '$message'; printed:"
    sed 's/^/    /' <<<"$out"
    failures=$((failures + 1))
  else
    echo "ok   $name: $(head -n 1 <<<"$out")"
  fi
}

expect EmptyDataDir "--data-dir needs a folder" -- --headless --data-dir ""
expect DataDirIsAFile "is not a folder" -- --headless --data-dir "$tmp/a-file"
expect HomeIsAFile "VEXMOOR_HOME: $tmp/a-file is not a folder" "VEXMOOR_HOME=$tmp/a-file" -- --headless
expect ScreenshotIntoNoFolder "no folder $tmp/missing" -- --screenshot "$tmp/missing/x.png" --frames 2
expect ScreenshotHeadless "--screenshot needs the window" -- --headless --screenshot "$tmp/x.png"
expect FlythroughHeadless "--flythrough needs the window" -- --headless --flythrough
expect FlythroughAutopilot "leave out --autopilot and --replay" -- --flythrough --autopilot
expect HugeWindow "--window is at most 7680x4320" -- --window 16384x16384
expect AccountUrlNotHttp "--account-url needs an http:// or https:// URL" -- --headless --account-url "ftp://x"
expect AccountUrlBadPort "--account-url has no port 1 to 65535" -- --headless --account-url "http://host:99999"
expect AccountUrlWithPath "--account-url has no host name" -- --headless --account-url "http://host/v1?a=b"
expect RoomsWithoutPort "--rooms needs HOST:PORT" -- --headless --rooms "localhost"
expect RoomsBadHost "--rooms needs HOST:PORT" -- --headless --rooms "a b:5000"
expect DifficultyZero "--difficulty is 1 (easy), 2 (medium) or 3 (hard), not 0" -- --headless --difficulty 0
expect DifficultyNinetyNine "not 99" -- --headless --difficulty 99
expect ReplayAndAutopilot "choose one" -- --headless --autopilot --replay "$tmp/run.json"
expect ReplayOfADevice "is not a recording" -- --headless --replay /dev/zero
expect RecordIntoNoFolder "no folder $tmp/nowhere" -- --headless --autopilot --record "$tmp/nowhere/run.json"
expect LevelBeyondTheTheme "--level: Beach has levels 0 to" -- --headless --scene Beach --level 999 --data-dir "$tmp/d"
expect DeliverRemindersAndPlay "--deliver-reminders delivers the due reminders and exits: it takes --data-dir and --assets, not --autopilot" -- --deliver-reminders --autopilot
expect DeliverRemindersAndScene "not --scene" -- --scene Beach --deliver-reminders
expect DeliverRemindersIntoAFile "is not a folder" -- --deliver-reminders --data-dir "$tmp/a-file"
expect TwoProofTools "each run on their own: choose one" -- --ladder --proof "$tmp/run.json"
expect FindProofWithoutScene "--find-proof needs --scene" -- --find-proof
expect FindProofWithAutopilot "--autopilot does not go with the proof tools" -- --find-proof --scene Beach --autopilot
expect ProofOutIntoNoFolder "no folder $tmp/nowhere" -- --find-proof --scene Beach --out "$tmp/nowhere/p.json"
expect OutWithoutFindProof "--out goes with --find-proof, --proof or --ladder" -- --headless --out "$tmp/p.json"
expect ProofOfADevice "is not a proof" -- --proof /dev/zero
expect LadderWithoutStarts "--starts needs at least one start" -- --ladder --starts 0
expect NoDisplay "no display to open the window on" "DISPLAY=" "WAYLAND_DISPLAY=" "SDL_VIDEODRIVER=" -- --data-dir "$tmp/d"

if [ -e "$tmp/missing" ] || [ -e "$tmp/nowhere" ]; then
  echo "FAIL: a refused run made a folder"; failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
