#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for FUZZ_SECONDS each (default 60), FUZZ_JOBS at a time
# (default 6), each from its seeds in fuzz/corpus/<target> plus what earlier runs found in
# <build>/fuzz-runs/<target>/corpus. Prints one line of figures per target; fails when any target
# crashed, leaked, timed out or ran out of memory (the input is kept as an artifact beside its log).
#   scripts/run-fuzzers.sh [build-fuzz] [target...]
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-fuzz}" && pwd) || exit 2
shift || true
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-6}
runs=$build/fuzz-runs

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in "$build"/fuzz/*_fuzzer; do
    [ -x "$bin" ] || continue
    name=${bin##*/}
    targets+=("${name%_fuzzer}")
  done
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "run-fuzzers: no fuzz targets in $build/fuzz (build with -DHT_FUZZ=ON first)" >&2
  exit 2
fi

run_one() {
  local name=$1 dir=$runs/$1
  mkdir -p "$dir/corpus"
  rm -f "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-*
  # -timeout: a single input that takes this long is a hang, not a slow parser.
  "$build/fuzz/${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus" "$root/fuzz/corpus/$name" >"$dir/log" 2>&1
  echo $? >"$dir/rc"
}
export -f run_one
export build runs root seconds

echo "== fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

status=0
for name in "${targets[@]}"; do
  dir=$runs/$name
  rc=$(cat "$dir/rc" 2>/dev/null || echo 1)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  line=$(grep -E '^#[0-9]+' "$dir/log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$line")
  corpus=$(find "$dir/corpus" -type f | wc -l)
  artifacts=$(find "$dir" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 -name 'timeout-*' \
    -o -maxdepth 1 -name 'oom-*' | wc -l)
  verdict=ok
  if [ "$rc" != 0 ] || [ "$artifacts" != 0 ]; then
    verdict="FAILED (exit $rc, see $dir/log)"
    status=1
  fi
  printf '%-16s execs %-10s cov %-6s ft %-6s corpus %-6s %s\n' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" \
    "$corpus" "$verdict"
  # The finding itself, so a CI log shows it without the build folder.
  if [ "$verdict" != ok ]; then
    grep -m1 -A24 -E 'ERROR: |runtime error|property broken|ALARM|out-of-memory' "$dir/log" | sed 's/^/    /'
  fi
done
exit $status
