#!/usr/bin/env bash
# Builds the game for a phone's browser (WebAssembly + WebGL 2) into build-web/, and with
# --serve serves the page on localhost. Bullet and SQLite are built for the web from
# Debian's source packages, fetched into build-web/src (never committed).
#
#   scripts/web.sh                 build build-web/site/
#   scripts/web.sh --serve [PORT]  build, then serve it on http://localhost:PORT (8080)
#   scripts/web.sh --serve --lan   serve on every network address, for a phone on the LAN
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-web"
serve=0
lan=0
port=8080
# Builds share the machine: three jobs at most, fewer on a smaller one.
jobs="$(( $(nproc) < 3 ? $(nproc) : 3 ))"
while [ $# -gt 0 ]; do
    case "$1" in
    --serve)
        serve=1
        if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then port="$2"; shift; fi
        ;;
    --lan) lan=1 ;;
    -h | --help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web: unknown option '$1' (see --help)" >&2; exit 2 ;;
    esac
    shift
done

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"
    elif command -v sudo >/dev/null 2>&1; then sudo "$@"
    else echo "web: '$*' needs root or sudo" >&2; exit 1
    fi
}

# --- what the build needs ---------------------------------------------------------------
packages=(emscripten cmake ninja-build nlohmann-json3-dev libstb-dev fonts-dejavu-core dpkg-dev tcl python3
    python3-fonttools)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
    echo "web: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -qq
    updated=1
    as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The libraries come from Debian's source packages: the source lists are switched on once.
sources=/etc/apt/sources.list.d/debian.sources
mkdir -p "$out/src"
if ! ls -d "$out"/src/bullet-*/ "$out"/src/sqlite3-*/ >/dev/null 2>&1; then
    if [ -f "$sources" ] && ! grep -q '^Types:.*deb-src' "$sources"; then
        echo "web: enabling Debian's source packages in $sources"
        as_root sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
        updated=0
    fi
    [ "$updated" -eq 1 ] || as_root apt-get update -qq
    (cd "$out/src" && apt-get source -qq bullet sqlite3)
fi
bullet_src="$(ls -d "$out"/src/bullet-*/ | head -1)"
sqlite_src="$(ls -d "$out"/src/sqlite3-*/ | head -1)"

# Emscripten's optimiser looks for acorn among Debian's node modules.
export NODE_PATH=/usr/share/nodejs
lib="$out/lib"
mkdir -p "$lib"

# --- Bullet -----------------------------------------------------------------------------
if [ ! -f "$lib/bullet/lib/libBulletDynamics.a" ]; then
    echo "web: building Bullet for wasm"
    emcmake cmake -S "$bullet_src" -B "$out/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$lib/bullet" -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
        -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
        -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
    cmake --build "$out/bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath
    mkdir -p "$lib/bullet/lib" "$lib/bullet/include"
    find "$out/bullet" -name 'lib*.a' -exec cp {} "$lib/bullet/lib/" \;
    (cd "$bullet_src/src" && find . -name '*.h' -exec cp --parents {} "$lib/bullet/include/" \;)
fi

# --- SQLite -----------------------------------------------------------------------------
if [ ! -f "$lib/sqlite/libsqlite3.a" ]; then
    echo "web: building SQLite for wasm"
    mkdir -p "$out/sqlite" "$lib/sqlite"
    # The one-file form is generated from the source tree by its own make rule.
    if [ ! -f "$out/sqlite/sqlite3.c" ]; then
        (cd "$out/sqlite" && "$sqlite_src/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
    fi
    # One thread, no extension loading: a page has neither.
    emcc -O2 -c "$out/sqlite/sqlite3.c" -o "$out/sqlite/sqlite3.o" \
        -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_SYNCHRONOUS=1
    emar rcs "$lib/sqlite/libsqlite3.a" "$out/sqlite/sqlite3.o"
    cp "$out/sqlite/sqlite3.h" "$lib/sqlite/"
fi

# --- the game ---------------------------------------------------------------------------
echo "web: building the game"
emcmake cmake -S "$root/web" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBOWLINE_WEB_LIBS="$lib" >/dev/null
cmake --build "$out/game" -j "$jobs"
site="$out/site"
mkdir -p "$site"
files=(index.html bowline.js bowline.wasm bowline.data)
cp "$root/web/index.html" "$out/game/bowline.js" "$out/game/bowline.wasm" "$out/game/bowline.data" "$site/"
# Each file also compressed beside it, for the server to send to a browser that takes gzip.
for f in "${files[@]}"; do gzip -9 -n -k -f "$site/$f"; done
raw=0; packed=0
for f in "${files[@]}"; do
    raw=$((raw + $(stat -c %s "$site/$f"))); packed=$((packed + $(stat -c %s "$site/$f.gz")))
done
echo "web: the page is in $site ($((raw / 1024)) KiB, $((packed / 1024)) KiB compressed)"

if [ "$serve" -eq 1 ]; then
    address=127.0.0.1
    if [ "$lan" -eq 1 ]; then
        address=0.0.0.0
        echo "web: serving on every network address; open http://$(hostname -I | awk '{print $1}'):$port/ on the phone"
    fi
    echo "web: http://localhost:$port/ (Ctrl+C stops)"
    exec python3 "$root/web/serve.py" "$site" "$port" "$address"
fi
