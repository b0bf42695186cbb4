# Sourced by the copy benchmarks: times `cp -r` and a copy job on the same
# source, taking turns. Needs $bin (orv_bench_jobs_run) and $work.
#
# Fairness: each side starts from the same state. Its previous copy is
# removed and everything flushed before its clock starts (the removal's
# journal and discard work is nobody's copy time); the source stays in the
# page cache for both; both clocks end after a sync. The job's clock runs in
# its process from the moment it is queued (the fresh store it opens is not
# the copy's cost) to the end of its sync, with no gap in between.
#
# The shared disk's speed drifts a lot between runs: the turns go
# cp, job, job, cp, job, cp, cp, job and each side's times are added.

cp_ms=0
job_ms=0
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# A clean, flushed start for one side: $1 = its output folder.
fresh_start() {
  rm -rf "$1" "$work/store.db" "$work/store.db-"*
  mkdir "$1"
  sync
}

time_cp() {  # $1 = source
  fresh_start "$work/by-cp"
  local start end
  start=$(now_ms)
  cp -r "$1" "$work/by-cp/"
  sync
  end=$(now_ms)
  echo "cp -r: $(( end - start )) ms"
  cp_ms=$(( cp_ms + end - start ))
}

time_job() {  # $1 = source
  fresh_start "$work/by-job"
  "$bin" "$work/store.db" copy "$1" "$work/by-job" > "$work/job.txt" || { cat "$work/job.txt"; exit 1; }
  local ms
  ms=$(awk '$1 == "synced" {printf "%d", $2 * 1000}' "$work/job.txt")
  echo "job:   $ms ms ($(tail -n 1 "$work/job.txt"))"
  job_ms=$(( job_ms + ms ))
}

# Runs the turns on the source $1 and prints the ratio; $2 = the target.
copy_turns() {
  local who
  for who in cp job job cp job cp cp job; do "time_$who" "$1"; done
  echo "cp -r: ${cp_ms} ms for four copies; copy job (queued to synced): ${job_ms} ms for four"
  awk -v a="$cp_ms" -v b="$job_ms" -v t="$2" \
    'BEGIN { printf "ratio job/cp throughput: %.2f (target >= %s)\n", a / b, t }'
}
