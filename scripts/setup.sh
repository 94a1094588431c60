#!/usr/bin/env bash
# Installs what building rizidi needs, and with each option what more a
# part needs: --test its tests, --wayland the tests on a Wayland compositor
# (scripts/ci_wayland.sh), --windows the Windows build (scripts/windows.sh),
# --wine its checks under Wine (scripts/ci_windows.sh), --web the browser build
# (scripts/web.sh), --browser its checks in Chromium (scripts/ci_web.sh),
# --release what scripts/release.sh needs beside the builds (with --windows
# and --web for theirs), and --reproducible what scripts/reproducible_test.sh
# compares releases with. On
# Debian and Ubuntu it uses apt-get (through sudo when not root); elsewhere it
# names the packages to install and stops.
#   bash scripts/setup.sh [--test] [--wayland] [--windows] [--wine] [--web] [--browser] [--release] [--reproducible]
set -euo pipefail

build_packages=(cmake make g++ pkg-config libsdl2-dev)
# The tests, the real-window tests under Xvfb (openbox for full screen), the
# package test (cpack with dpkg-shlibdeps, lintian, hardening-check from
# devscripts, appstreamcli, desktop-file-validate, groff for the man pages)
# and the style checks (which list the files git tracks).
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils imagemagick openbox
    libx11-dev desktop-file-utils dpkg-dev file groff-base lintian devscripts appstream binutils
    clang-format clang-tidy git)
# The fuzz stage (scripts/ci_fuzz.sh): clang with libFuzzer and the sanitizers' runtimes, llvm's symbolizer for their reports.
test_packages+=(clang libclang-rt-14-dev llvm)

# A headless compositor with XWayland, its screenshot and typing tools, and
# what the tests read its answers and processes with.
wayland_packages=(sway grim wtype xwayland jq procps)

# The MinGW-w64 cross-compiler with the standard library's threads, and what
# builds SDL and packs the zip; Wine with a window manager, a terminal for
# Ctrl+C and unzip for its checks.
windows_packages=(ninja-build g++-mingw-w64-x86-64-posix zip xz-utils)
wine_packages=(wine wine64 openbox tmux unzip)

# Emscripten brings its own clang, binaryen and Node, and npm fetches the
# closure compiler it minifies the page's JavaScript with; the three browser
# engines (Chromium, Firefox ESR, and WebKit's MiniBrowser with its WebDriver,
# under Xvfb with openbox) and clang-tidy for the browser checks, and npm for
# their packages. Node from elsewhere may bring its own npm.
web_packages=(emscripten python3)
browser_packages=(chromium firefox-esr webkit2gtk-driver xvfb openbox clang-tidy)
command -v npm >/dev/null 2>&1 || web_packages+=(npm) browser_packages+=(npm)

# A release: dpkg-shlibdeps for the package's dependencies and git for the
# commit. Its check: Debian's diffoscope, with the tools it looks into
# packages, archives and programs with, and the locale sources that the
# check makes a locale of its own from.
release_packages=(dpkg-dev git)
reproducible_packages=(diffoscope python3-debian binutils-multiarch libarchive-tools unzip xxd wabt locales)

packages=("${build_packages[@]}")
for option in "$@"; do
    case $option in
        --test) packages+=("${test_packages[@]}") ;;
        --wayland) packages+=("${wayland_packages[@]}") ;;
        --windows) packages+=("${windows_packages[@]}") ;;
        --wine) packages+=("${wine_packages[@]}") ;;
        --web) packages+=("${web_packages[@]}") ;;
        --browser) packages+=("${browser_packages[@]}") ;;
        --release) packages+=("${release_packages[@]}") ;;
        --reproducible) packages+=("${reproducible_packages[@]}") ;;
        *) echo "setup.sh: unknown option '$option' (--test, --wayland, --windows, --wine, --web, --browser, --release, --reproducible)" >&2; exit 2 ;;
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
