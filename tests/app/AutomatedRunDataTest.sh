#!/bin/sh
# A run driven by the autopilot, with no data folder given, plays in a scratch folder of its own:
# the player's progress and preferences (here a fake home) are neither read nor written, and the
# scratch folder is gone when the run ends.
# Usage: AutomatedRunDataTest.sh VEXMOOR_BINARY
set -u
game=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
out=$(env -u VEXMOOR_HOME HOME="$home" XDG_DATA_HOME="$home/share" XDG_CONFIG_HOME="$home/config" \
  "$game" --headless --scene Beach --autopilot --difficulty 2 --seed 5 --frames 7200 2>&1)
echo "$out"
status=0
echo "$out" | grep -q '^outcome: finished' || { echo "FAIL: the run did not finish"; status=1; }
if [ -e "$home/share/vexmoor" ] || [ -e "$home/config/vexmoor" ] || [ -e "$home/.local" ]; then
  echo "FAIL: the run wrote into the player's folders:"; find "$home" -mindepth 1; status=1
fi
scratch=$(echo "$out" | sed -n 's/.*scratch data folder \([^ ]*\) .*/\1/p' | head -n 1)
if [ -z "$scratch" ]; then
  echo "FAIL: no scratch data folder was announced"; status=1
elif [ -e "$scratch" ]; then
  echo "FAIL: the scratch folder $scratch is still there"; status=1
fi
exit $status
