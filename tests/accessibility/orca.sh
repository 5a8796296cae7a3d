#!/bin/sh
# The built program used with Orca, the screen reader itself, as a blind
# user works: keys on the keypad, what Orca speaks taken from its debug log.
# Everything of its own: a D-Bus session, a virtual X server with a window
# manager, the accessibility bus, a sound server whose only output is a null
# sink (speech must have somewhere to go), and a home folder, so that Orca,
# speech-dispatcher and PulseAudio leave the user's settings alone.
# Usage: orca.sh path/to/tervalo path/to/wmdelete
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../harness.sh"
own_dbus_session "$@"
program=$1
wmdelete=$2

work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
mkdir "$work/orca"
export HOME="$work" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
pids=
cleanup() {
    speechd=$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null)
    # shellcheck disable=SC2086 # a list of process ids
    kill $pids $speechd 2>/dev/null
    # Orca starts only where no other Orca of the user's runs: the next test
    # may start one as soon as this one is gone.
    [ -n "${orca:-}" ] && wait_for_exit "$orca"
    kill "$xvfb" 2>/dev/null
    sleep 0.2
    [ -n "${TERVALO_ORCA_LOG:-}" ] && cp "$work/orca.log" "$TERVALO_ORCA_LOG"
    rm -rf "$work"
}
trap cleanup EXIT

# Orca's debug log is buffered: its own customisation file makes it write
# each line as it comes.
cat >"$work/orca/orca-customizations.py" <<'EOF'
import orca.debug
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
EOF

start_xvfb
openbox >/dev/null 2>&1 &
pids="$pids $!"
pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-null-sink --load=module-native-protocol-unix \
    >"$work/pulseaudio.log" 2>&1 &
pids="$pids $!"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids="$pids $!"
orca --version
orca -u "$work/orca" --debug-file="$work/orca.log" >"$work/orca.out" 2>&1 &
orca=$!
pids="$pids $orca"

# Orca is ready once its event loop runs (Orca 43 says "Starting registry",
# 48 "Starting Atspi main event loop"); then the program starts as from a
# menu.
for _ in $(seq 400); do
    grep -q "ORCA: Starting \(registry\|Atspi main event loop\)" "$work/orca.log" 2>/dev/null && break
    sleep 0.05
done
sleep 0.5
start_program() {
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>>"$work/stderr" &
    tervalo=$!
    main=$(timeout 20 xdotool search --sync --name '^Tervalo Quiroval$' | head -n 1)
}
orca_said_title() { # waits up to 10 s for Orca to say the window's title
    for _ in $(seq 200); do
        grep -q "SPEECH OUTPUT: .*Tervalo Quiroval" "$work/orca.log" && return 0
        sleep 0.05
    done
    return 1
}
# About one start in twenty to forty, the program's accessibility bridge
# sends Orca no event at all (a race on the accessibility bus, not traced to
# our code): Orca says nothing, and a user would start the program again.
# Seen twice in a row once on a busy machine: up to three starts.
for start in 1 2 3; do
    start_program
    orca_said_title && break
    [ "$start" = 3 ] && break
    echo "Orca said nothing of the program's window: it is started again"
    [ -n "$main" ] && "$wmdelete" "$main"
    wait_for_exit "$tervalo"
    kill "$tervalo" 2>/dev/null
    sleep 1
done

# Debian's pyatspi and its GObject bindings belong to Debian's own Python.
/usr/bin/python3 -B "$here/orca.py" "$work/orca.log"
result=$?

[ -n "$main" ] && "$wmdelete" "$main"
wait_for_exit "$tervalo"
[ "${status:-}" = 0 ] || { echo "FAILED: the program did not end cleanly (${status:-still running})"; result=1; }
kill "$tervalo" 2>/dev/null
if [ "$result" != 0 ]; then
    echo "--- what Orca logged last:"
    tail -n 60 "$work/orca.log"
fi
exit "$result"
