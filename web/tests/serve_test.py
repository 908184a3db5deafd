#!/usr/bin/env python3
"""The local web server answered as a browser or a hostile client would ask it.

    python3 serve_test.py

Starts web/serve.py with --quiet on a small site of its own and sends raw requests.
"""

import pathlib
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVER = pathlib.Path(__file__).resolve().parent.parent / "serve.py"
START_SECONDS = 10
ANSWER_SECONDS = 5


class Server:
    """serve.py on a free port over `site`, with what it writes to standard error kept."""

    def __init__(self, site, *extra):
        self.port_file = pathlib.Path(site) / "port"
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            [sys.executable, str(SERVER), str(site), "--port", "0", "--quiet",
             "--port-file", str(self.port_file), *extra],
            stdout=subprocess.DEVNULL, stderr=self.errors)
        deadline = time.monotonic() + START_SECONDS
        while not self.port_file.is_file() or not self.port_file.read_text().strip():
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the server did not start")
            time.sleep(0.05)
        self.port = int(self.port_file.read_text())

    def ask(self, request_line):
        """The status line and headers of the answer to one raw request (b'' for none)."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=ANSWER_SECONDS) as s:
            s.sendall(request_line + b"\r\nHost: 127.0.0.1\r\n\r\n")
            answer = b""
            try:
                while b"\r\n\r\n" not in answer:
                    chunk = s.recv(4096)
                    if not chunk:
                        break
                    answer += chunk
            except socket.timeout:
                pass
        return answer.split(b"\r\n\r\n")[0]

    def error_output(self):
        self.errors.seek(0)
        return self.errors.read().decode("utf-8", "replace")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=START_SECONDS)
        self.errors.close()


class ServerAnswers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = tempfile.TemporaryDirectory()
        site = pathlib.Path(cls.site.name)
        (site / "index.html").write_text("<!doctype html><title>site</title>\n")
        (site / "orvane3.wasm").write_bytes(b"\0asm\1\0\0\0")
        (site / "pages").mkdir()
        cls.server = Server(site)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.site.cleanup()

    def test_files_of_the_site_go_out_with_the_isolation_headers(self):
        for path, kind in [(b"/", b"text/html"), (b"/orvane3.wasm", b"application/wasm")]:
            with self.subTest(path=path):
                head = self.server.ask(b"GET " + path + b" HTTP/1.0")
                self.assertTrue(head.startswith(b"HTTP/1.0 200"), head)
                self.assertIn(b"Content-type: " + kind, head)
                self.assertIn(b"Cross-Origin-Embedder-Policy: require-corp", head)

    def test_a_zero_byte_in_the_path_is_refused_without_a_traceback(self):
        for path in [b"/index.html%00.wasm", b"/%00", b"/pages/%00/", b"/pages%00",
                     b"/orvane3.wasm%00", b"/%2e%2e/%00x"]:
            for method in [b"GET", b"HEAD"]:
                with self.subTest(method=method, path=path):
                    head = self.server.ask(method + b" " + path + b" HTTP/1.0")
                    self.assertRegex(head, rb"^HTTP/1\.0 40[04] ")
        self.assertNotIn("Traceback", self.server.error_output())
        self.assertEqual(self.server.error_output(), "")

    def test_paths_outside_the_site_are_not_found(self):
        for path in [b"/../../etc/passwd", b"/%2e%2e/%2e%2e/etc/passwd", b"/pages/../../x"]:
            with self.subTest(path=path):
                head = self.server.ask(b"GET " + path + b" HTTP/1.0")
                self.assertTrue(head.startswith(b"HTTP/1.0 404"), head)


class ServerRefuses(unittest.TestCase):
    def test_a_port_file_it_cannot_write_is_one_line_and_status_2(self):
        with tempfile.TemporaryDirectory() as site:
            (pathlib.Path(site) / "index.html").write_text("<!doctype html>\n")
            missing = pathlib.Path(site) / "no such folder" / "port"
            run = subprocess.run(
                [sys.executable, str(SERVER), site, "--port", "0", "--quiet",
                 "--port-file", str(missing)],
                capture_output=True, text=True, timeout=START_SECONDS)
            self.assertEqual(run.returncode, 2, run.stderr)
            self.assertNotIn("Traceback", run.stderr)
            self.assertRegex(run.stderr, r"^serve\.py: cannot write .*no such folder/port: ")
            self.assertEqual(sorted(p.name for p in pathlib.Path(site).iterdir()), ["index.html"])


if __name__ == "__main__":
    unittest.main()
