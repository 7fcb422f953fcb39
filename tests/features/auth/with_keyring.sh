#!/usr/bin/env bash
# Runs a program inside a private D-Bus session bus with an unlocked
# gnome-keyring (Secret Service) of its own, then stops both by process id.
# The bus has no service folders, so nothing installed is started on demand.
#   with_keyring.sh PROGRAM [ARGS...]
set -euo pipefail

dir="$(mktemp -d /tmp/tandivo-keyring.XXXXXX)"
bus_pid=""
keyring_pid=""
cleanup() {
  [ -n "$keyring_pid" ] && kill "$keyring_pid" 2>/dev/null || true
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

mkdir -p "$dir/data" "$dir/run"
chmod 700 "$dir/run"
cat > "$dir/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$dir/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF

dbus-daemon --config-file="$dir/session.conf" --nofork --print-address > "$dir/address" 2>/dev/null &
bus_pid=$!
for _ in $(seq 1 100); do [ -s "$dir/address" ] && break; sleep 0.05; done
[ -s "$dir/address" ] || { echo "with_keyring: the bus did not start" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$dir/address")"
export XDG_DATA_HOME="$dir/data"
export XDG_RUNTIME_DIR="$dir/run"

printf 'keyring-test' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
keyring_pid=$!
owned=""
for _ in $(seq 1 100); do
  if dbus-send --session --dest=org.freedesktop.DBus --print-reply /org/freedesktop/DBus \
       org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; then
    owned=1
    break
  fi
  sleep 0.05
done
[ -n "$owned" ] || { echo "with_keyring: gnome-keyring did not start" >&2; exit 1; }

export TANDIVO_TEST_KEYRING=1
set +e
"$@"
status=$?
set -e
exit $status
