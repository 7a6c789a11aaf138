#!/usr/bin/env python3
"""Serves the sample promotion (samples/promo/) on this machine, for the title screen's panel:

    scripts/promo_serve.py [--port 8642]
    build/release/wickputt --promo-server http://127.0.0.1:8642

The list is answered at /interchange/crosspromotion/xml/ with {server} replaced by this server's
address; the pictures by their file names. Nothing else is served."""
import argparse
import http.server
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples", "promo")
LIST_PATH = "/interchange/crosspromotion/xml/"
TYPES = {".png": "image/png", ".jpg": "image/jpeg"}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--port", type=int, default=8642)
    ap.add_argument("--folder", default=HERE, help="a promotion of your own: crosspromotion.xml and its pictures")
    args = ap.parse_args()
    base = "http://127.0.0.1:%d" % args.port
    pictures = {"/" + n: os.path.join(args.folder, n) for n in os.listdir(args.folder)
                if os.path.splitext(n)[1] in TYPES}

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            if self.path == LIST_PATH:
                with open(os.path.join(args.folder, "crosspromotion.xml"), encoding="utf-8") as f:
                    body, kind = f.read().replace("{server}", base).encode(), "application/xml"
            elif self.path in pictures:
                with open(pictures[self.path], "rb") as f:
                    body, kind = f.read(), TYPES[os.path.splitext(self.path)[1]]
            else:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    print("serving %s at %s (Ctrl+C stops)" % (args.folder, base), flush=True)
    http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler).serve_forever()


if __name__ == "__main__":
    main()
