#!/usr/bin/env bash
# Installs what a fresh machine lacks: the compilers (g++; clang++ with its sanitizer runtimes, also
# for the fuzz target), CMake, GoogleTest, Google Benchmark, the glTF library, the Draco and
# meshoptimizer decoders, and Chromium (a test opens norvak's --html page in it, headless). Safe to
# run again; it only installs what is missing.
set -euo pipefail

packages=(g++ clang libclang-rt-14-dev cmake make libgtest-dev libgmock-dev googletest libbenchmark-dev libtinygltf-dev nlohmann-json3-dev libstb-dev libdraco-dev libmeshoptimizer-dev chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# Node.js tools the tests run on written glTF files (the Khronos validator, glTF-Transform).
if ! command -v npm >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq nodejs npm
fi
cd "$(dirname "$0")/.."
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
