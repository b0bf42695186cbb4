#!/usr/bin/env bash
# The picture caches' share of a folder read on the UI thread, with the caches
# full and empty (see bench/display/picture_caches.cpp). No peer: a cost of its own.
set -euo pipefail
exec "${ORV_BENCH_BIN:?run through scripts/bench}/orv_bench_picture_caches" "$@"
