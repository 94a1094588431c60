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
