# Shared by scripts/play, scripts/test and scripts/bench: set up, configure and build.
# Usage: source this file, then call cirrus_build PRESET [cmake --build options, e.g. --target cirrus]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# ccache hits across clones of the repository (CI builds a fresh clone each time).
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1

cirrus_setup_if_needed() {
  local need=0
  for tool in cmake ninja pkg-config clang-format clang-tidy; do command -v "$tool" >/dev/null 2>&1 || need=1; done
  for pc in bullet sdl2 SDL2_ttf epoxy openal sndfile; do
    pkg-config --exists "$pc" 2>/dev/null || need=1
  done
  [ -f /usr/include/nlohmann/json.hpp ] || need=1
  [ -f /usr/include/CLI/CLI.hpp ] || need=1
  [ -f /usr/include/stb/stb_image.h ] || need=1
  command -v Xvfb >/dev/null 2>&1 || need=1
  if [ "$need" -eq 1 ]; then "$ROOT/scripts/setup"; fi
}

# Test jobs: one per core.
cirrus_test_jobs() {
  nproc 2>/dev/null || echo 2
}

# Build jobs: one per core, but leave memory headroom on small machines: about 1.5 GiB
# per compiler.
cirrus_jobs() {
  local n mem_kib by_mem
  n=$(cirrus_test_jobs)
  mem_kib=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)
  if [ -n "$mem_kib" ]; then
    by_mem=$(( mem_kib / (1536 * 1024) ))
    [ "$by_mem" -lt 1 ] && by_mem=1
    [ "$by_mem" -lt "$n" ] && n=$by_mem
  fi
  echo "$n"
}

cirrus_build() {
  local preset="$1"; shift
  cirrus_setup_if_needed
  cd "$ROOT"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(cirrus_jobs)" "$@"
}
