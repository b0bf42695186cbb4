#!/usr/bin/env bash
# 100,000 file-log rows in job-sized transactions (100 jobs of 1,000 rows) and
# a search over them, through the store; then the same rows inserted by the
# sqlite3 tool into a database of the same schema, and the ratio.
set -euo pipefail
bin=${ORV_BENCH_BIN:?set ORV_BENCH_BIN to the benchmark build folder}/orv_bench_store_filelog
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin" "$work/store.db" --sql "$work/rows.sql" | tee "$work/store.txt"
store_rps=$(awk '$1 == "rows_per_s" {print $2}' "$work/store.txt")

# The reference: an empty database of the same schema (made by the store).
"$bin" "$work/empty.db" >/dev/null
sqlite3 "$work/empty.db" "DELETE FROM file_log; PRAGMA wal_checkpoint(TRUNCATE);" >/dev/null
start=$(date +%s%N)
sqlite3 "$work/empty.db" < "$work/rows.sql"
end=$(date +%s%N)
cli_ms=$(( (end - start) / 1000000 ))
cli_rps=$(awk -v ms="$cli_ms" 'BEGIN { printf "%.0f", 100000 / (ms / 1000) }')
start=$(date +%s%N)
found=$(sqlite3 "$work/empty.db" "SELECT count(*) FROM (SELECT 1 FROM file_log WHERE path LIKE '%my\_file%' ESCAPE '\' OR coalesce(dest, '') LIKE '%my\_file%' ESCAPE '\' OR action LIKE '%my\_file%' ESCAPE '\' OR result LIKE '%my\_file%' ESCAPE '\' ORDER BY created_at DESC, id DESC LIMIT 2000);")
end=$(date +%s%N)
echo "sqlite3 tool: insert_ms $cli_ms rows_per_s $cli_rps; search (process included) ms $(( (end - start) / 1000000 )) found $found"
awk -v a="$store_rps" -v b="$cli_rps" 'BEGIN { printf "ratio store/sqlite3 rows per second: %.2f\n", a / b }'
