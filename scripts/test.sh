#!/bin/sh
# Builds the program and runs every test, then builds it again with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test there,
# then cross-builds it for Windows and tests that build under Wine.
set -eu
cd "$(dirname "$0")/.."

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
cmake --build build --parallel 2
ctest --test-dir build --output-on-failure

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DTERVALO_SANITIZE=ON
cmake --build build-sanitize --parallel 2
ctest --test-dir build-sanitize --output-on-failure

sh scripts/windows/build.sh
sh tests/windows/run.sh build-win build/tests/wmdelete
