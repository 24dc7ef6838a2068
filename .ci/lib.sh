# What every stage of CI shares; .ci/run sources it into each stage, which
# runs in the source tree with -euo pipefail.

# Whatever a stage leaves on the machine goes again at its end, failed or not.
temporary=()
cleanup() {
    if [ ${#temporary[@]} -gt 0 ]; then
        rm -rf "${temporary[@]}"
    fi
}
trap cleanup EXIT
scratch() { # scratch VARIABLE NAME: sets VARIABLE to a fresh folder, removed at the end
    local -n folder=$1
    folder=$(mktemp -d "/tmp/limity-$2.XXXXXX")
    temporary+=("$folder")
}

# tree_copy VARIABLE NAME: sets VARIABLE to a fresh folder holding the
# source tree's tracked files as they stand, committed there as a git
# repository of its own (which build-packages and CI's packages take as a
# clone), for a control to change and run.
tree_copy() {
    local -n copied_tree=$1
    scratch copied_tree "$2"
    local file
    git ls-files -z | while IFS= read -r -d '' file; do
        if [ -e "$file" ]; then printf '%s\0' "$file"; fi
    done | tar --null -T - -cf - | tar -C "$copied_tree" -xf -
    (cd "$copied_tree" && git init -q && git add -A && git -c user.name=CI -c user.email=ci@localhost commit -qm "$2")
}
# commit_change TREE: commits what a control changed in TREE, a tree_copy.
commit_change() {
    (cd "$1" && git -c user.name=CI -c user.email=ci@localhost commit -qam "a control's change")
}

# failed_tests LOG: the names of the tests that ctest's output LOG reports
# as failed, one a line, sorted.
failed_tests() {
    sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (Failed)$/\1/p' "$1" | sort -u
}
# tests_of BUILD LABEL: the names of the tests of the build folder BUILD
# that carry LABEL, one a line, sorted.
tests_of() {
    ctest --test-dir "$1" -N -L "$2" | sed -n 's/^ *Test *#[0-9]*: //p' | sort
}

# fail MESSAGE: says why the stage fails, and fails it.
fail() {
    echo "$*" >&2
    exit 1
}

# default_build: build/, as the README's commands make it, up to date.
default_build() {
    cmake -S . -B build >/dev/null
    cmake --build build --parallel >/dev/null
}

# sample_sweep: build/sample, the sweep of the README's first command, with
# limity's table of it.
sample_sweep() {
    cmake -S . -B build >/dev/null
    cmake --build build --target demo >/dev/null
}

# preset_build PRESET: configures and builds the preset, and prints its
# build folder.
preset_build() {
    local configured
    configured=$(cmake --preset "$1")
    cmake --build --preset "$1" --parallel >/dev/null
    sed -n 's/^-- Build files have been written to: //p' <<<"$configured"
}

# cached BUILD NAME: the value of NAME in the CMake cache of the build folder
# BUILD, or nothing.
cached() {
    sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}
# built_for BUILD: the system that the build folder BUILD builds for, as
# CMake names it (Linux, Windows).
built_for() {
    sed -n 's/^set(CMAKE_SYSTEM_NAME "\(.*\)")$/\1/p' "$1"/CMakeFiles/*/CMakeSystem.cmake
}
# emulated BUILD: whether the build's programs run through qemu.
emulated() {
    local qemu
    qemu=$(cached "$1" LIMITY_QEMU)
    [ -n "$qemu" ] && [[ $qemu != *NOTFOUND ]]
}

# allow_skips BUILD [NAME=WHY...]: the last test run in BUILD skipped no test
# but the NAMEs, each of which skips here for its WHY; any other skip fails
# CI. A new reason to skip is a change to these lists, made on purpose.
allow_skips() {
    local build=$1 entry names=()
    shift
    for entry in "$@"; do
        names+=("${entry%%=*}")
        echo "may skip in $build: ${entry%%=*}, as ${entry#*=}"
    done
    cmake "-DALLOWED=$(IFS=';' && echo "${names[*]}")" -P tests/skipped.cmake "$build"
}
# allow_skips_of BUILD: allow_skips with the skips that a build of its kind
# allows: a Windows build, one whose programs run through qemu, a static one.
allow_skips_of() {
    local build=$1 skips=()
    if [ "$(built_for "$build")" = Windows ]; then
        skips+=("limity_run.table_whose_close_fails=a Windows program has no close to preload")
    elif emulated "$build"; then
        skips+=("limity_run.table_whose_close_fails=limity runs through qemu, which a preloaded library does not reach")
        # Where / is no mount point (a chroot), there is none to keep
        # private, and qemu's emulator cannot make the detached tmpfs that
        # the full-disk tests use instead.
        if ! awk '$5 == "/" { found = 1 } END { exit !found }' /proc/self/mountinfo; then
            local test
            for test in disk_that_fills_while_the_table_is_written table_that_links_to_a_file_on_a_disk_that_fills; do
                skips+=("small_disk.$test=under qemu in a chroot, no small disk can be mounted unseen by the machine")
            done
        fi
    elif [ "$(cached "$build" LIMITY_PORTABLE)" = ON ]; then
        skips+=("limity_run.table_whose_close_fails=nothing can be preloaded into a static limity")
    fi
    allow_skips "$build" "${skips[@]}"
}

# suite_against LABEL PROGRAM BUILD: the end-to-end suite of the build folder
# BUILD run against PROGRAM, with the skips that BUILD allows. A Windows
# build's tests name the host's files as drive Z:.
suite_against() {
    local label=$1 program=$2 build=$3
    echo "-- the end-to-end suite against $label"
    [ "$(built_for "$build")" != Windows ] || program=Z:$program
    LIMITY_EXE=$program ctest --test-dir "$build" -L end-to-end --output-on-failure --parallel 8
    allow_skips_of "$build"
}

# packages: the folder of the packages built from a clone of the commit, once
# a CI run: by the first stage that asks for them.
packages() {
    local folder=$LIMITY_CI_RUN/packages
    if [ ! -f "$folder/PACKAGES" ]; then
        rm -rf "$LIMITY_CI_RUN/clone" "$folder"
        git clone -q . "$LIMITY_CI_RUN/clone/limity"
        "$LIMITY_CI_RUN/clone/limity/packaging/build-packages" "$folder" >&2
    fi
    echo "$folder"
}
# package KIND: the package of that kind that build-packages made, as its
# list of them, PACKAGES, names it.
package() {
    local folder kind file found=""
    folder=$(packages)
    while read -r kind file; do
        if [ "$kind" = "$1" ]; then
            [ -z "$found" ] || fail "two packages of the kind $1"
            found=$folder/$file
        fi
    done <"$folder/PACKAGES"
    [ -n "$found" ] && [ -f "$found" ] || fail "build-packages made no $1 package"
    echo "$found"
}
# package_twin KIND: the preset whose build the package of that kind is, but
# for the packages' own settings: the one its preset, package-KIND, inherits
# beside the packages' base.
package_twin() {
    python3 - "$1" <<'EOF'
import json, sys
presets = {p["name"]: p for p in json.load(open("CMakePresets.json"))["configurePresets"]}
print(*[name for name in presets["package-" + sys.argv[1]]["inherits"] if name != "package"])
EOF
}

# load_hardening_options: sets hardening_options to the options of
# hardening-check for the programs of the packages built for this machine;
# they are worked out once a CI run.
load_hardening_options() {
    local file=$LIMITY_CI_RUN/hardening-options
    if [ ! -f "$file" ]; then
        find_hardening_options >"$file.new"
        mv "$file.new" "$file"
    fi
    mapfile -t hardening_options <"$file"
}
# find_hardening_options: those options, one a line.
find_hardening_options() {
    # The marks of control-flow protection, which the linker keeps only when
    # every object it links has them: the C library's start files among
    # them.
    local start_file start_files_marked=yes
    for start_file in Scrt1.o crti.o crtn.o; do
        [[ $(readelf -n "$(c++ -print-file-name=$start_file)") == *"IBT, SHSTK"* ]] || start_files_marked=no
    done
    # Newer hardening-check also asks for ARM's branch protection (BTI and
    # PAC), which an x86-64 binary cannot have: control-flow integrity
    # stands for it.
    local hardening_help
    hardening_help=$(hardening-check --help 2>&1 || true)
    if [[ $hardening_help =~ --nobranch[a-z]* ]] && [ "$(dpkg --print-architecture)" = amd64 ]; then
        echo "${BASH_REMATCH[0]}"
    fi
    if [ $start_files_marked = no ]; then
        echo "this C library's start files carry no mark of control-flow protection: limity cannot claim it" >&2
        echo --nocfprotection
    fi
    # _FORTIFY_SOURCE checks only those C library calls whose buffer sizes
    # the compiler knows. Where limity makes none, the .deb's limity calls the
    # same functions as limity built with the .deb's flags but without it,
    # and no checked twin of one: then there is nothing to claim, and
    # hardening-check and lintian, which look for the checked twins, are
    # told so. Unpacked into a folder of its own: the machine's packages stay
    # as they are.
    local deb deb_root unfortified deb_cppflags with_fortify without_fortify checked_twins
    deb=$(package deb)
    scratch deb_root deb
    dpkg -x "$deb" "$deb_root"
    deb_cppflags=$(deb_flags CPPFLAGS)
    scratch unfortified unfortified
    cmake -S . -B "$unfortified" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
        "-DCMAKE_CXX_FLAGS=${deb_cppflags/-D_FORTIFY_SOURCE=?/-U_FORTIFY_SOURCE} $(deb_flags CXXFLAGS)" \
        "-DCMAKE_EXE_LINKER_FLAGS=$(deb_flags LDFLAGS)" >/dev/null
    cmake --build "$unfortified" --target limity --parallel >/dev/null
    with_fortify=$(called_functions "$deb_root/usr/bin/limity")
    without_fortify=$(called_functions "$unfortified/limity")
    checked_twins=$(grep -E '_chk(@|$)' <<<"$with_fortify" || true) # such as __printf_chk; not __stack_chk_fail
    if [[ $deb_cppflags == *-D_FORTIFY_SOURCE=* && $with_fortify == "$without_fortify" && -z $checked_twins ]]; then
        echo "limity makes no C library call that _FORTIFY_SOURCE can check: it is built with it, and claims nothing of it" >&2
        echo --nofortify
    fi
}
called_functions() { nm -D --undefined-only "$1" | awk '{print $NF}' | sort; }
deb_flags() { (export DEB_BUILD_MAINT_OPTIONS=hardening=+all && dpkg-buildflags --get "$1"); }
