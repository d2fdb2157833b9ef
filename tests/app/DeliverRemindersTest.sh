#!/bin/bash
# `vexmoor --deliver-reminders`, as a timer runs it: delivers the reminders that are due and exits 0,
# without a display (a window would be refused) and without running the game. Here no notification service answers (a session bus
# address that leads nowhere, as headless and in CI): the due reminders are dropped with one
# NOTIFY line and the later ones stay in the file. A damaged file and a player who never played
# are no failure either, and the latter gets no data folder made.
# Usage: DeliverRemindersTest.sh VEXMOOR_BINARY
set -u
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

fail() {
  echo "FAIL $1"
  [ $# -gt 1 ] && sed 's/^/    /' <<<"$2"
  failures=$((failures + 1))
}

# deliver HOME: runs a delivery for the profile HOME without a display or a bus; sets out, status.
deliver() {
  out=$(env -u VEXMOOR_HOME -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/no-bus" timeout 20 "$game" --deliver-reminders --data-dir "$1" 2>&1)
  status=$?
}

# A reminder long due (1970) and one due in 2100, on the game's channel.
mkdir -p "$tmp/home/data"
cat >"$tmp/home/data/reminders.json" <<'JSON'
{ "format": "vexmoor-reminders", "version": 1, "nextId": 3,
  "channels": [ { "id": "channel_id", "name": "Default Channel", "description": "Generic notifications",
                  "importance": 3, "badge": false, "lights": false, "vibration": false, "bypassDnd": false } ],
  "pending": [
    { "id": 1, "channel": "channel_id", "title": "Vexmoor", "text": "Are you up for a challenge?",
      "smallIcon": "logo_small", "largeIcon": "logo_large", "fireTime": 1000 },
    { "id": 2, "channel": "channel_id", "title": "Vexmoor", "text": "It's been a long time..",
      "smallIcon": "logo_small", "largeIcon": "logo_large", "fireTime": 4102444800 } ],
  "shown": [] }
JSON

deliver "$tmp/home"
if [ "$status" -ne 0 ]; then
  fail "DueReminder: exit $status, expected 0" "$out"
elif [ "$(grep -c 'NOTIFY: no desktop notification service answers: 1 due reminder(s) dropped' <<<"$out")" -ne 1 ] ||
     ! grep -q 'APP: reminders: 0 shown, 1 dropped' <<<"$out"; then
  fail "DueReminder: expected one NOTIFY line and 1 dropped" "$out"
elif grep -q '"fireTime": 1000' "$tmp/home/data/reminders.json" ||
     ! grep -q '"fireTime": 4102444800' "$tmp/home/data/reminders.json"; then
  fail "DueReminder: the file should keep only the later reminder" "$(cat "$tmp/home/data/reminders.json")"
elif grep -qE "scene .* loaded|APP: ran " <<<"$out"; then
  fail "DueReminder: the game ran instead of only delivering" "$out"
else
  echo "ok   DueReminder: $(grep NOTIFY <<<"$out")"
fi

# Again: nothing is due now, nothing is said under NOTIFY, and the later reminder stays.
deliver "$tmp/home"
if [ "$status" -ne 0 ] || grep -q NOTIFY <<<"$out" || ! grep -q '"fireTime": 4102444800' "$tmp/home/data/reminders.json"; then
  fail "NothingDue: exit $status" "$out"
else
  echo "ok   NothingDue"
fi

mkdir -p "$tmp/damaged/data"
head -c 100 /dev/urandom >"$tmp/damaged/data/reminders.json"
deliver "$tmp/damaged"
if [ "$status" -ne 0 ] || [ "$(grep -c 'NOTIFY: .*reminders.json: ' <<<"$out")" -ne 1 ]; then
  fail "DamagedFile: exit $status, expected 0 and one NOTIFY line about the file" "$out"
else
  echo "ok   DamagedFile: $(grep NOTIFY <<<"$out")"
fi

deliver "$tmp/never-played"
if [ "$status" -ne 0 ] || [ -e "$tmp/never-played" ]; then
  fail "NeverPlayed: exit $status; the delivery should make no folder" "$out"
else
  echo "ok   NeverPlayed"
fi

[ "$failures" -eq 0 ]
