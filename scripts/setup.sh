#!/usr/bin/env bash
# Installs what building rizidi needs, with --test what its tests need too,
# and with --wayland what the tests on a Wayland compositor need
# (scripts/ci_wayland.sh). On Debian and Ubuntu it uses apt-get (through sudo
# when not root); elsewhere it names the packages to install and stops.
#   bash scripts/setup.sh [--test] [--wayland]
set -euo pipefail

build_packages=(cmake make g++ pkg-config libsdl2-dev)
# The tests, the real-window tests under Xvfb, the package test (cpack with
# dpkg-shlibdeps, lintian, hardening-check from devscripts, appstreamcli,
# desktop-file-validate, groff for the man pages) and the style checks.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils imagemagick
    libx11-dev desktop-file-utils dpkg-dev file groff-base lintian devscripts appstream binutils
    clang-format clang-tidy)

# A headless compositor with XWayland, its screenshot and typing tools, and
# what the tests read its answers and processes with.
wayland_packages=(sway grim wtype xwayland jq procps)

packages=("${build_packages[@]}")
for option in "$@"; do
    case $option in
        --test) packages+=("${test_packages[@]}") ;;
        --wayland) packages+=("${wayland_packages[@]}") ;;
        *) echo "setup.sh: unknown option '$option' (--test, --wayland)" >&2; exit 2 ;;
    esac
done

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "rizidi: this is not a Debian or Ubuntu system; install these (or your system's equivalents) and run again:" >&2
    echo "  ${packages[*]}" >&2
    command -v cmake >/dev/null 2>&1 && command -v c++ >/dev/null 2>&1 && exit 0
    exit 1
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "rizidi: installing ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "rizidi: not root and no sudo; as root run: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Another apt may be running (an unattended upgrade, say): wait for it.
apt=(apt-get -q -o DPkg::Lock::Timeout=600)
"${sudo[@]}" "${apt[@]}" update
"${sudo[@]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
