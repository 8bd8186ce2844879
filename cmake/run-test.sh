#!/bin/sh
# Runs a test binary with variables set, as `env VAR=VALUE... PROGRAM ARGS...` does.
#
# LeakSanitizer's stop-the-world tracer sometimes crashes at exit ("Tracer caught signal 11"),
# after the test itself has run: this compiler's runtime follows the dynamic TLS blocks of
# libraries loaded at run time (Mesa's, GLib's) and can read a stale block range ("DTLS 13 at
# 0x000000001366-0x001800002468"). Whether it does depends on the process's memory layout, so the
# same command crashes again. Such a run is repeated once with the runtime not following those
# blocks (intercept_tls_get_addr=0), the leak check still on; any other failure stands as it is.
log=$(mktemp "${TMPDIR:-/tmp}/zv-test-XXXXXX") || exit 1
env "$@" 2>"$log"
rc=$?
if [ "$rc" -ne 0 ] && grep -q "Tracer caught signal" "$log" &&
   grep -q "LeakSanitizer has encountered a fatal error" "$log"; then
  cat "$log" >&2
  echo "run-test: LeakSanitizer's tracer crashed at exit; running again with intercept_tls_get_addr=0" >&2
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_tls_get_addr=0" env "$@" 2>"$log"
  rc=$?
fi
cat "$log" >&2
rm -f "$log"
exit "$rc"
