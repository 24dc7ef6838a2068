# The check that a CI run leaves the folders it may write in as it found
# them; .ci/run sources it, and so does the control of it.

# record_folders FOLDER...: notes what each FOLDER holds now, in the run's
# folder, for leftovers_check.
record_folders() {
    local folder index=0
    mkdir -p "$LIMITY_CI_RUN/before"
    for folder in "$@"; do
        { echo "$folder" && ls -A "$folder"; } >"$LIMITY_CI_RUN/before/$index"
        index=$((index + 1))
    done
}

# leftovers_check: fails, naming them, when a folder that record_folders
# noted holds an entry it did not hold then, or lacks one it held; the run's
# own folder in /tmp aside.
leftovers_check() {
    local listing folder before now left gone faults=()
    for listing in "$LIMITY_CI_RUN"/before/*; do
        folder=$(head -n1 "$listing")
        before=$(tail -n +2 "$listing" | entries_but_the_run "$folder")
        now=$(ls -A "$folder" | entries_but_the_run "$folder")
        left=$(LC_ALL=C comm -13 <(echo "$before") <(echo "$now") | sed '/^$/d')
        gone=$(LC_ALL=C comm -23 <(echo "$before") <(echo "$now") | sed '/^$/d')
        [ -z "$left" ] || faults+=("the run left in $folder what it did not find there: $(paste -sd' ' - <<<"$left")")
        [ -z "$gone" ] || faults+=("the run removed from $folder what it found there: $(paste -sd' ' - <<<"$gone")")
    done
    if [ ${#faults[@]} -gt 0 ]; then
        printf '%s\n' "${faults[@]}" >&2
        return 1
    fi
    echo "each folder the run may write in holds what it held as the run began"
}
# entries_but_the_run FOLDER: the entries of FOLDER that standard input
# lists, a line each, sorted, but the run's own folder in /tmp, which the
# run made as it began and removes at its end.
entries_but_the_run() {
    awk -v own="${LIMITY_CI_RUN#/tmp/}" -v folder="$1" '$0 != "" && (folder != "/tmp" || $0 != own)' | LC_ALL=C sort
}
