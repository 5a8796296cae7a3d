# Sourced by the scripts that work in minimal Debian systems. They need
# root (mounts, chroot): run as anyone else, the calling script starts
# again under sudo, keeping these settings:
#   TERVALO_DEBIAN_CACHE   where the systems and the packages downloaded
#                          into them are kept (default /var/cache/tervalo:
#                          root's, as the systems' files must be); set
#                          here as $debian_cache
#   TERVALO_DEBIAN_MIRROR  where Debian's packages come from
#                          (default http://deb.debian.org/debian); $mirror
#   NODE_EXTRA_CA_CERTS    the authorities Node.js trusts besides its own
#                          (a network whose proxy inspects TLS): npm in the
#                          systems trusts them too
if [ "$(id -u)" != 0 ]; then
    exec sudo env TERVALO_DEBIAN_CACHE="${TERVALO_DEBIAN_CACHE:-}" TERVALO_DEBIAN_MIRROR="${TERVALO_DEBIAN_MIRROR:-}" \
        NODE_EXTRA_CA_CERTS="${NODE_EXTRA_CA_CERTS:-}" HOME="$HOME" sh "$0" "$@"
fi
# shellcheck disable=SC2034 # for the scripts that source this
debian_cache=${TERVALO_DEBIAN_CACHE:-/var/cache/tervalo}
# shellcheck disable=SC2034 # for the scripts that source this
mirror=${TERVALO_DEBIAN_MIRROR:-http://deb.debian.org/debian}

# give_back FOLDER...: what was made there for a user who asked through
# sudo becomes theirs again, so that their own runs can change or remove it.
give_back() {
    [ -n "${SUDO_UID:-}" ] && [ "$SUDO_UID" != 0 ] || return 0
    chown -R "$SUDO_UID:${SUDO_GID:-$SUDO_UID}" "$@"
}
