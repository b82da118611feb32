#!/usr/bin/python3
"""What Orca speaks while a pupil makes the whole figure with the keys alone on the desktop.

Orca runs on a private desktop (orca_session.py); the keys are typed on its X server and pass
through Orca, as a pupil's do. Each change is heard exactly once, the changed fact first; the
focus on the surface reads its description; ③ is heard while the focus stays on its button; the
tool buttons tell whether they are on. Run with the worksheet program as the argument.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_session import OrcaSession  # noqa: E402

PROGRAM = sys.argv[1]
NOTE = 'notification '  # how Orca speaks a notification: its role, then its words
INTRO = 'ここは、円に点と線をかいて証明の図をつくる白い画面です。'

failures = []
log = []


def expect(what, ok, heard=None):
    log.append(('ok   ' if ok else 'FAIL ') + what + ('' if ok else f'\n       heard: {heard}'))
    if not ok:
        failures.append(what)


def announcements(phrases):
    return [p[len(NOTE):] for p in phrases if p.startswith(NOTE)]


# Each step: what it is, the keys, a phrase that ends the waiting, and what is to be announced:
# None for nothing, or the words the one announcement starts with.
STEPS = [
    ('Shift+Tab reaches ①', ['shift+Tab'], '①　点Ｐをとる', None),
    ('① gives the surface the focus, whose description tells the keys', ['space'],
     '矢印キーでカーソルを動かし、Enterキーで点Ｐを置きます。', None),
    ('→ moves the cursor a pixel', ['Right'], NOTE, 'カーソルは円の中心（中心から右へ1）にあります。'),
    ('→ again is told apart', ['Right'], NOTE, 'カーソルは円の中心（中心から右へ2）にあります。'),
    ('Shift+→ moves it ten', ['shift+Right'], NOTE,
     'カーソルは円の内側、３時の方向（中心から右へ12）にあります。'),
    ('Return places P there', ['Return'], NOTE,
     '点Ｐは円の内側、３時の方向（中心から右へ12）にあります。矢印キーで点Ｐを動かせます。'),
    ('→ moves P', ['Right'], NOTE, '点Ｐは円の内側、３時の方向（中心から右へ13）にあります。'),
    ('Shift+Tab reaches ②', ['shift+Tab'], '②', None),
    ('② gives the surface the focus', ['space'], 'Enterキーで点Ａを置きます。', None),
    ('↑ turns the cursor up along the circle', ['Up'], NOTE,
     'カーソルは円周上、３時の方向（1度）にあります。'),
    ('Return places A, and B follows', ['Return'], NOTE,
     '点Ａは円周上、３時の方向（1度）にあります。点Ｂは円周上、'),
    ('Shift+Tab twice reaches 直線ＣＤをひく, past ③', ['shift+Tab', 'shift+Tab'], '直線ＣＤをひく',
     None),
    ('直線ＣＤをひく gives the surface the focus', ['space'], 'Enterキーで点Ｃを置きます。', None),
    ('← at the top turns the cursor left', ['Left'], NOTE,
     'カーソルは円周上、１２時の方向（91度）にあります。'),
    ('Return places C, and D follows', ['Return'], NOTE,
     '点Ｃは円周上、１２時の方向（91度）にあります。点Ｄは円周上、'),
    ('Shift+Tab reaches ③', ['shift+Tab'], '③　補助線をひく', None),
    ('③ is heard with the focus on its button', ['space'], NOTE,
     'ひいてある線：直線ＡＢ、直線ＣＤ、補助線ＡＣ、補助線ＢＤ。'),
    ('Tab goes back to the surface', ['Tab'], '作図画面', None),
    ('A chooses A', ['a'], NOTE, '矢印キーで点Ａを動かせます。点Ａは円周上、３時の方向（1度）'),
    ('↓ turns A down, B follows', ['Down'], NOTE, '点Ａは円周上、３時の方向（0度）にあります。点Ｂは'),
    ('↓ again goes on below', ['Down'], NOTE, '点Ａは円周上、３時の方向（359度）にあります。'),
    ('Tab to 初期画面', ['Tab'], '初期画面', None),
    ('Tab to 終了', ['Tab'], '終了', None),
    ('Tab to メモ', ['Tab'], 'メモ', None),
    ('Space turns the pen on', ['space'], NOTE, 'メモ：オン。'),
    ('Space turns it off', ['space'], NOTE, 'メモ：オフ。'),
]

with tempfile.TemporaryDirectory() as state, OrcaSession() as orca:
    app = subprocess.Popen([PROGRAM], env=orca.env(XDG_STATE_HOME=state),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        orca.focus_window_of(app.pid)
        first = orca.wait_for_speech(lambda p: p.startswith(NOTE), timeout=30)
        orca.wait_quiet()
        expect('the surface, focused at the start, is told in one sentence', first == NOTE + INTRO,
               orca.speech())
        for what, keys, until, told in STEPS:
            mark = orca.mark()
            orca.key(*keys)
            orca.wait_for_speech(lambda p: until in p, since=mark, timeout=10)
            orca.wait_quiet(0.8)
            heard = orca.spoken_since(mark)
            said = announcements(heard)
            if told is None:
                expect(what, any(until in p for p in heard) and not said, heard)
            else:
                expect(what, len(said) == 1 and said[0].startswith(told), heard)
            if what == 'Tab to メモ':
                memo = next((p for p in heard if p.startswith('メモ')), '')
                expect('the pen button tells that it is off', 'not pressed' in memo or
                       'not checked' in memo, heard)
            if what == 'Space turns the pen on':
                expect('the pen button tells that it is on',
                       any(p in ('pressed', 'checked') or p.endswith(' pressed.') for p in heard),
                       heard)
        expect("Orca was never handed anything but words", not orca.bad_content(),
               orca.bad_content()[:3])
    finally:
        app.kill()
        app.wait()

print('\n'.join(log))
sys.exit(1 if failures else 0)
