# Sourced by the measuring scripts: what they count and how they sum it up.

# cpu_ticks PID...: the user and system time of those processes together, in
# clock ticks (the 14th and 15th fields of /proc/PID/stat, counted after the
# ")" of the name); a process that has gone counts 0.
cpu_ticks() {
    local pid ticks total=0
    for pid in "$@"; do
        ticks=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | awk '{ print $12 + $13 }') || ticks=0
        total=$((total + ${ticks:-0}))
    done
    echo "$total"
}

# median: the median of the numbers on the standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# core_share PID SECONDS: the share of one core, in per cent, that the process
# uses over the next SECONDS: its user and system time over the wall time.
core_share() {
    local start_ticks start_time end_ticks end_time
    start_ticks=$(cpu_ticks "$1"); start_time=$(date +%s.%N)
    sleep "$2"
    end_ticks=$(cpu_ticks "$1"); end_time=$(date +%s.%N)
    awk -v t="$((end_ticks - start_ticks))" -v hz="$(getconf CLK_TCK)" -v s="$start_time" -v e="$end_time" \
        'BEGIN { printf "%.2f", 100 * t / hz / (e - s) }'
}

# floor_rounds ROUNDS TARGET: ROUNDS rounds of measure_floor then
# measure_game (functions of the sourcing script, each printing a share),
# a line each with their ratio, then their means beside the ratio TARGET.
floor_rounds() {
    local round floor_share game_share floor_total=0 game_total=0
    printf "%-8s %14s %14s %8s\n" "round" "floor % core" "game % core" "ratio"
    for round in $(seq "$1"); do
        floor_share=$(measure_floor)
        game_share=$(measure_game)
        printf "%-8s %14s %14s %8s\n" "$round" "$floor_share" "$game_share" \
            "$(awk -v f="$floor_share" -v g="$game_share" 'BEGIN { printf "%.2f", g / f }')"
        floor_total=$(awk -v a="$floor_total" -v b="$floor_share" 'BEGIN { print a + b }')
        game_total=$(awk -v a="$game_total" -v b="$game_share" 'BEGIN { print a + b }')
    done
    awk -v f="$floor_total" -v g="$game_total" -v n="$1" -v target="$2" \
        'BEGIN { printf "%-8s %14.2f %14.2f %8.2f   (target: at most %s)\n", "mean", f / n, g / n, g / f, target }'
}
