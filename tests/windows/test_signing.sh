#!/bin/sh
# The Windows build signed as a school or publisher signs it
# (scripts/windows/sign.sh), with a throw-away certificate authority of the
# test's own, its code-signing certificate and a timestamp server on
# loopback: tervalo.exe (alone and inside the zip) and the MSI verify
# against that authority, with their timestamps; a file with one byte
# changed does not; the signed exe is the tested one but for its signature,
# and starts and closes under Wine (the program's own tests ran on those
# bytes, so they are not run again); both MSIs' tests pass on the signed
# files as on the others.
# Usage: tests/windows/test_signing.sh path/to/build-win path/to/wmdelete
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine.sh"
for_build "$1"
# Named from anywhere: the tests below run from other folders.
wmdelete=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
stamper=
trap '[ -n "$stamper" ] && kill "$stamper"; rm -rf "$work"' EXIT

# The authority, a code-signing certificate and a timestamping one from it.
cd "$work" || exit 1
quiet() { "$@" >/dev/null 2>"$work/openssl.err" || { cat "$work/openssl.err"; exit 1; }; }
quiet openssl req -x509 -newkey rsa:3072 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Escuela de prueba CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
issue() { # NAME SUBJECT EXTENDED-KEY-USAGE
    quiet openssl req -newkey rsa:3072 -nodes -keyout "$1.key" -out "$1.csr" -subj "$2"
    printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=%s\n' "$3" >"$1.ext"
    quiet openssl x509 -req -in "$1.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile "$1.ext" -out "$1.pem"
}
issue signer "/CN=Escuela de prueba" codeSigning
issue tsa "/CN=Sello de tiempo de prueba" critical,timeStamping
echo "una clave de prueba" >password
quiet openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -passout file:password -out signer.p12
cat >tsa.cnf <<EOF
[ tsa ]
default_tsa = test
[ test ]
serial = $work/tsa.serial
signer_cert = $work/tsa.pem
signer_key = $work/tsa.key
certs = $work/ca.pem
signer_digest = sha256
default_policy = 1.3.6.1.4.1.99999.1
digests = sha256
accuracy = secs:1
ess_cert_id_alg = sha256
EOF
echo 01 >tsa.serial
python3 -B "$here/timestamper.py" tsa.cnf >stamper.port &
stamper=$!
for _ in $(seq 100); do [ -s stamper.port ] && break; sleep 0.05; done

# A copy of the build, signed as the build signs it when told to.
cp -a "$build" signed
TERVALO_SIGN_PKCS12=$work/signer.p12 TERVALO_SIGN_PASSWORD_FILE=$work/password \
    TERVALO_SIGN_TIMESTAMP="http://127.0.0.1:$(cat stamper.port)/" sh "$source/scripts/windows/sign.sh" signed \
    >sign.log 2>&1 || { tail -n 20 sign.log; exit 1; }
exe=signed/files/tervalo.exe
msi=signed/tervalo-$version-win64.msi
mkdir zip
unzip -q "signed/tervalo-$version-win64.zip" -d zip

verifies() { # FILE: signed by the test's certificate, timestamped, as the authority says
    osslsigncode verify -CAfile ca.pem -TSA-CAfile ca.pem -in "$1" >"$1.verify" 2>&1
    result=$?
    grep -E "^Message digest algorithm|Subject:.*Escuela|Signature verification|Number of verified|^Succeeded" \
        "$1.verify" | sed 's/^[[:space:]]*/  /' | uniq
    [ $result = 0 ] && grep -q "^Signature verification: ok" "$1.verify" \
        && grep -q "^Timestamp Server Signature verification: ok" "$1.verify" \
        && grep -q "^Message digest algorithm *: SHA256" "$1.verify"
}
check "tervalo.exe verifies against the authority, SHA-256, timestamped" verifies "$exe"
check "the zip's tervalo.exe is that signed exe" cmp -s zip/tervalo.exe "$exe"
check "the MSI verifies against the authority, SHA-256, timestamped" verifies "$msi"
check "the per-user MSI verifies against the authority, SHA-256, timestamped" verifies "${msi%.msi}-user.msi"
# The bills of materials, written again for the signed bytes.
for artefact in "$exe" "signed/tervalo-$version-win64.zip" "$msi" "${msi%.msi}-user.msi"; do
    bom=$artefact.cdx.json
    check "$(basename "$bom") names the signed $(basename "$artefact") by its SHA-256" \
        sh -c 'sh "$1/../sbom/check.sh" "$2" "$3" >"$2.log" || { cat "$2.log"; exit 1; }' - "$here" "$bom" "$artefact"
done
check "the MSI carries the signed exe" sh -c 'msiextract -C "$1/msi" "$2" >/dev/null && cmp -s "$(find "$1/msi" -name tervalo.exe)" "$3"' \
    - "$work" "$msi" "$exe"

changed() { # FILE: a copy with one byte changed past its headers fails
    cp "$1" "$1.changed"
    printf 'X' | dd of="$1.changed" bs=1 seek=$(($(stat -c %s "$1") / 2)) conv=notrunc status=none
    ! osslsigncode verify -CAfile ca.pem -TSA-CAfile ca.pem -in "$1.changed" >/dev/null 2>&1
}
check "tervalo.exe with one byte changed fails" changed "$exe"
check "the MSI with one byte changed fails" changed "$msi"
check "signed by another authority, it fails against this one" sh -c \
    'openssl req -x509 -newkey rsa:2048 -nodes -keyout other.key -out other.pem -days 1 -subj "/CN=Otra" \
        >/dev/null 2>&1 && ! osslsigncode verify -CAfile other.pem -in "$1" >/dev/null 2>&1' - "$exe"
# The same program: its signature taken off, the bytes the tests ran.
unsigned_again() {
    osslsigncode remove-signature -in "$exe" -out plain.exe >/dev/null 2>&1 && same_bytes plain.exe "$build/files/tervalo.exe"
}
check "tervalo.exe without its signature is the tested exe, byte for byte" unsigned_again

# Started as a person starts it, from a folder of its own.
starts() {
    (
        . "$here/wine.sh"
        start_wine --no-host-fonts
        cp "$1" "$alone/tervalo.exe"
        start_program "$alone/tervalo.exe"
        [ -n "$main" ] || exit 1
        close_tervalo
        [ "$status" = 0 ]
    )
}
check "the signed tervalo.exe, alone in a folder, shows its window and closes with exit code 0" starts "$work/$exe"

cd "$here" || exit 1
check "the MSI's tests pass on the signed build" sh test_msi.sh "$work/signed" "$wmdelete"
check "the per-user MSI's tests pass on the signed build" sh test_msi_user.sh "$work/signed" "$wmdelete"
finish
