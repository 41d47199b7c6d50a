#!/usr/bin/env python3
"""The sample server: answers the application's requests from the files in sample/.

    sample_server.py [PORT] [--root DIR] [--host HOST] [--push-port PORT] [--store-version TEXT] [--book-rate BYTES] [--quiet]

Listens on 127.0.0.1:8321 by default, and for the push link on the next port
(8322, the port the sample answers' "socket" names; on another push port the
answers' "socket" names that one). Port 0 for either picks a free port; the
first line on standard error names both.

- POST (any path): the JSON body's "action" picks the answer in DIR/answers/
  (see sample/README.md): for the actions that answers/index.json names under
  "pagedBy", the member named there picks the page file "<action>.<value>.json",
  without one the plain "<action>.json", and a page past the last one gets the
  "otherwise" answer; an action also named under "keyedBy" has pages of their
  own for the values of that member that have files
  "<action>.<key>.<value>.json"; any other action gets
  "<action>.json". An action without a file, or a body that is not a JSON
  object with a text "action", gets {"state": 0, "result": "..."}. A chunked
  body gets 411, a Content-Length that is not a number 400, a body over
  MAX_BODY bytes 413 (each closing the connection).
- GET/HEAD /static/<file>: the files of DIR/static (pictures, book packages,
  videos), with "Range: bytes=N-" and "bytes=N-M" answered 206 for resumed
  downloads (416 when N is past the end; a range whose end is before its
  start is ignored: the whole file). Book packages (static/books/) are sent
  at --book-rate bytes a second (default 24576; 0: at once), as a phone's
  network would, so a download's progress can be watched.
- GET /store/lookup: the store's version record, with the version given by
  --store-version (default 1.0.0, the application's own, so no update alert).
- GET /download.html: the download page that shares link to.
- POST /push: pushes the JSON object of the body to every open push link (as
  one line of compact JSON with CR LF); POST /push/<N> pushes the sample event
  DIR/push/<N>.json (N = 1 ... 9, one per kind of event). The answer says how
  many links it reached: {"state": 1, "result": "...", "links": N}.
  tools/sample-server/push_event.py sends them from the command line.

The push port takes the application's push links: each sends its greeting
(one line of JSON with the user's "id", "username", "password" and the link's
"key"), which is logged without the password and the key; from then on the
link receives what POST /push sends.
"""
import argparse
import json
import mimetypes
import os
import re
import socketserver
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

NAME = re.compile(r'^[A-Za-z0-9_]+$')
PAGE = re.compile(r'^-?[A-Za-z0-9_]+$')
# The largest request body read: picture posts carry a few pictures as Base64 text.
MAX_BODY = 64 * 1024 * 1024


def text_form(value):
    """A page value as the file names write it: numbers as their decimal digits."""
    if isinstance(value, bool):
        return None
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    if isinstance(value, str):
        return value
    return None


class Answers:
    def __init__(self, root):
        self.dir = os.path.join(root, 'answers')
        self._lock = threading.Lock()
        self._index = None

    def index(self):
        with self._lock:
            if self._index is None:
                try:
                    with open(os.path.join(self.dir, 'index.json'), encoding='utf-8') as f:
                        self._index = json.load(f)
                except (OSError, ValueError):
                    self._index = {}
            return self._index

    def _read(self, name):
        path = os.path.join(self.dir, name)
        try:
            with open(path, 'rb') as f:
                return f.read()
        except OSError:
            return None

    def _has_pages(self, prefix):
        """Whether some page file "<prefix>.<value>.json" exists."""
        try:
            names = os.listdir(self.dir)
        except OSError:
            return False
        return any(n.startswith(prefix + '.') and n.endswith('.json') and
                   PAGE.match(n[len(prefix) + 1:-len('.json')]) for n in names)

    def answer(self, body):
        """The answer bytes for a request body (bytes)."""
        try:
            request = json.loads(body.decode('utf-8'))
        except (UnicodeDecodeError, ValueError, RecursionError):
            return refused('请求不是 JSON')
        if not isinstance(request, dict) or not isinstance(request.get('action'), str):
            return refused('请求没有 action')
        action = request['action']
        # index.json describes the answers; it is no action's answer.
        if not NAME.match(action) or action == 'index':
            return refused('未知的操作')
        index = self.index()
        paged_by = index.get('pagedBy', {})
        if action in paged_by:
            value = text_form(request.get(paged_by[action]))
            prefix = action
            keyed_by = index.get('keyedBy', {})
            if action in keyed_by:
                key = text_form(request.get(keyed_by[action]))
                if key is not None and PAGE.match(key) and self._has_pages(action + '.' + key):
                    prefix = action + '.' + key
            if value is not None and PAGE.match(value):
                page = self._read('%s.%s.json' % (prefix, value))
                if page is not None:
                    return page
            # No page of its own: the action's plain answer, else the empty page.
            plain = self._read(action + '.json')
            if plain is not None:
                return plain
            return json.dumps(index.get('otherwise', {'state': 1, 'result': '', 'list': []}),
                              ensure_ascii=False).encode('utf-8')
        answer = self._read(action + '.json')
        if answer is None:
            return refused('未知的操作: ' + action)
        return answer


DEFAULT_ADDRESS = b'127.0.0.1:8321'
DEFAULT_PUSH_PORT = 8322
# The push port as the answers' "socket" object names it.
SOCKET_PORT = re.compile(rb'("port"\s*:\s*)"%d"' % DEFAULT_PUSH_PORT)
# The longest greeting line a push link may send.
MAX_GREETING = 64 * 1024


class PushHub:
    """The open push links: the greeting of each, and events written to all of them."""

    def __init__(self, quiet=True):
        self.quiet = quiet
        # The port the links come in on (set once the push server listens).
        self.port = DEFAULT_PUSH_PORT
        self._lock = threading.Lock()
        self._links = {}  # socket -> greeting (dict)

    def log(self, text):
        if not self.quiet:
            sys.stderr.write('sample-server: %s\n' % text)

    def add(self, sock, greeting):
        with self._lock:
            self._links[sock] = greeting
        self.log('push link from user %s (%s), key %s' % (
            greeting.get('id'), greeting.get('username'), 'given' if greeting.get('key') else 'missing'))

    def remove(self, sock):
        with self._lock:
            self._links.pop(sock, None)

    def greetings(self):
        with self._lock:
            return list(self._links.values())

    def send(self, data):
        """Writes data to every open link; answers how many it reached."""
        with self._lock:
            links = list(self._links)
        reached = 0
        for sock in links:
            try:
                sock.sendall(data)
                reached += 1
            except OSError:
                self.remove(sock)
        return reached


def make_push_handler(hub):
    class PushHandler(socketserver.BaseRequestHandler):
        def handle(self):
            sock = self.request
            line = b''
            while b'\n' not in line and len(line) < MAX_GREETING:
                chunk = sock.recv(4096)
                if not chunk:
                    return
                line += chunk
            try:
                greeting = json.loads(line.split(b'\n', 1)[0].decode('utf-8'))
            except (UnicodeDecodeError, ValueError, RecursionError):
                greeting = None
            if not isinstance(greeting, dict):
                hub.log('push link without a greeting: closed')
                return
            hub.add(sock, greeting)
            try:
                # The link sends nothing more; it stays until the application closes it.
                while sock.recv(4096):
                    pass
            except OSError:
                pass
            finally:
                hub.remove(sock)
                hub.log('push link of user %s closed' % greeting.get('id'))

    return PushHandler


def make_push_server(host, port, hub):
    server = socketserver.ThreadingTCPServer((host, port), make_push_handler(hub), bind_and_activate=False)
    server.allow_reuse_address = True
    server.daemon_threads = True
    server.server_bind()
    server.server_activate()
    hub.port = server.server_address[1]
    return server


def refused(result):
    return json.dumps({'state': 0, 'result': result}, ensure_ascii=False).encode('utf-8')


def parse_range(header, size):
    """(start, end) inclusive for "bytes=N-" or "bytes=N-M"; None when absent or not understood."""
    m = re.match(r'^bytes=(\d+)-(\d*)$', (header or '').strip())
    if not m:
        return None
    start = int(m.group(1))
    if m.group(2) and int(m.group(2)) < start:
        return None  # not a valid range: the header is ignored
    end = int(m.group(2)) if m.group(2) else size - 1
    return start, min(end, size - 1)


# A throttled body goes out in pieces of this many bytes.
RATE_PIECE = 4096


def make_handler(root, store_version, quiet, push=None, book_rate=0):
    answers = Answers(root)
    static_root = os.path.realpath(os.path.join(root, 'static'))

    class Handler(BaseHTTPRequestHandler):
        server_version = 'KwendalorSample/1.0'
        protocol_version = 'HTTP/1.1'

        def log_message(self, fmt, *args):
            if not quiet:
                sys.stderr.write('sample-server: %s\n' % (fmt % args))

        def send_body(self, status, content_type, body, head=False, headers=(), rate=0):
            self.send_response(status)
            self.send_header('Content-Type', content_type)
            self.send_header('Content-Length', str(len(body)))
            for name, value in headers:
                self.send_header(name, value)
            self.end_headers()
            if head:
                return
            if rate <= 0:
                self.wfile.write(body)
                return
            for offset in range(0, len(body), RATE_PIECE):
                self.wfile.write(body[offset:offset + RATE_PIECE])
                self.wfile.flush()
                time.sleep(RATE_PIECE / rate)

        def do_POST(self):
            if 'chunked' in (self.headers.get('Transfer-Encoding') or '').lower():
                # The body's bytes would be read as the next request: answer and close.
                self.close_connection = True
                self.send_body(411, 'text/plain; charset=utf-8', b'length required')
                return
            try:
                length = int(self.headers.get('Content-Length') or 0)
            except ValueError:
                length = -1
            if length < 0:
                # Where the body ends is unknown: answer and close.
                self.close_connection = True
                self.send_body(400, 'text/plain; charset=utf-8', b'bad Content-Length')
                return
            if length > MAX_BODY:
                self.close_connection = True
                self.send_body(413, 'text/plain; charset=utf-8', b'request body too large')
                return
            body = self.rfile.read(length) if length > 0 else b''
            path = self.path.split('?', 1)[0]
            if path == '/push' or path.startswith('/push/'):
                self.push(path[len('/push/'):] if path.startswith('/push/') else None, body)
                return
            self.send_body(200, 'application/json; charset=utf-8', self.own_address_bytes(answers.answer(body)))

        def push(self, kind, body):
            def answer(status, result, links=0):
                self.send_body(status, 'application/json; charset=utf-8', json.dumps(
                    {'state': 1 if status == 200 else 0, 'result': result, 'links': links},
                    ensure_ascii=False).encode('utf-8'))
            if push is None:
                answer(404, '没有推送端口')
                return
            if kind is not None:
                if not re.match(r'^[1-9]$', kind):
                    answer(404, '没有这种推送: ' + kind)
                    return
                try:
                    with open(os.path.join(root, 'push', kind + '.json'), 'rb') as f:
                        body = f.read()
                except OSError:
                    answer(404, '没有这种推送: ' + kind)
                    return
            try:
                event = json.loads(body.decode('utf-8'))
            except (UnicodeDecodeError, ValueError, RecursionError):
                event = None
            if not isinstance(event, dict):
                answer(400, '推送的不是 JSON 对象')
                return
            data = json.dumps(event, ensure_ascii=False, separators=(',', ':')).encode('utf-8')
            reached = push.send(self.own_address_bytes(data) + b'\r\n')
            answer(200, '已推送给 %d 个连接' % reached, reached)

        def server_address_text(self):
            host, port = self.server.server_address[:2]
            return '%s:%d' % (host, port)

        def own_address_bytes(self, body):
            # The answers name the sample server at its default address; one on
            # another port names itself instead, so the pictures come from it.
            own = self.server_address_text().encode('ascii')
            body = body.replace(b'//' + DEFAULT_ADDRESS + b'/', b'//' + own + b'/')
            if push is not None and push.port != DEFAULT_PUSH_PORT:
                body = SOCKET_PORT.sub(rb'\g<1>"%d"' % push.port, body)
            return body

        def do_GET(self):
            self.serve(head=False)

        def do_HEAD(self):
            self.serve(head=True)

        def serve(self, head):
            path = self.path.split('?', 1)[0]
            if path == '/store/lookup':
                record = {'resultCount': 1, 'results': [{
                    'version': store_version, 'trackName': 'Kwendalor',
                    'trackViewUrl': 'http://%s/download.html' % self.server_address_text()}]}
                self.send_body(200, 'text/javascript; charset=utf-8',
                               json.dumps(record, ensure_ascii=False, separators=(',', ':')).encode('utf-8'), head)
            elif path == '/download.html':
                page = '<!DOCTYPE html><html><head><meta charset="utf-8"><title>Kwendalor</title></head>' \
                       '<body><h1>Kwendalor</h1><p>它是你学习上的助手，是陪伴你成长的伙伴。</p></body></html>'
                self.send_body(200, 'text/html; charset=utf-8', page.encode('utf-8'), head)
            elif path.startswith('/static/'):
                self.serve_static(path[len('/static/'):], head)
            else:
                self.send_body(404, 'text/plain; charset=utf-8', b'not found', head)

        def serve_static(self, relative, head):
            from urllib.parse import unquote
            relative = unquote(relative)
            if '\\' in relative or '\x00' in relative:
                self.send_body(404, 'text/plain; charset=utf-8', b'not found', head)
                return
            # Only files inside static/: no "..", no absolute paths, no links out of it.
            full = os.path.realpath(os.path.join(static_root, relative))
            if not full.startswith(static_root + os.sep) or not os.path.isfile(full):
                self.send_body(404, 'text/plain; charset=utf-8', b'not found', head)
                return
            size = os.path.getsize(full)
            content_type = mimetypes.guess_type(full)[0] or 'application/octet-stream'
            rate = book_rate if relative.startswith('books/') else 0
            wanted = parse_range(self.headers.get('Range'), size)
            with open(full, 'rb') as f:
                if wanted is None:
                    self.send_body(200, content_type, f.read(), head, [('Accept-Ranges', 'bytes')], rate)
                    return
                start, end = wanted
                if start >= size or end < start:
                    self.send_body(416, 'text/plain; charset=utf-8', b'', head,
                                   [('Content-Range', 'bytes */%d' % size)])
                    return
                f.seek(start)
                self.send_body(206, content_type, f.read(end - start + 1), head,
                               [('Accept-Ranges', 'bytes'), ('Content-Range', 'bytes %d-%d/%d' % (start, end, size))],
                               rate)

    return Handler


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description='Serves sample/ to the application.')
    parser.add_argument('port', nargs='?', type=int, default=8321)
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--root', default=os.path.join(here, '..', '..', 'sample'))
    parser.add_argument('--push-port', type=int, default=None,
                        help='the push link\'s port (default: the next one after PORT)')
    parser.add_argument('--store-version', default='1.0.0')
    parser.add_argument('--book-rate', type=int, default=24576,
                        help='bytes a second for book packages (0: no limit)')
    parser.add_argument('--quiet', action='store_true')
    args = parser.parse_args(argv)
    hub = PushHub(args.quiet)
    server = ThreadingHTTPServer((args.host, args.port),
                                 make_handler(os.path.abspath(args.root), args.store_version, args.quiet, hub,
                                              args.book_rate))
    server.daemon_threads = True
    push_port = args.push_port if args.push_port is not None else server.server_port + 1
    push_server = make_push_server(args.host, push_port, hub)
    threading.Thread(target=push_server.serve_forever, daemon=True).start()
    sys.stderr.write('sample-server: http://%s:%d/ serving %s, push link on port %d\n' % (
        args.host, server.server_port, os.path.abspath(args.root), push_server.server_address[1]))
    sys.stderr.flush()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        push_server.shutdown()
        push_server.server_close()
        server.server_close()


if __name__ == '__main__':
    main()
