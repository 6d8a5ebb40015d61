#!/usr/bin/env bash
# Builds the web version, checks the font check (tests/web/font-cut-test.sh) and plays the
# page in headless Chromium (tests/web/page-test.mjs): the server's answers, the first frame,
# a touch volley and its vibration, the Vibration switch, the bot, a reload that keeps the
# save, a refused second tab, a damaged save downloaded and set aside. Screenshots and
# figures go to build-web/test/. Fails (non-zero) when any of it fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/web.sh"
missing=()
for p in chromium nodejs; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    [ "$(id -u)" -eq 0 ] && as_root=() || as_root=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
bash "$root/tests/web/font-cut-test.sh" "$root/build-web/game/fonts/DejaVuSans-Bold.ttf"
out="$root/build-web/test"
mkdir -p "$out"
# A port the system is not using, on this machine only.
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 "$root/web/serve.py" "$root/build-web/site" "$port" >"$out/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
    sleep 0.1
done
node "$root/tests/web/page-test.mjs" "http://127.0.0.1:$port/" "$out"
