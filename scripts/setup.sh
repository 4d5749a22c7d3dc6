#!/usr/bin/env bash
# Installs what a fresh machine lacks: the compiler, CMake, GoogleTest, Google Benchmark and the
# glTF library. Safe to run again; it only installs what is missing.
set -euo pipefail

packages=(g++ cmake make libgtest-dev libgmock-dev googletest libbenchmark-dev libtinygltf-dev nlohmann-json3-dev libstb-dev)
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
