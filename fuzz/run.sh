#!/usr/bin/env bash
# Builds the libFuzzer targets of the number texts, of GetDelimitedField, of the CSV reader and of
# the double writers with ASan + UBSan, runs each for a bounded time and prints how many inputs each
# one ran.
#
#   bash fuzz/run.sh [build folder]      (default: build-fuzz beside this folder)
#   FUZZ_SECONDS=60 bash fuzz/run.sh     (seconds per target, default 30)
#
# Exits non-zero when a target fails to build or finds an input that breaks one of its checks;
# the input is kept in <build folder>/artifacts/ and the end of the target's log is printed.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$(mkdir -p "${1:-$ROOT/build-fuzz}" && cd "${1:-$ROOT/build-fuzz}" && pwd)"
FUZZ_SECONDS="${FUZZ_SECONDS:-30}"
CXX="${FUZZ_CXX:-clang++}"

TARGETS=(fuzz_text_to_number fuzz_format_decimals_text fuzz_delimited_field fuzz_csv_reader
         fuzz_double_text)
SANITIZE=(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

# --- the compiler and the fuzzer runtime ------------------------------------------------------
fuzzer_toolchain_works() {
  command -v "$CXX" >/dev/null 2>&1 || return 1
  mkdir -p "$OUT/probe"
  printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' \
    >"$OUT/probe/probe.cpp"
  "$CXX" -std=c++20 -fsanitize=fuzzer,address,undefined "$OUT/probe/probe.cpp" \
    -o "$OUT/probe/probe" >/dev/null 2>&1
}

if ! fuzzer_toolchain_works; then
  echo "== Installing clang and its fuzzer runtime"
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -q \
    clang libclang-rt-14-dev
  if ! fuzzer_toolchain_works; then
    echo "error: $CXX cannot build a libFuzzer target with ASan and UBSan" >&2
    exit 1
  fi
fi

# --- build: the targets of fuzz/CMakeLists.txt, the layer libraries built for the fuzzer ------
echo "== Building the fuzz targets in $OUT"
cmake -S "$ROOT" -B "$OUT" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$CXX" \
  -DBREVANTO_FUZZ=ON -DBREVANTO_WITH_QT=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link ${SANITIZE[*]}" \
  -DCMAKE_EXE_LINKER_FLAGS="${SANITIZE[*]}" >"$OUT/configure.log" ||
  { cat "$OUT/configure.log"; exit 1; }
cmake --build "$OUT" -j "${JOBS:-$(nproc)}" --target "${TARGETS[@]}"
for target in "${TARGETS[@]}"; do ln -sf "fuzz/$target" "$OUT/$target"; done

# --- seed corpora and a dictionary ------------------------------------------------------------
write_seeds() {  # folder, then one seed per argument (printf escapes allowed)
  local dir="$1" i=0 seed
  shift
  rm -rf "$dir"
  mkdir -p "$dir"
  for seed in "$@"; do
    printf -- "$seed" >"$dir/seed$i"
    i=$((i + 1))
  done
}
NUMBER_SEEDS=('1.25' '-0.005' '1e500' ' 5 ' '.' '-.' 'a.b.c' '2.675' '999.995' '0.125' '+5e-3'
              '1.7976931348623157e308' '4.9e-324' '1e0000000000002' '449.0970501692575')
write_seeds "$OUT/seeds/fuzz_text_to_number" "${NUMBER_SEEDS[@]}"
write_seeds "$OUT/seeds/fuzz_format_decimals_text" "${NUMBER_SEEDS[@]}"
# field number, delimiter length, delimiter, text
write_seeds "$OUT/seeds/fuzz_delimited_field" '\002\001.1.25' '\001\001.12' '\002\001.12.' \
  '\003\001.a.b.c' '\002\002aaaaa' '\002\002::a::b' '\000\001.a.b' '\377\001.a.b' '\002\000a.b'
write_seeds "$OUT/seeds/fuzz_csv_reader" 'mode,flow,cv\ncv,20,\n' '\357\273\277a,b\r\n1,2\r\n' \
  '"x, y","say ""hi""",""\n' '"a\nb",c\n\n\nd' 'ab"c,d\n' '"a"b\n' '"open\n' ',,\n  \n'
# a double's eight bytes (little-endian), then a precision
write_seeds "$OUT/seeds/fuzz_double_text" '\000\000\000\000\000\000\360\077\002' \
  '\232\231\231\231\231\231\271\077\021' '\001\000\000\000\000\000\000\000' \
  '\000\000\000\000\000\000\020\000\000' '\377\377\377\377\377\377\357\177\003'
printf '%s\n' '"."' '"-"' '"+"' '" "' '"e"' '"E"' '"e-"' '"e500"' '"e308"' '"e-324"' \
  '"999999999999999"' '"000000000000000"' '"5"' >"$OUT/numbers.dict"

# --- run: two targets at a time (libFuzzer runs one thread each) -----------------------------
echo "== Running each target for ${FUZZ_SECONDS} s, two at a time"
mkdir -p "$OUT/artifacts"
run_target() {  # target: runs it, leaves its log and writes its exit status to <target>.status
  local target="$1" corpus="$OUT/corpus/$1" options
  mkdir -p "$corpus"
  options=(-max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -print_final_stats=0
           -artifact_prefix="$OUT/artifacts/$target-")
  [ "$target" = fuzz_delimited_field ] || [ "$target" = fuzz_csv_reader ] ||
    options+=(-dict="$OUT/numbers.dict")
  local code=0
  "$OUT/$target" "${options[@]}" "$corpus" "$OUT/seeds/$target" >"$OUT/$target.log" 2>&1 || code=$?
  echo "$code" >"$OUT/$target.status"
}
for ((i = 0; i < ${#TARGETS[@]}; i += 2)); do
  run_target "${TARGETS[i]}" &
  [ $((i + 1)) -ge ${#TARGETS[@]} ] || run_target "${TARGETS[i + 1]}" &
  wait
done
status=0
for target in "${TARGETS[@]}"; do
  log="$OUT/$target.log"
  if [ "$(cat "$OUT/$target.status")" = 0 ]; then
    done_line="$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -n 1 || true)"
    echo "$target: ${done_line:-finished, but libFuzzer printed no 'Done' line}"
    [ -n "$done_line" ] || status=1
  else
    echo "$target: FAILED (log $log)"
    tail -n 40 "$log"
    status=1
  fi
done
exit "$status"
