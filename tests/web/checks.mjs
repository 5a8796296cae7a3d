// The web tests' checks: each counted and reported as it is made, and the
// closing count with the exit code that goes with it.
let passed = 0;
let failed = 0;

export function check(what, ok, detail) {
  if (ok) {
    passed++;
    console.log("ok: " + what);
  } else {
    failed++;
    console.log("FAILED: " + what + (detail === undefined ? "" : " (" + detail + ")"));
  }
  return ok;
}
export function finish() {
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}
