#!/usr/bin/env bash
# Installs the Debian packages that Karvel needs to build, run and test.
# Does nothing when they are all present; safe to run again.
set -euo pipefail

packages=(g++ make cmake qtbase5-dev libgl-dev libgl1-mesa-dri xvfb xauth fonts-dejavu-core
          libgtest-dev libbenchmark-dev libtriangle-dev nlohmann-json3-dev python3 python3-meshio
          clang libclang-rt-14-dev clang-format git
          pybind11-dev python3-dev python3-numpy python3-pytest libdxflib-dev python3-ezdxf)

as_root() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

is_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# Triangle lives in Debian's non-free component: add that component to the
# entries the machine already has, never a mirror of our own.
enable_non_free() {
    local deb822=/etc/apt/sources.list.d/debian.sources classic=/etc/apt/sources.list
    if [[ -f $deb822 ]]; then
        as_root sed -i -E '/^Components:/{/[[:space:]]non-free([[:space:]]|$)/!s/$/ non-free/}' "$deb822"
    fi
    if [[ -f $classic ]]; then
        as_root sed -i -E '/^deb(-src)?[[:space:]]/{/[[:space:]]non-free([[:space:]]|$)/!s/$/ non-free/}' "$classic"
    fi
}

missing=()
for package in "${packages[@]}"; do
    is_installed "$package" || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

enable_non_free
as_root apt-get update -qq
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
