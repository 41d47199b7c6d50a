#!/usr/bin/env python3
"""Pushes an event to the applications linked to the sample server's push port.

    push_event.py KIND [--server URL]      the sample event of that kind (sample/push/KIND.json, 1 ... 9)
    push_event.py '{"id": ..., ...}'       a JSON object of your own
    push_event.py -                        a JSON object read from standard input

The kinds: 1 an answer to your question, 2 a follow-up under your answer, 3 a
reply to your picture post, 4 a reply under a news article, 5 a chat message
from a friend, 6 your answer adopted, 7 your picture post featured, 8 a friend
request, 9 a friend request accepted. The server is http://127.0.0.1:8321 by
default. Prints the server's answer (how many links the event reached).
"""
import argparse
import json
import sys
import urllib.request


def main(argv=None):
    parser = argparse.ArgumentParser(description='Pushes an event through the sample server.')
    parser.add_argument('event', help='a kind 1 ... 9, a JSON object, or - for standard input')
    parser.add_argument('--server', default='http://127.0.0.1:8321')
    args = parser.parse_args(argv)
    base = args.server.rstrip('/')
    if args.event.isdigit():
        url, body = '%s/push/%s' % (base, args.event), b''
    else:
        text = sys.stdin.read() if args.event == '-' else args.event
        try:
            json.loads(text)
        except ValueError as e:
            sys.stderr.write('push_event: not JSON: %s\n' % e)
            return 2
        url, body = base + '/push', text.encode('utf-8')
    request = urllib.request.Request(url, data=body, method='POST',
                                     headers={'Content-Type': 'application/json'})
    try:
        with urllib.request.urlopen(request, timeout=10) as response:
            answer = response.read().decode('utf-8')
    except urllib.error.HTTPError as e:
        answer = e.read().decode('utf-8')
        print(answer)
        return 1
    except OSError as e:
        sys.stderr.write('push_event: %s\n' % e)
        return 1
    print(answer)
    return 0


if __name__ == '__main__':
    sys.exit(main())
