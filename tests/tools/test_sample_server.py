#!/usr/bin/env python3
"""The sample server: routing by action and page, refusals, malformed requests, static files with ranges;
the sample files the application is pointed at."""
import contextlib
import http.client
import io
import importlib.util
import json
import os
import re
import socket
import tempfile
import threading
import unittest
from http.server import ThreadingHTTPServer

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.environ.get('KW_SAMPLE_SERVER',
                        os.path.join(HERE, '..', '..', 'tools', 'sample-server', 'sample_server.py'))
loader_spec = importlib.util.spec_from_file_location('sample_server', SCRIPT)
sample_server = importlib.util.module_from_spec(loader_spec)
loader_spec.loader.exec_module(sample_server)


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(content if isinstance(content, bytes) else json.dumps(content, ensure_ascii=False).encode('utf-8'))


class SampleServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        root = cls.root = cls.tmp.name
        answers = os.path.join(root, 'answers')
        write(os.path.join(answers, 'index.json'), {
            'pagedBy': {'ask_list': 'start', 'my_chat_list': 'first', 'news_list': 'start', 'pic_reply_list': 'start',
                        'app_init': 'author'},
            'keyedBy': {'pic_reply_list': 'parent'},
            'otherwise': {'state': 1, 'result': '', 'list': []}})
        write(os.path.join(answers, 'app_init.json'), {'state': 1, 'result': '成功'})
        write(os.path.join(answers, 'news_list.0.json'),
              {'state': 1, 'list': [{'image': 'http://127.0.0.1:8321/static/news1.jpg', 'url': 'http://example.com:8321/'}]})
        write(os.path.join(answers, 'app_init.7.json'), {'state': 1, 'result': '成功', 'user': {'id': '7'}})
        write(os.path.join(answers, 'ask_list.0.json'), {'state': 1, 'list': [{'askid': '1'}]})
        write(os.path.join(answers, 'ask_list.10.json'), {'state': 1, 'list': [{'askid': '11'}]})
        write(os.path.join(answers, 'my_chat_list.803.json'), {'state': 1, 'list': [{'id': '800'}]})
        write(os.path.join(answers, 'pic_reply_list.-1.json'), {'state': 1, 'list': [{'id': '501'}]})
        write(os.path.join(answers, 'pic_reply_list.9.json'), {'state': 1, 'list': [{'id': '410'}]})
        write(os.path.join(answers, 'pic_reply_list.505.-1.json'), {'state': 1, 'list': [{'id': '505'}]})
        write(os.path.join(root, 'secret.json'), {'state': 1, 'result': 'outside'})
        write(os.path.join(root, 'static', 'books', 'part.zip'), bytes(range(100)))
        cls.server = ThreadingHTTPServer(('127.0.0.1', 0), sample_server.make_handler(root, '2.0', True))
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()
        cls.port = cls.server.server_port

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.tmp.cleanup()

    def request(self, method, path, body=None, headers=None):
        conn = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
        conn.request(method, path, body=body, headers=headers or {})
        response = conn.getresponse()
        data = response.read()
        conn.close()
        return response, data

    def post(self, body):
        raw = body if isinstance(body, bytes) else json.dumps(body).encode('utf-8')
        response, data = self.request('POST', '/api', raw, {'Content-Type': 'application/json'})
        self.assertEqual(response.status, 200)
        self.assertTrue(response.getheader('Content-Type').startswith('application/json'))
        return json.loads(data.decode('utf-8'))

    def test_actions_and_pages(self):
        cases = [
            ({'action': 'app_init', 'appkey': 'K'}, {'state': 1, 'result': '成功'}),
            # A value with an answer of its own, and one without: the action's own answer.
            ({'action': 'app_init', 'author': '7'}, {'state': 1, 'result': '成功', 'user': {'id': '7'}}),
            ({'action': 'app_init', 'author': '8'}, {'state': 1, 'result': '成功'}),
            ({'action': 'ask_list', 'start': 0}, {'state': 1, 'list': [{'askid': '1'}]}),
            ({'action': 'ask_list', 'start': '10'}, {'state': 1, 'list': [{'askid': '11'}]}),
            ({'action': 'ask_list', 'start': 10.0}, {'state': 1, 'list': [{'askid': '11'}]}),
            ({'action': 'ask_list', 'start': 20}, {'state': 1, 'result': '', 'list': []}),
            ({'action': 'ask_list'}, {'state': 1, 'result': '', 'list': []}),
            ({'action': 'my_chat_list', 'first': 803}, {'state': 1, 'list': [{'id': '800'}]}),
            # Keyed pages: a key with files of its own has its own pages (none past them) ...
            ({'action': 'pic_reply_list', 'parent': '505', 'start': -1}, {'state': 1, 'list': [{'id': '505'}]}),
            ({'action': 'pic_reply_list', 'parent': 505, 'start': '-1'}, {'state': 1, 'list': [{'id': '505'}]}),
            ({'action': 'pic_reply_list', 'parent': '505', 'start': 9}, {'state': 1, 'result': '', 'list': []}),
            # ... any other key, or none, the action's pages.
            ({'action': 'pic_reply_list', 'parent': '502', 'start': -1}, {'state': 1, 'list': [{'id': '501'}]}),
            ({'action': 'pic_reply_list', 'parent': '502', 'start': 9}, {'state': 1, 'list': [{'id': '410'}]}),
            ({'action': 'pic_reply_list', 'start': -1}, {'state': 1, 'list': [{'id': '501'}]}),
            ({'action': 'pic_reply_list', 'parent': '../505', 'start': -1}, {'state': 1, 'list': [{'id': '501'}]}),
        ]
        for body, expected in cases:
            with self.subTest(body=body):
                self.assertEqual(self.post(body), expected)

    def test_refusals(self):
        nested = b'[' * 100000 + b']' * 100000
        for body in [{'action': 'no_such_action'}, {'action': '../secret'}, {'action': 5}, {'start': 0},
                     [1, 2], b'not json', {'action': 'ask_list/../../secret'}, {'action': 'index'}, nested]:
            with self.subTest(body=body if body is not nested else 'deeply nested'):
                answer = self.post(body)
                self.assertEqual(answer['state'], 0)
                self.assertTrue(answer['result'])
        # A page value cannot leave the answers folder either.
        self.assertEqual(self.post({'action': 'ask_list', 'start': '../../secret'})['list'], [])

    def test_static_files_and_ranges(self):
        response, data = self.request('GET', '/static/books/part.zip')
        self.assertEqual((response.status, data), (200, bytes(range(100))))
        response, data = self.request('GET', '/static/books/part.zip', headers={'Range': 'bytes=40-'})
        self.assertEqual((response.status, data), (206, bytes(range(40, 100))))
        self.assertEqual(response.getheader('Content-Range'), 'bytes 40-99/100')
        response, data = self.request('GET', '/static/books/part.zip', headers={'Range': 'bytes=10-19'})
        self.assertEqual((response.status, data), (206, bytes(range(10, 20))))
        response, _ = self.request('GET', '/static/books/part.zip', headers={'Range': 'bytes=100-'})
        self.assertEqual(response.status, 416)
        # A range that ends before it starts is no range: the whole file.
        response, data = self.request('GET', '/static/books/part.zip', headers={'Range': 'bytes=19-10'})
        self.assertEqual((response.status, data), (200, bytes(range(100))))
        for path in ['/static/../secret.json', '/static/%2e%2e/secret.json', '/static/books', '/static/none.png',
                     '/static/books/part.zip%00.png', '/static/books%5cpart.zip', '/nothing']:
            with self.subTest(path=path):
                self.assertEqual(self.request('GET', path)[0].status, 404)

    def raw(self, data):
        """Sends raw bytes; the status of the answer and whether the server closed the connection."""
        with socket.create_connection(('127.0.0.1', self.port), timeout=10) as s:
            s.sendall(data)
            answer = b''
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                answer += chunk
        return int(answer.split(b' ', 2)[1]), answer

    def test_book_packages_at_a_rate_arrive_whole(self):
        # A server sending book packages in throttled pieces: the same bytes, the same ranges.
        server = ThreadingHTTPServer(('127.0.0.1', 0), sample_server.make_handler(self.root, '2.0', True, 10 ** 6))
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            for headers, status, body in [({}, 200, bytes(range(100))),
                                          ({'Range': 'bytes=40-'}, 206, bytes(range(40, 100)))]:
                conn = http.client.HTTPConnection('127.0.0.1', server.server_port, timeout=10)
                conn.request('GET', '/static/books/part.zip', headers=headers)
                response = conn.getresponse()
                self.assertEqual(response.status, status)
                self.assertEqual(response.read(), body)
                conn.close()
        finally:
            server.shutdown()
            server.server_close()

    def test_malformed_requests_are_answered_and_the_connection_closed(self):
        app_init = json.dumps({'action': 'app_init'}).encode()
        chunked = b'%x\r\n%s\r\n0\r\n\r\n' % (len(app_init), app_init)
        cases = [
            (b'POST /api HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000000\r\n\r\n{}', 413),
            (b'POST /api HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n' + chunked, 411),
            (b'POST /api HTTP/1.1\r\nHost: x\r\nContent-Length: ten\r\n\r\n' + app_init, 400),
            (b'POST /api HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n' + app_init, 400),
        ]
        for data, status in cases:
            with self.subTest(status=status):
                # One answer only: the body is never read as a further request.
                got, answer = self.raw(data)
                self.assertEqual(got, status)
                self.assertEqual(answer.count(b'HTTP/1.'), 1)
        self.assertEqual(self.post({'action': 'app_init'})['state'], 1)

    def test_answers_name_the_server_on_its_own_port(self):
        item = self.post({'action': 'news_list', 'start': 0})['list'][0]
        self.assertEqual(item['image'], 'http://127.0.0.1:%d/static/news1.jpg' % self.port)
        self.assertEqual(item['url'], 'http://example.com:8321/')  # other hosts are left alone

    def test_store_record_and_download_page(self):
        response, data = self.request('GET', '/store/lookup')
        self.assertEqual(response.status, 200)
        text = data.decode('utf-8')
        self.assertIn('"version":"2.0",', text)  # what the version check reads
        self.assertIn('http://127.0.0.1:%d/download.html' % self.port, text)
        response, data = self.request('GET', '/download.html')
        self.assertEqual(response.status, 200)
        self.assertIn('Kwendalor', data.decode('utf-8'))


class SampleFilesTest(unittest.TestCase):
    """Every sample address on the sample server names a file of sample/static."""

    def test_sample_addresses_name_files(self):
        repo = os.path.join(os.path.dirname(SCRIPT), '..', '..')
        sources = [os.path.join(repo, 'config', 'kwendalor.sample.json')]
        answers = os.path.join(repo, 'sample', 'answers')
        sources += [os.path.join(answers, name) for name in sorted(os.listdir(answers))]
        pushes = os.path.join(repo, 'sample', 'push')
        sources += [os.path.join(pushes, name) for name in sorted(os.listdir(pushes))]
        address = re.compile(r'http://127\.0\.0\.1:8321/static/([^"\s]+)')
        seen = 0
        for source in sources:
            with open(source, encoding='utf-8') as f:
                for relative in address.findall(f.read()):
                    seen += 1
                    with self.subTest(source=os.path.basename(source), file=relative):
                        self.assertTrue(os.path.isfile(os.path.join(repo, 'sample', 'static', relative)))
        self.assertGreater(seen, 0)


class PushPortTest(unittest.TestCase):
    """The push port: a link's greeting, events pushed over HTTP to every open link, refusals."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        root = cls.tmp.name
        write(os.path.join(root, 'answers', 'index.json'), {})
        write(os.path.join(root, 'push', '1.json'),
              {'id': '901', 'action': '1', 'parent': '101',
               'author': {'name': '雨后彩虹', 'face': 'http://127.0.0.1:8321/static/face2.png'},
               'item': {'text': '先通分'}})
        write(os.path.join(root, 'answers', 'user_login.json'),
              {'state': 1, 'socket': {'host': '127.0.0.1', 'port': '8322', 'key': 'k'}})
        cls.hub = sample_server.PushHub(quiet=True)
        cls.server = ThreadingHTTPServer(('127.0.0.1', 0), sample_server.make_handler(root, '1.0.0', True, cls.hub))
        cls.push_server = sample_server.make_push_server('127.0.0.1', 0, cls.hub)
        for s in (cls.server, cls.push_server):
            threading.Thread(target=s.serve_forever, daemon=True).start()
        cls.port = cls.server.server_port

    @classmethod
    def tearDownClass(cls):
        for s in (cls.server, cls.push_server):
            s.shutdown()
            s.server_close()
        cls.tmp.cleanup()

    def push(self, path, body=b''):
        conn = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
        conn.request('POST', path, body=body, headers={'Content-Type': 'application/json'})
        response = conn.getresponse()
        data = json.loads(response.read().decode('utf-8'))
        conn.close()
        return response.status, data

    def link(self, greeting):
        sock = socket.create_connection(('127.0.0.1', self.push_server.server_address[1]), timeout=10)
        sock.sendall(greeting)
        return sock

    def read_line(self, sock):
        data = b''
        while not data.endswith(b'\r\n'):
            chunk = sock.recv(4096)
            self.assertTrue(chunk, 'the link closed')
            data += chunk
        return data

    def wait_for_links(self, n):
        for _ in range(500):
            if len(self.hub.greetings()) == n:
                return
            threading.Event().wait(0.01)
        self.fail('%d links expected, %d open' % (n, len(self.hub.greetings())))

    def test_answers_name_the_push_port_it_listens_on(self):
        conn = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
        conn.request('POST', '/api', body=json.dumps({'action': 'user_login'}).encode('utf-8'))
        answer = json.loads(conn.getresponse().read().decode('utf-8'))
        conn.close()
        self.assertEqual(answer['socket']['port'], str(self.push_server.server_address[1]))

    def test_events_reach_every_open_link(self):
        greeting = json.dumps({'id': 1001, 'username': '小明', 'password': 'P', 'key': 'K'}).encode('utf-8')
        a = self.link(greeting + b'\r\n')
        b = self.link(greeting[:10])
        b.sendall(greeting[10:] + b'\r\n')  # a greeting in two pieces
        try:
            self.wait_for_links(2)
            self.assertEqual(self.hub.greetings()[0]['username'], '小明')
            status, answer = self.push('/push/1')
            self.assertEqual((status, answer['state'], answer['links']), (200, 1, 2))
            for sock in (a, b):
                line = self.read_line(sock)
                event = json.loads(line.decode('utf-8'))
                self.assertEqual(event['id'], '901')
                # One compact line, the sample server's address moved to its own port.
                self.assertNotIn(b'\n', line[:-2])
                self.assertIn('127.0.0.1:%d/static/face2.png' % self.port, event['author']['face'])
            status, answer = self.push('/push', json.dumps({'id': 'x', 'action': 5}).encode('utf-8'))
            self.assertEqual((status, answer['links']), (200, 2))
            self.assertEqual(json.loads(self.read_line(a).decode('utf-8')), {'id': 'x', 'action': 5})
        finally:
            a.close()
            b.close()
        self.wait_for_links(0)

    def test_refusals(self):
        for path, body, status in [('/push/0', b'', 404), ('/push/10', b'', 404), ('/push/..', b'', 404),
                                   ('/push', b'not json', 400), ('/push', b'[1,2]', 400)]:
            with self.subTest(path=path, body=body):
                self.assertEqual(self.push(path, body)[0], status)

    def test_a_greeting_is_logged_without_its_password_and_key(self):
        hub = sample_server.PushHub(quiet=False)
        push_server = sample_server.make_push_server('127.0.0.1', 0, hub)
        threading.Thread(target=push_server.serve_forever, daemon=True).start()
        password, key = 'E10ADC3949BA59ABBE56E057F20F883E', 'k-push-secret-5d1f'
        greeting = json.dumps({'id': 1001, 'username': '小明', 'password': password, 'key': key},
                              ensure_ascii=False).encode('utf-8')
        log = io.StringIO()
        try:
            with contextlib.redirect_stderr(log):
                sock = socket.create_connection(('127.0.0.1', push_server.server_address[1]), timeout=10)
                sock.sendall(greeting + b'\r\n')
                for _ in range(1000):
                    if hub.greetings():
                        break
                    threading.Event().wait(0.01)
                sock.close()
                # Until the link's closing has been logged: every line of it is in.
                for _ in range(1000):
                    if 'closed' in log.getvalue():
                        break
                    threading.Event().wait(0.01)
        finally:
            push_server.shutdown()
            push_server.server_close()
        text = log.getvalue()
        self.assertIn('push link from user 1001 (小明)', text)
        self.assertIn('push link of user 1001 closed', text)
        for secret in (password, password.lower(), key):
            self.assertNotIn(secret, text)

    def test_a_link_without_a_greeting_is_closed(self):
        sock = self.link(b'hello there\r\n')
        try:
            self.assertEqual(sock.recv(10), b'')
        finally:
            sock.close()
        self.assertEqual(self.hub.greetings(), [])


if __name__ == '__main__':
    unittest.main()
