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
# The shared disk's speed drifts a lot between runs, and other work on it
# now and then makes one run several times slower: the sides take six turns
# each in the order cp, job, job, cp, job, cp, cp, job, cp, job, job, cp, and
# the ratio is that of their median times (the sums are shown too). One
# untimed copy by each side comes first: the disk is still busy with the
# freshly written source for a while after its sync.

cp_times=()
job_times=()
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
  cp_times+=($(( end - start )))
}

time_job() {  # $1 = source
  fresh_start "$work/by-job"
  "$bin" "$work/store.db" copy "$1" "$work/by-job" > "$work/job.txt" || { cat "$work/job.txt"; exit 1; }
  local ms
  ms=$(awk '$1 == "synced" {printf "%d", $2 * 1000}' "$work/job.txt")
  echo "job:   $ms ms ($(tail -n 1 "$work/job.txt"))"
  job_times+=("$ms")
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2 }'; }
sum() { printf '%s\n' "$@" | awk '{ s += $1 } END { print s }'; }

# Runs the turns on the source $1 and prints the ratio; $2 = the target.
copy_turns() {
  local who
  time_cp "$1" >/dev/null
  time_job "$1" >/dev/null
  cp_times=()
  job_times=()
  for who in cp job job cp job cp cp job cp job job cp; do "time_$who" "$1"; done
  local cp_med job_med
  cp_med=$(median "${cp_times[@]}")
  job_med=$(median "${job_times[@]}")
  echo "cp -r: median ${cp_med} ms, ${#cp_times[@]} copies in $(sum "${cp_times[@]}") ms"
  echo "copy job (queued to synced): median ${job_med} ms, ${#job_times[@]} copies in $(sum "${job_times[@]}") ms"
  awk -v a="$cp_med" -v b="$job_med" -v t="$2" \
    'BEGIN { printf "ratio job/cp throughput (medians): %.2f (target >= %s)\n", a / b, t }'
}
