#!/bin/sh
# Runs legs of scripts/test.sh again as a contributor runs them: a normal
# user with sudo, whose home folder's path is long (40 characters), from a
# copy of this tree in that home; then checks that every file the legs
# left there is that user's. Run as root, it makes the user (a locked
# account: no one logs in as it) and takes it away again with its home and
# its sudo rule; run by anyone else, the legs have just run as a normal user
# and there is nothing to add.
# Usage: scripts/as-contributor.sh LEG...
set -eu
cd "$(dirname "$0")/.."
if [ "$(id -u)" != 0 ]; then
    echo "contributor: these legs ran as $(id -un), no one else to run them as"
    exit 0
fi
# A user of its own for each run, so that two runs on one machine do not
# meet: tervalo-N, at home in /home/docente-N-de-ciencias… (40 characters).
run=$(od -An -N4 -tx4 /dev/urandom | tr -d ' ')
user=tervalo-$run
home=$(printf '/home/docente-%s-de-ciencias-de-quiroval' "$run" | cut -c1-40)
useradd --create-home --home-dir "$home" --shell /bin/sh "$user"
rule=/etc/sudoers.d/tervalo-$run
echo "$user ALL=(ALL) NOPASSWD: ALL" >"$rule"
chmod 0440 "$rule"
copy="$home/tervalo"
# What the legs left running as the user (a bus, a sound server) goes with it.
cleanup() {
    status=$?
    rm -f "$rule"
    pkill -u "$user" || true
    for _ in $(seq 50); do
        pgrep -u "$user" >/dev/null || break
        sleep 0.1
    done
    pkill -9 -u "$user" || true
    userdel --remove "$user" 2>/dev/null || echo "contributor: $user could not be taken away" >&2
    exit "$status"
}
trap cleanup EXIT
sh scripts/copy-source.sh "$copy"
chown -R "$user:$user" "$copy"
echo "contributor: legs $* as $user, HOME=$home (${#home} characters), in $copy"
# sudo gives the user's own environment, as a login does; JOBS passes.
sudo -u "$user" -H ${JOBS:+JOBS=$JOBS} sh -c 'cd "$1" && shift && sh scripts/test.sh "$@"' - "$copy" "$@"
strays=$(find "$copy" "$home" ! -user "$user" | head -n 5)
if [ -n "$strays" ]; then
    echo "FAILED: the legs left files that are not $user's:"
    echo "$strays" | sed 's/^/  /'
    exit 1
fi
echo "contributor: every file the legs left is $user's"
