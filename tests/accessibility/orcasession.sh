# Orca, the screen reader itself, in a session of its own: a virtual X
# server with a window manager, the accessibility bus, a sound server whose
# only output is a null sink (speech must have somewhere to go), and a home
# folder, so that Orca, speech-dispatcher and PulseAudio leave the user's
# settings alone. What Orca speaks goes to its debug log, $work/orca.log.
# Meant to be sourced, after harness.sh and inside own_dbus_session.
#
# start_orca: starts all of it, and returns once Orca listens. Processes the
# caller starts go into $pids, to be stopped when the script exits; Orca's
# log is kept in $TERVALO_ORCA_LOG if that is set.

work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
mkdir "$work/orca"
export HOME="$work" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
pids=
orca_shell=
orca_namespace=
stop_orca() {
    # shellcheck disable=SC2086 # a list of process ids
    kill $pids 2>/dev/null
    # Its namespace ends with it, and with that the speech server it started.
    if [ -n "$orca_namespace" ]; then
        wait_for_exit "$orca_namespace"
        [ -z "$status" ] && kill -9 "$orca_shell" && wait_for_exit "$orca_namespace"
    fi
    # shellcheck disable=SC2154 # set by start_xvfb, in the script that sources this
    kill "$xvfb" 2>/dev/null
    sleep 0.2
    [ -n "${TERVALO_ORCA_LOG:-}" ] && cp "$work/orca.log" "$TERVALO_ORCA_LOG"
    rm -rf "$work"
}
trap stop_orca EXIT

start_orca() {
    # Orca's debug log is buffered: its own customisation file makes it
    # write each line as it comes. It also keeps Orca from reading a web
    # page through on its own once loaded: a key pressed during that reading
    # stops it with Orca's caret where it stopped, and Firefox then moves
    # the page's focus there, away from where the page had put it, as for
    # any page; the tests' first key would race with it.
    cat >"$work/orca/orca-customizations.py" <<'PY'
import orca.debug
import orca.settings
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
orca.settings.sayAllOnLoad = False
PY
    start_xvfb "$@"
    start_openbox || echo "no window manager: Orca will hear of no window"
    # shellcheck disable=SC2154 # wm: set by start_openbox, in harness.sh
    pids="$pids $wm"
    pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-null-sink --load=module-native-protocol-unix \
        >"$work/pulseaudio.log" 2>&1 &
    pids="$pids $!"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    pids="$pids $!"
    orca --version
    # Orca will not start while another Orca of the same user runs anywhere
    # on the machine (the user's own, or another test run's as root). In a
    # process namespace of its own it sees none. A shell is the namespace's
    # first process, which takes only the signals it handles: it hands
    # SIGTERM on to Orca. Anyone but root makes the namespace inside a user
    # namespace of its own, as the same user (no user namespace can be made
    # in a chroot, where root runs this in the Debian 13 leg).
    own_user=
    [ "$(id -u)" = 0 ] || own_user="--user --map-current-user"
    # shellcheck disable=SC2016,SC2086 # expanded by that shell; a list of options
    unshare $own_user --pid --fork --mount-proc sh -c 'trap "kill \$orca; wait \$orca" TERM; "$@" & orca=$!; wait $orca' - \
        orca -u "$work/orca" --debug-file="$work/orca.log" >"$work/orca.out" 2>&1 &
    orca_namespace=$!
    for _ in $(seq 100); do
        orca_shell=$(pgrep -P "$orca_namespace") && break
        sleep 0.05
    done
    pids="$pids $orca_shell"
    # Orca is ready once its event loop runs (Orca 43 says "Starting
    # registry", 48 "Starting Atspi main event loop").
    for _ in $(seq 400); do
        grep -q "ORCA: Starting \(registry\|Atspi main event loop\)" "$work/orca.log" 2>/dev/null && { sleep 0.5; return; }
        sleep 0.05
    done
    echo "Orca did not start within 20 s; it said:"
    cat "$work/orca.out"
    echo "and logged last:"
    tail -n 5 "$work/orca.log"
}
