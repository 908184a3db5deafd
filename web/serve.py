#!/usr/bin/env python3
"""Serves the web site on 127.0.0.1 with the headers its engine needs.

The module's think runs on a thread of its own over shared memory, which a browser gives
only to a cross-origin isolated page: every response carries
Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp.
WebAssembly goes out as application/wasm, so that browsers compile it as it streams in.

    serve.py SITE_DIR [--port N] [--no-isolation] [--port-file FILE]

--port 0 picks a free port; the address is printed (and written to --port-file).
--no-isolation leaves the two headers out, to see what a misconfigured host shows.
"""

import argparse
import functools
import http.server
import os
import pathlib
import sys
import urllib.parse

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".css": "text/css",
    ".html": "text/html; charset=utf-8",
    ".ico": "image/x-icon",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    isolation = True
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        if self.isolation:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        # No file name holds a zero byte, and the system's calls refuse one with an error
        # that the base class does not expect: such a request is malformed.
        path = urllib.parse.unquote(self.path.split("?", 1)[0].split("#", 1)[0])
        if "\0" in path:
            self.send_error(400, "Bad request: the path holds a zero byte")
            return None
        return super().send_head()

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        if self.server.verbose:
            super().log_message(format, *args)


def write_whole(path, text):
    """Replaces `path` by a file holding `text`, never seen half written: a script that
    waits for the port file reads either nothing or the whole number."""
    temporary = path.with_name(f".{path.name}.{os.getpid()}.tmp")
    try:
        with open(temporary, "w", encoding="utf-8") as file:
            file.write(text)
            file.flush()
            os.fsync(file.fileno())
        os.replace(temporary, path)
    except BaseException:
        temporary.unlink(missing_ok=True)
        raise


class SiteServer(http.server.ThreadingHTTPServer):
    verbose = True

    def handle_error(self, request, client_address):
        # One line, not a traceback, for a request that failed in a way nobody foresaw (a
        # client gone mid-answer, say); the server goes on serving the others.
        if self.verbose:
            error = sys.exc_info()[1]
            print(f"serve.py: a request from {client_address[0]} failed: {error!r}",
                  file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", type=pathlib.Path)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--no-isolation", action="store_true")
    parser.add_argument("--port-file", type=pathlib.Path)
    parser.add_argument("--quiet", action="store_true")
    arguments = parser.parse_args()
    if not (arguments.site / "index.html").is_file():
        print(f"serve.py: {arguments.site} holds no index.html; build the web preset first",
              file=sys.stderr)
        return 2

    handler = functools.partial(SiteHandler, directory=str(arguments.site))
    SiteHandler.isolation = not arguments.no_isolation
    try:
        server = SiteServer(("127.0.0.1", arguments.port), handler)
    except OSError as error:
        print(f"serve.py: cannot listen on 127.0.0.1:{arguments.port}: {error.strerror}",
              file=sys.stderr)
        return 2
    server.verbose = not arguments.quiet
    port = server.server_address[1]
    print(f"Serving {arguments.site} at http://127.0.0.1:{port}/", flush=True)
    if arguments.port_file:
        try:
            write_whole(arguments.port_file, f"{port}\n")
        except OSError as error:
            print(f"serve.py: cannot write {arguments.port_file}: {error.strerror}",
                  file=sys.stderr)
            server.server_close()
            return 2
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
