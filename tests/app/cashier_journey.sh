#!/usr/bin/env bash
# A cashier's sale through the real application window: the built `tandivo`
# on a virtual display against the built stand-in process. Sign in, open the
# till from home, scan two codes as a wedge scanner types them, pay cash with
# change, see the receipt; the stand-in then holds exactly that sale. Then the
# same with the stand-in stopped: the sale waits in the outbox and is
# uploaded once when the stand-in is back.
#   cashier_journey.sh APP STANDIN [SHOTS_DIR]
# Needs xdotool, Xvfb (or DISPLAY / TANDIVO_TEST_DISPLAY), dbus and
# gnome-keyring; talks only to 127.0.0.1.
set -euo pipefail
APP="$(realpath "$1")"
STANDIN="$(realpath "$2")"
SHOTS="${3:-}"
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"

if [ -z "${TANDIVO_TEST_KEYRING:-}" ]; then
  exec "$ROOT/scripts/lib/with-keyring" "$0" "$@"
fi

WORK="$(mktemp -d /tmp/tandivo-journey.XXXXXX)"
STANDIN_PID=""
APP_PID=""
XVFB_PID=""
stop() { [ -n "$1" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null || true; }
cleanup() {
  stop "$APP_PID"
  stop "$STANDIN_PID"
  stop "$XVFB_PID"
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "journey: $*" >&2
  [ -f "$WORK/app.log" ] && tail -n 30 "$WORK/app.log" >&2
  exit 1
}

if [ -n "${TANDIVO_TEST_DISPLAY:-}" ]; then
  export DISPLAY="$TANDIVO_TEST_DISPLAY"
elif [ -z "${DISPLAY:-}" ]; then
  source "$ROOT/scripts/lib/common.sh"
  start_xvfb
fi
export QT_QPA_PLATFORM=xcb
mkdir -p "$WORK/standin" "$WORK/home"
export TANDIVO_HOME="$WORK/home"

PORT=""
start_standin() {
  : > "$WORK/standin.out"
  "$STANDIN" --port "${PORT:-0}" --data "$WORK/standin" > "$WORK/standin.out" 2>&1 &
  STANDIN_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$WORK/standin.out" ] && break
    sleep 0.05
  done
  URL="$(head -n 1 "$WORK/standin.out" | grep -o 'http://127\.0\.0\.1:[0-9]*')" || true
  [ -n "$URL" ] || fail "the stand-in did not start"
  PORT="${URL##*:}"
}

start_app() {
  "$APP" > "$WORK/app.log" 2>&1 &
  APP_PID=$!
  WINDOW="$(timeout 30 xdotool search --sync --onlyvisible --name '^Tandivo$' | head -n 1)" || true
  [ -n "$WINDOW" ] || fail "no window"
  xdotool windowsize "$WINDOW" 1366 768 windowmove "$WINDOW" 0 0
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
}

shoot() {
  [ -n "$SHOTS" ] || return 0
  mkdir -p "$SHOTS"
  import -window root -crop 1366x768+0+0 +repage "$SHOTS/$1" 2>/dev/null || true
}

# Sales the stand-in holds, as "clientUuid amountPaid splits" lines.
held_sales() {
  local token
  token="$(curl -s -X POST -H 'Content-Type: application/json' \
    -d '{"email":"admin@demo.tandivo","password":"demo1234"}' "$URL/auth/login" |
    python3 -c 'import json, sys; print(json.load(sys.stdin)["token"])')"
  curl -s -H "Authorization: Bearer $token" "$URL/sync/documents?entity=sales_order" | python3 -c '
import json, sys
for d in json.load(sys.stdin)["documents"]:
    p = d.get("payload", d)
    print(p["clientUuid"], p["amountPaid"], json.dumps(p["splits"]), len(p["lines"]))
'
}

start_standin
printf '[General]\nshopServerUrl=%s\n' "$URL" > "$TANDIVO_HOME/preferences.ini"
start_app
sleep 2
xdotool type --delay 15 "admin@demo.tandivo"
xdotool key Tab
xdotool type --delay 15 "demo1234"
xdotool key Return
sleep 3
shoot 1-home.png
# Home -> Point of Sale.
xdotool mousemove 105 140 click 1
sleep "${JOURNEY_SETTLE:-8}"
shoot 2-till.png
# No shift is open: the till asks for the opening float; start one with 100.
xdotool type --delay 20 "100"
xdotool key Return
sleep 2
shoot 3-shift.png

# A wedge scanner: the code's digits a few milliseconds apart, then Enter,
# into the till's search box.
ring_up() {
  xdotool mousemove 860 74 click 1
  sleep 0.3
  xdotool type --delay 8 "$1"
  xdotool key Return
  sleep 1.5
}
# One sale, start to end, as the cashier sees it; the stand-in's documents
# after it as "clientUuid amountPaid splits lines".
sell() {
  ring_up 6039876000016
  ring_up 6039876000023
  shoot "$1-cart.png"
  # Payment: the cash handed over, Enter; the receipt, Enter for a new order.
  xdotool mousemove 180 729 click 1
  sleep 2.5
  xdotool type --delay 20 "50"
  sleep 0.5
  shoot "$1-payment.png"
  xdotool key Return
  sleep 2.5
  shoot "$1-receipt.png"
  xdotool key Return
  sleep 2
}

# Online: the upload right after the sale brings it to the stand-in.
sell online
for _ in $(seq 1 50); do
  [ "$(held_sales | wc -l)" -ge 1 ] && break
  sleep 0.2
done
SALES="$(held_sales)"
[ "$(echo "$SALES" | wc -l)" -eq 1 ] || fail "expected one sale at the stand-in, got: $SALES"
echo "$SALES" | grep -q ' 12.42[0-9]* \[{"method": "Cash", "amount": 12.42}\] 2$' ||
  fail "the sale is not the one rung up: $SALES"
FIRST="$(echo "$SALES" | cut -d' ' -f1)"

# Offline: the sale is kept and shown all the same ...
stop "$STANDIN_PID"; STANDIN_PID=""
sell offline
sleep 2
# ... and uploaded once when the stand-in is back.
start_standin
for _ in $(seq 1 300); do
  [ "$(held_sales | wc -l)" -ge 2 ] && break
  sleep 0.2
done
SALES="$(held_sales)"
[ "$(echo "$SALES" | wc -l)" -eq 2 ] || fail "expected two sales at the stand-in, got: $SALES"
[ "$(echo "$SALES" | cut -d' ' -f1 | sort -u | wc -l)" -eq 2 ] || fail "a sale arrived twice: $SALES"
echo "$SALES" | grep -q "^$FIRST " || fail "the first sale went missing: $SALES"
echo "$SALES" | grep -v "^$FIRST " | grep -q ' 12.42[0-9]* \[{"method": "Cash", "amount": 12.42}\] 2$' ||
  fail "the offline sale is not the one rung up: $SALES"
echo "journey: two sales, one each, online and offline"
