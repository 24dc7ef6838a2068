# What every stage of CI shares; each stage sources it, and runs in the
# source tree with -euo pipefail (.ci/CMakeLists.txt).
[ -n "${LIMITY_CI_RUN:-}" ] || {
    echo "CI's stages run inside a run of CI's: bash .ci/run hands its arguments to ctest (-R STAGE)" >&2
    exit 2
}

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
    git -C "$copied_tree" init -q
    commit_all "$copied_tree" "$2"
}
# commit_all TREE MESSAGE: commits every file of the git work tree TREE, as
# CI, whoever runs it.
commit_all() {
    (cd "$1" && git add -A && git -c user.name=CI -c user.email=ci@localhost commit -qm "$2")
}

# lintian ARGUMENT...: lintian, with the temporary files that it leaves
# behind in a folder of their own, removed when it ends.
lintian() {
    local lintian_temporary status=0
    lintian_temporary=$(mktemp -d /tmp/limity-lintian.XXXXXX)
    TMPDIR=$lintian_temporary command lintian "$@" || status=$?
    rm -rf "$lintian_temporary"
    return $status
}

# lintian_passes DEB: lintian's verdict on the package DEB, its report shown:
# no error and no warning; the status is lintian's.
lintian_passes() {
    lintian -I --fail-on error,warning "$1"
}
# blhc_passes LOG: blhc's verdict on LOG, the log of a dpkg-buildpackage
# build, that every compile and link line carries Debian's flags with every
# hardening (PIE aside, which Debian's compilers give unasked); the status
# is blhc's.
blhc_passes() {
    blhc --debian --all "$1"
}

# tests_in REPORT STATUS: the names of the tests that the JUnit report of a
# ctest run, REPORT, gives STATUS (fail, notrun, run), one a line, sorted.
tests_in() {
    python3 -c '
import sys, xml.etree.ElementTree as tree
report, status = sys.argv[1:]
names = {case.get("name") for case in tree.parse(report).iter("testcase") if case.get("status") == status}
print("\n".join(sorted(names)))' "$@"
}
# output_of REPORT TEST: what TEST printed, as the JUnit report REPORT keeps
# it.
output_of() {
    python3 -c '
import sys, xml.etree.ElementTree as tree
report, name = sys.argv[1:]
for case in tree.parse(report).iter("testcase"):
    if case.get("name") == name:
        print("".join(out.text or "" for out in case.iter("system-out")))' "$@"
}
# tests_of BUILD LABEL: the names of the tests of the build folder BUILD
# that carry LABEL, one a line, sorted, from ctest's list for machines; not
# the fixtures that they require (wine's set-up), which carry none.
tests_of() {
    ctest --test-dir "$1" --show-only=json-v1 | python3 -c '
import json, sys
for test in sorted(json.load(sys.stdin)["tests"], key=lambda test: test["name"]):
    if any(sys.argv[1] in entry["value"] for entry in test.get("properties", []) if entry["name"] == "LABELS"):
        print(test["name"])' "$2"
}

# fail MESSAGE: says why the stage fails, and fails it.
fail() {
    echo "$*" >&2
    exit 1
}
# skip REASON: says why the stage cannot run here, as tests/skipped.cmake
# reads a reason, and skips it.
skip() {
    printf '%s: Skipped\n%s\n[  SKIPPED ] %s\n' "$LIMITY_CI_STAGE" "$*" "$LIMITY_CI_STAGE"
    exit 77
}

# sample_sweep: the folder of the sample sweep, with limity's table of it,
# which the stage sample-sweep made.
sample_sweep() {
    [ -f "$LIMITY_CI_RUN/sample/limity.dat" ] || fail "no sample sweep: the stage needs the fixture sample"
    echo "$LIMITY_CI_RUN/sample"
}

# preset_folder PRESET: the build folder of the configure preset PRESET.
preset_folder() {
    python3 -c '
import json, sys
presets = {preset["name"]: preset for preset in json.load(open("CMakePresets.json"))["configurePresets"]}
def folder(name):
    preset = presets[name]
    if "binaryDir" in preset:
        return preset["binaryDir"]
    inherits = preset.get("inherits", [])
    return next(filter(None, map(folder, [inherits] if isinstance(inherits, str) else inherits)), None)
print(folder(sys.argv[1]).replace("${sourceDir}", ".").replace("${presetName}", sys.argv[1]))' "$1"
}
# preset_build PRESET: configures and builds the preset, and prints its
# build folder.
preset_build() {
    local build
    build=$(preset_folder "$1")
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" >/dev/null
    realpath "$build"
}

# test_preset_report WORKFLOW: the JUnit report that the test preset of the
# workflow preset WORKFLOW writes, as its preset names it.
test_preset_report() {
    python3 - "$1" <<'END'
import json, sys
presets = json.load(open("CMakePresets.json"))
workflow = next(preset for preset in presets["workflowPresets"] if preset["name"] == sys.argv[1])
test = next(step["name"] for step in workflow["steps"] if step["type"] == "test")
print(next(preset for preset in presets["testPresets"] if preset["name"] == test)["output"]["outputJUnitFile"])
END
}

# report_of BUILD: the file that this stage's ctest runs in the build folder
# BUILD write their JUnit report to, each over the one before.
report_of() {
    local reports=$LIMITY_CI_RUN/reports/$LIMITY_CI_STAGE folder
    folder=$(realpath -m "$1")
    mkdir -p "$reports"
    echo "$reports/${folder//\//%}.xml"
}
# suite BUILD ARGUMENT...: ctest in the build folder BUILD with the
# ARGUMENTs, its report where report_of names it.
suite() {
    local build=$1 report
    shift
    report=$(report_of "$build")
    rm -f "$report"
    ctest --test-dir "$build" --output-junit "$report" "$@"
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

# allow_skips REPORT [NAME=WHY...]: the test run whose JUnit report is
# REPORT skipped no test but the NAMEs, each of which skips here for its WHY;
# any other skip fails CI. A new reason to skip is a change to these lists,
# made on purpose.
allow_skips() {
    local report=$1 entry names=()
    shift
    for entry in "$@"; do
        names+=("${entry%%=*}")
        echo "may skip: ${entry%%=*}, as ${entry#*=}"
    done
    cmake "-DALLOWED=$(IFS=';' && echo "${names[*]}")" -P tests/skipped.cmake "$report"
}
# require_skips REPORT NAME...: the test run whose report is REPORT skipped
# each NAME, for a reason it gave.
require_skips() {
    local report=$1 name skips
    shift
    skips=$(cmake -P tests/skipped.cmake "$report" 2>&1)
    for name in "$@"; do
        grep -q "^skipped $name: ." <<<"$skips" || fail "$name did not skip in the run of $report, where it must"
    done
}
# allow_skips_of BUILD: allow_skips on the stage's last suite run in BUILD,
# with the skips that a build of its kind allows: a Windows build, one whose
# programs run through qemu, a static one.
allow_skips_of() {
    local build=$1 skips=()
    if [ "$(built_for "$build")" = Windows ]; then
        skips+=("limity_run.table_whose_close_fails=a Windows program has no close to preload")
    elif emulated "$build"; then
        skips+=("limity_run.table_whose_close_fails=limity runs through qemu, which a preloaded library does not reach")
        skips+=("limity_run.every_address_space_limit_from_the_least_it_starts_in=the limit would bind qemu instead")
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
    elif [ "$(cached "$build" LIMITY_SANITIZE)" = ON ]; then
        skips+=("limity_run.every_address_space_limit_from_the_least_it_starts_in=a sanitized build cannot run under an address-space limit")
    fi
    allow_skips "$(report_of "$build")" "${skips[@]}"
}

# allow_skips_under_wine BUILD: allow_skips with the skips of a Windows
# limity.exe run under wine by the tests of BUILD, a build for this machine.
allow_skips_under_wine() {
    local counted skips=() not_its_own="limity.exe runs under wine, whose system calls are not limity's own"
    for counted in limit_file_fault.a_read_that_fails limity_run.limit_file_of_up_to_64_kib_is_read_at_once \
        limity_run.messages_are_written_in_blocks_of_4_kib output_fault.a_write_that_fails_once \
        limity_run.a_signal_that_asks_limity_to_stop; do
        skips+=("$counted=$not_its_own")
    done
    for counted in limity_run.table_larger_than_the_file_size_limit output_fault.messages_larger_than_the_file_size_limit; do
        skips+=("$counted=a Windows program has no signal for the limit on the size of files to set aside")
    done
    local test
    for test in disk_that_fills_while_the_table_is_written table_that_links_to_a_file_on_a_disk_that_fills; do
        skips+=("small_disk.$test=wine's server opens the files, and would not see the test's own mount")
    done
    allow_skips "$(report_of "$1")" "${skips[@]}" \
        "limity_run.every_address_space_limit_from_the_least_it_starts_in=the limit would bind wine instead" \
        "limity_run.table_whose_close_fails=limity runs through wine, which a preloaded library would not reach" \
        "limity_run.table_that_links_to_a_pipe_whose_reader_leaves=wine's server opens the pipe for reading too" \
        "limity_run.a_second_signal_ends_a_table_open_that_waits=no file on Windows is a named pipe"
}
# suite_under_wine PROGRAM: the end-to-end suite of build/, this machine's
# build, run against the Windows limity.exe PROGRAM under wine, by the
# command docs/testing.md gives for it, with the skips that it allows.
suite_under_wine() {
    local command
    command=$(sed -n 's/^    \(LIMITY_EXE="$PWD\/zip\/limity.exe" LIMITY_RUNNER=wine ctest --test-dir build .*\)$/\1/p' docs/testing.md)
    [ -n "$command" ] || fail "docs/testing.md gives no command that runs the suite of build/ against limity.exe under wine"
    echo "-- the end-to-end suite of build/ against $1, as docs/testing.md runs it: $command"
    bash -c "${command/\$PWD\/zip\/limity.exe/$1} --output-on-failure --output-junit $(printf %q "$(report_of build)")"
    allow_skips_under_wine build
}

# suite_against LABEL PROGRAM BUILD: the end-to-end suite of the build folder
# BUILD run against PROGRAM, with the skips that BUILD allows. A Windows
# build's tests name the host's files as drive Z:.
suite_against() {
    local label=$1 program=$2 build=$3
    echo "-- the end-to-end suite against $label"
    [ "$(built_for "$build")" != Windows ] || program=Z:$program
    LIMITY_EXE=$program suite "$build" -L end-to-end --output-on-failure
    allow_skips_of "$build"
}

# packages: the folder of the packages built from a clone of the commit, which
# the stage built-packages made; build_log KIND names the verbose log of
# each package's build.
packages() {
    [ -f "$LIMITY_CI_RUN/packages/PACKAGES" ] || fail "no packages: the stage needs the fixture packages"
    echo "$LIMITY_CI_RUN/packages"
}
build_log() {
    [ -f "$LIMITY_CI_RUN/build-logs/$1.log" ] || fail "build-packages left no build log of the $1 package"
    echo "$LIMITY_CI_RUN/build-logs/$1.log"
}
# build_packages_in LOG TREE ARGUMENT...: TREE's own packaging/build-packages,
# run with the ARGUMENTs, what it printed in LOG and shown; its status is the
# script's.
build_packages_in() {
    local log=$1 tree=$2 status=0
    shift 2
    "$tree/packaging/build-packages" "$@" >"$log" 2>&1 || status=$?
    cat "$log"
    return $status
}
# said_refusal LOG WHY TREE ARGUMENT...: build_packages_in fails, saying WHY
# (a fixed string) in a line of its own.
said_refusal() {
    local log=$1 why=$2
    shift 2
    if build_packages_in "$log" "$@"; then
        fail "build-packages made what it had to refuse"
    fi
    grep -qF -- "$why" "$log" || fail "build-packages refused, but did not say: $why"
}
# refused LOG WHY TREE ARGUMENT...: said_refusal, and no package built first.
refused() {
    said_refusal "$@"
    ! grep -q "^building the" "$1" || fail "build-packages built a package before it refused"
}
# refused_once_made LOG WHY TREE DIR ARGUMENT...: said_refusal, for what
# build-packages can find only once cpack has made a package: DIR holds what
# it held before, and no more.
refused_once_made() {
    local dir=$4 before
    mkdir -p "$dir"
    before=$(entries_of "$dir")
    said_refusal "$@"
    [ "$(entries_of "$dir")" = "$before" ] || fail "a refused run changed $dir"
}
# entries_of FOLDER: what FOLDER holds, a line each: its kind, its name, and
# a file's SHA-256 or a link's target.
entries_of() {
    (cd "$1" && find . -mindepth 1 -printf '%y %P %l\n' | sort && find . -type f -exec sha256sum {} + | sort)
}

# package KIND: the package of that kind that build-packages made, as its
# list of them, PACKAGES, names it.
package() {
    local folder kind file found=""
    folder=$(packages)
    while read -r kind file; do
        [[ $kind != "#"* ]] || continue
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

# debian_arch_of BUILD: the machine that the build folder BUILD's compiler
# makes programs for, as Debian names it; nothing for a system that Debian
# does not build for (Windows).
debian_arch_of() {
    local compiler target
    compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$1"/CMakeFiles/*/CMakeCXXCompiler.cmake)
    target=$("$compiler" -dumpmachine)
    dpkg-architecture -t "$target" -qDEB_HOST_ARCH 2>/dev/null || true
}

# prove_hardening KIND ARCH: every compile and link line in the verbose log of
# the KIND package's build, for the Debian machine ARCH, carries each flag
# that dpkg-buildflags gives with every hardening, and each that
# docs/packaging.md promises, and no later flag undoes one of them.
prove_hardening() {
    local kind=$1 arch=$2 log clone=$LIMITY_CI_RUN/clone/limity
    log=$(build_log "$kind")
    flags_of() { (cd "$clone" && DEB_HOST_ARCH=$arch DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
    local promised=(-fstack-protector-strong -fstack-clash-protection) linked=(-Wl,-z,relro -Wl,-z,now)
    case $arch in
    amd64 | i386) promised+=(-fcf-protection) ;;
    arm64) promised+=(-mbranch-protection=standard) ;;
    esac
    python3 - "$kind" "$log" "$(flags_of CPPFLAGS) $(flags_of CXXFLAGS) ${promised[*]}" \
        "$(flags_of CXXFLAGS) $(flags_of LDFLAGS) ${promised[*]} ${linked[*]}" <<'EOF'
import re, sys
kind, log, compile_flags, link_flags = sys.argv[1:]
compiler = re.compile(r"(^|/)([\w.-]+-)?(c\+\+|g\+\+|clang\+\+)(-[\d.]+)?$")

def undoes(later, flag):
    """Whether the flag `later`, after `flag`, takes back what it gives."""
    if flag.startswith("-D_FORTIFY_SOURCE="):
        return later == "-U_FORTIFY_SOURCE" or re.fullmatch(r"-D_FORTIFY_SOURCE(=0?)?", later) is not None
    if flag.startswith("-fcf-protection"):
        return later.startswith("-fcf-protection=") and later != "-fcf-protection=full"
    if flag.startswith("-mbranch-protection="):
        return later.startswith("-mbranch-protection=") and later != flag
    if flag == "-fstack-protector-strong":
        return later in ("-fno-stack-protector", "-fstack-protector")
    if flag.startswith("-f"):
        return later == "-fno-" + flag[2:]
    return {"-Wl,-z,now": "-Wl,-z,lazy", "-Wl,-z,relro": "-Wl,-z,norelro"}.get(flag) == later

# dpkg-buildflags maps the folder it is asked in (-ffile-prefix-map=FOLDER=.):
# the packages are built in a folder of build-packages' own, which takes the
# flag there.
def mapped(word):
    return re.sub(r"^-ffile-prefix-map=.+=\.$", "-ffile-prefix-map=SOURCE=.", word)

compile_flags = " ".join(map(mapped, compile_flags.split()))
link_flags = " ".join(map(mapped, link_flags.split()))
lines = {"compile": [], "link": []}
for line in open(log, errors="replace"):
    words = [mapped(word) for word in line.split()]
    if words and compiler.search(words[0]) and "-o" in words:
        lines["compile" if "-c" in words else "link"].append(words)
faults = []
for what, required in (("compile", compile_flags.split()), ("link", link_flags.split())):
    if not lines[what]:
        sys.exit(f"the {kind} package's build log shows no {what} line: is it verbose?")
    for words in lines[what]:
        target = words[words.index("-o") + 1]
        for flag in dict.fromkeys(required):
            if flag not in words:
                faults.append(f"the {what} line of {target} lacks {flag}")
                continue
            last = len(words) - 1 - words[::-1].index(flag)
            taken_back = [later for later in words[last + 1:] if undoes(later, flag)]
            if taken_back:
                faults.append(f"the {what} line of {target} takes {flag} back with {taken_back[0]}")
if not any(words[words.index("-o") + 1] == "limity" for words in lines["link"]):
    faults.append("no line links limity")
if faults:
    sys.exit(f"the {kind} package's build:\n" + "\n".join(faults))
every = " ".join(dict.fromkeys(compile_flags.split() + link_flags.split()))
print(f"the {kind} package's build: {len(lines['compile'])} compile and {len(lines['link'])} link lines, "
      f"each with {every}")
EOF
}

# load_hardening_options: sets hardening_options to the options of
# hardening-check for the programs of the packages built for this machine,
# and says why each stands, as the stage hardening-options worked them out.
load_hardening_options() {
    local file=$LIMITY_CI_RUN/hardening-options line
    [ -f "$file" ] || fail "no options of hardening-check: the stage needs the fixture hardening"
    hardening_options=()
    while IFS= read -r line; do
        hardening_options+=("${line%%: *}")
        echo "hardening-check is told ${line%%: *}: ${line#*: }"
    done <"$file"
}
# find_hardening_options: those options, a line "OPTION: WHY" each. Each
# that leaves a count out stands only where the .deb's build lines prove the
# flag.
find_hardening_options() {
    prove_hardening deb "$(dpkg --print-architecture)" >&2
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
        echo "${BASH_REMATCH[0]}: an x86-64 program has no ARM branch protection"
    fi
    if [ $start_files_marked = no ]; then
        echo "--nocfprotection: every line of the .deb's build carries -fcf-protection, but this C library's" \
            "start files carry no mark of control-flow protection, so the program cannot"
    fi
    # _FORTIFY_SOURCE checks only the C library calls with a buffer size the
    # compiler knows. Where limity makes no such call, the .deb's limity
    # calls the same functions as its twin, the .deb's own preset built with
    # the one change -U_FORTIFY_SOURCE, and no checked twin of one: then
    # there is nothing to claim, and hardening-check and lintian, which look
    # for the checked twins, are told so. Unpacked into a folder of its own:
    # the machine's packages stay as they are.
    local deb deb_root unfortified deb_cppflags with_fortify without_fortify checked_twins
    deb=$(package deb)
    scratch deb_root deb
    dpkg -x "$deb" "$deb_root"
    deb_cppflags=$(deb_flags CPPFLAGS)
    [[ $deb_cppflags =~ -D_FORTIFY_SOURCE=[0-9] ]] || fail "dpkg-buildflags gives no _FORTIFY_SOURCE here"
    local fortify=${BASH_REMATCH[0]}
    scratch unfortified unfortified
    CXXFLAGS="${deb_cppflags/$fortify/-U_FORTIFY_SOURCE} $(deb_flags CXXFLAGS)" LDFLAGS=$(deb_flags LDFLAGS) \
        cmake --preset package-deb -B "$unfortified" >/dev/null
    [[ $(cmake --build "$unfortified" --target limity --verbose) == *-U_FORTIFY_SOURCE* ]] ||
        fail "the .deb's twin without _FORTIFY_SOURCE was not compiled with -U_FORTIFY_SOURCE"
    with_fortify=$(called_functions "$deb_root/usr/bin/limity")
    without_fortify=$(called_functions "$unfortified/limity")
    checked_twins=$(grep -E '_chk(@|$)' <<<"$with_fortify" || true) # such as __printf_chk; not __stack_chk_fail
    if [[ $with_fortify == "$without_fortify" && -z $checked_twins ]]; then
        echo "--nofortify: every line of the .deb's build carries $fortify, but limity makes no C" \
            "library call with a buffer size the compiler knows: it calls the same functions without it, and" \
            "no checked twin, so there is nothing to claim"
    fi
}
called_functions() { nm -D --undefined-only "$1" | awk '{print $NF}' | sort; }
deb_flags() { (export DEB_BUILD_MAINT_OPTIONS=hardening=+all && dpkg-buildflags --get "$1"); }
# links_resolve README: every link of README (Markdown, gzipped or not) to a
# file, its anchor dropped, names one that README's own folder holds.
links_resolve() {
    local target folder links
    [ -f "$1" ] || fail "there is no $1"
    folder=$(dirname "$1")
    links=$(zcat -f "$1" | grep -oE '\]\([^)]+\)' | sed 's/^](//;s/)$//')
    [ -n "$links" ] || fail "$1 has no link, not even to its picture"
    while read -r target; do
        target=${target%%#*}
        [ -n "$target" ] && [[ $target != *://* ]] || continue
        [ -e "$folder/$target" ] || fail "$1 links $target, which its package lacks"
    done <<<"$links"
    echo "$1: every link names a file that it comes with"
}
# readme_command PATTERN: the first of the README's indented lines that
# PATTERN (a sed regular expression) matches whole, its indent taken off: a
# command of the README, to run as it stands.
readme_command() {
    sed -n "s/^    \($1\)$/\1/p" README.md | head -n1
}
# readme_block README LEAD: the indented lines of README (CR LF or LF) after
# the first line that starts with LEAD, up to the blank line that ends them,
# their indent taken off.
readme_block() {
    tr -d '\r' <"$1" | awk -v lead="$2" '
        !found && index($0, lead) == 1 { found = 1; next }
        found && /^    / { sub(/^    /, ""); print; inside = 1; next }
        found && inside { exit }'
}
