#!/usr/bin/env bash
# Rule matching: a five-clause rule (extension, size range, date, attributes,
# name wildcard) over 1,000,000 generated in-memory items. Prints the items
# tested per second.
set -euo pipefail
bin=${ORV_BENCH_BIN:?run through scripts/bench}/orv_bench_rule_match
"$bin" "${1:-1000000}" "${ORV_BENCH_RUNS:-5}"
