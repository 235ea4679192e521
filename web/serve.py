#!/usr/bin/env python3
"""Serves ポポラン's web app from this folder, for a USB stick or a computer without a web
server: python3 serve.py [PORT] [ADDRESS], then open http://127.0.0.1:8000/ (the default).
Sends the compressed copies (.br, .gz) beside the files to browsers that take them.
KURUN_SERVE_LOG=1 writes a line per request to the standard error: method, path, status and
the bytes of the body sent."""
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".webmanifest":
         "application/manifest+json", ".html": "text/html; charset=utf-8"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = self.headers.get("Accept-Encoding", "")
        for suffix, coding in ((".br", "br"), (".gz", "gzip")):
            if coding in accepted and os.path.isfile(path + suffix):
                f = open(path + suffix, "rb")
                self.send_response(200)
                self.send_header("Content-Type", self.type_of(path))
                self.send_header("Content-Encoding", coding)
                self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return f
        return super().send_head()

    def type_of(self, path):
        ext = os.path.splitext(path)[1]
        return TYPES.get(ext) or self.guess_type(path)

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1]) or super().guess_type(path)

    def send_response(self, code, message=None):
        self.status_code, self.body_bytes = code, 0
        super().send_response(code, message)

    def send_header(self, keyword, value):
        if keyword.lower() == "content-length" and self.command == "GET":
            self.body_bytes = int(value)
        super().send_header(keyword, value)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()
        if os.environ.get("KURUN_SERVE_LOG"):
            sys.stderr.write(f"{self.command} {self.path} {self.status_code} {self.body_bytes}\n")
            sys.stderr.flush()

    def log_request(self, code="-", size="-"):
        pass  # the line above says it, with the bytes

    def log_message(self, *args):
        if os.environ.get("KURUN_SERVE_LOG"):
            super().log_message(*args)


def main():
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 8000
    address = sys.argv[2] if len(sys.argv) > 2 else "127.0.0.1"
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    server = http.server.ThreadingHTTPServer((address, port), Handler)
    print(f"ポポラン: http://{address}:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
