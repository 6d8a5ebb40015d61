#!/usr/bin/env python3
"""Serves the built page (build-web/site) for a browser on this machine or a phone nearby.

  serve.py SITE PORT [ADDRESS]     ADDRESS 127.0.0.1 unless given (0.0.0.0: every address)

A file with a gzip twin beside it (bowline.wasm.gz) is sent compressed to a browser that takes
gzip. Every answer names its type (application/wasm for the game) and is kept by the browser
only while it still matches: "no-cache" with an ETag, so a rebuilt page is never stale and an
unchanged one costs a 304.
"""

import email.utils
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".json": "application/json",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], "application/octet-stream")

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's own address
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        accepts = self.headers.get("Accept-Encoding", "")
        gzipped = path + ".gz"
        compressed = "gzip" in accepts and os.path.isfile(gzipped)
        sent = gzipped if compressed else path
        try:
            body = open(sent, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        stat = os.fstat(body.fileno())
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}{"-gz" if compressed else ""}"'
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            body.close()
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(stat.st_size))
        if compressed:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.end_headers()
        return body

    def log_message(self, format, *args):
        sys.stderr.write("serve: %s %s\n" % (self.address_string(), format % args))


def main(argv):
    if len(argv) not in (2, 3) or not argv[1].isdigit():
        print(__doc__.strip(), file=sys.stderr)
        return 2
    site, port = argv[0], int(argv[1])
    address = argv[2] if len(argv) == 3 else "127.0.0.1"
    if not os.path.isfile(os.path.join(site, "index.html")):
        print(f"serve: {site} holds no built page (index.html); run scripts/web.sh", file=sys.stderr)
        return 1

    def handler(*args, **kwargs):
        return Handler(*args, directory=site, **kwargs)

    with http.server.ThreadingHTTPServer((address, port), handler) as server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
