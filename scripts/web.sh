#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (index.html, rizidi.js,
# rizidi.wasm) and rizidi-replay for Node (rizidi-replay.js with its .wasm),
# installing what is missing on Debian or Ubuntu as scripts/setup.sh does.
# SDL2 for the web is built from the source of the system's own libsdl2 and kept
# in the cache outside the clone, keyed on that source and on the toolchain.
# With --serve, serves build-web/ on 127.0.0.1 afterwards; with --test it also
# installs what the browser tests need (Chromium, npm, clang-tidy), as
# scripts/ci_web.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: bash scripts/web.sh [--serve] [--port N] [--sdl-source FILE] [--test]"
fail() {
    echo "web: $*" >&2
    exit 1
}

serve=false
test_tools=false
port=8000
sdl_source_args=()
while (($# > 0)); do
    case $1 in
        --serve) serve=true; shift ;;
        --test) test_tools=true; shift ;;
        --port)
            [[ $# -ge 2 ]] || fail "--port needs a number ($usage)"
            [[ $2 =~ ^[0-9]+$ ]] && ((10#$2 >= 1 && 10#$2 <= 65535)) || fail "--port must be from 1 to 65535, not '$2'"
            port=$((10#$2))
            shift 2
            ;;
        --sdl-source)
            [[ $# -ge 2 ]] || fail "--sdl-source needs a file ($usage)"
            sdl_source_args=(--sdl-source "$2")
            shift 2
            ;;
        --help) echo "$usage"; exit 0 ;;
        *) fail "unknown option '$1' ($usage)" ;;
    esac
done

setup=(--web)
$test_tools && setup+=(--browser)
bash scripts/setup.sh "${setup[@]}" || fail "cannot install what the browser build needs"
command -v emcmake >/dev/null 2>&1 || fail "emcmake is missing: install Emscripten 3.1 (scripts/setup.sh --web names the packages)"

# Emscripten 3.1.6 looks for acorn among the system's Node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# shellcheck source=tests/harness/sdl_source.sh
source tests/harness/sdl_source.sh
sdl_source "${sdl_source_args[@]}" || exit 1

# Only what the game uses: video for the keys, events, the game controllers
# and timers, on the page's one thread. The page shows its frames itself, so
# neither SDL's blitters (SDL_LEAN_AND_MEAN), which were more than half of its
# code, nor its OpenGL need come along; and as nothing of SDL runs on the
# game's path, it is built for size.
sdl_flags=(-DCMAKE_BUILD_TYPE=MinSizeRel -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
    -DSDL_AUDIO=OFF -DSDL_JOYSTICK=ON -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF
    -DSDL_RENDER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_CCACHE=OFF
    -DCMAKE_C_FLAGS=-DSDL_LEAN_AND_MEAN=1)
toolchain=$(emcc -v 2>&1 | grep -i -E 'emcc|clang version' || true)
[[ -n $toolchain ]] || fail "emcc does not say its version; is Emscripten installed?"
sdl_key=$(printf '%s\n' "$SDL_SOURCE_SHA256" "$toolchain" "${sdl_flags[@]}" | sha256sum | cut -c1-16)
sdl_build_cached web "$sdl_key" emcmake cmake "${sdl_flags[@]}" || fail "cannot build SDL2 for the web"

# The closure compiler, as platform/web/package-lock.json pins it, from the
# npm registry once into the cache (Debian's is too old for this Emscripten).
closure=$RIZIDI_CACHE/closure-$(cat platform/web/package.json platform/web/package-lock.json | sha256sum | cut -c1-16)
if [[ ! -x $closure/node_modules/.bin/google-closure-compiler ]]; then
    command -v npm >/dev/null 2>&1 || fail "npm is missing (scripts/setup.sh --web names the package)"
    rm -rf "$closure.partial" && mkdir -p "$closure.partial"
    cp platform/web/package.json platform/web/package-lock.json "$closure.partial/"
    npm ci --prefix "$closure.partial" --no-audit --no-fund --loglevel=error >&2 ||
        fail "cannot install the closure compiler from the npm registry"
    rm -rf "$closure" && mv "$closure.partial" "$closure"
fi

mkdir -p build-web
if ! emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DSDL2_DIR="$SDL_CONFIG_DIR" \
    -DRIZIDI_CLOSURE_COMPILER="$closure/node_modules/.bin/google-closure-compiler" -DRIZIDI_BUILD_TESTS=OFF -DRIZIDI_BUILD_BENCHMARKS=OFF >build-web/configure.log 2>&1; then
    cat build-web/configure.log >&2
    fail "configuring build-web/ failed"
fi
cmake --build build-web -j "$(nproc)"
for file in index.html rizidi.js rizidi.wasm rizidi-replay.js rizidi-replay.wasm; do
    [[ -s build-web/$file ]] || fail "the build left no build-web/$file"
done
echo "web: built build-web/ (index.html, rizidi.js, rizidi.wasm; rizidi-replay.js for Node)"

if $serve; then
    exec python3 - "$port" build-web <<'EOF'
import functools
import http.server
import sys

port, folder = int(sys.argv[1]), sys.argv[2]
http.server.SimpleHTTPRequestHandler.extensions_map.update({".wasm": "application/wasm", ".webmanifest": "application/manifest+json"})
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError as error:
    sys.exit(f"web: cannot serve on 127.0.0.1:{port}: {error.strerror}")
print(f"web: serving {folder}/ at http://127.0.0.1:{port}/ (Ctrl+C stops)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
EOF
fi
