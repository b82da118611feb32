#!/usr/bin/python3
"""What Orca says of the page in Chromium (or Firefox) while the figure is made with the keys alone.

    page_in_chromium_test.py SITE NODE [firefox]

SITE is the built page (build-web/site), NODE the Node.js that serves it (web/serve.mjs); with
"firefox", the same walk in Firefox ESR. ORCA_KEEP=1 leaves the private desktop's folder (Orca's
log) for a look after a failure.
The browser runs on Orca's private desktop (orca_session.py) with its accessibility on, the keys
typed on the X server, so that they pass through Orca first, as a pupil's do. Orca starts in
browse mode, where it takes the arrows and letters for its own reading; the surface must bring
it to focus mode however the focus gets there, so that the keys reach the page. Each change is
heard exactly once, the changed fact first.
"""
import json
import os
import re
import shutil
import signal
import socket
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_session import OrcaSession  # noqa: E402

SITE, NODE = sys.argv[1], sys.argv[2]
ENGINE = sys.argv[3] if len(sys.argv) > 3 else 'chromium'
REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
SURFACE = '作図画面'

failures = []


def expect(what, ok, heard=None):
    print(('ok   ' if ok else 'FAIL ') + what + ('' if ok or heard is None else f'\n     heard: {heard}'))
    if not ok:
        failures.append(what)


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def chromium():
    for name in ('chromium', 'chromium-browser', 'google-chrome'):
        path = shutil.which(name)
        if path:
            return path
    raise SystemExit('no Chromium found')


# Orca's own words that are not the page's: the keys it echoes, its mode changes.
OWN = re.compile(r"^(\S+ |Focus mode|Browse mode)$")


def news(phrases):
    return [p for p in phrases if not OWN.match(p)]


def main():
    # Stopped from outside (ctest's timeout), the private desktop still goes away.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    with OrcaSession(keep=bool(os.environ.get('ORCA_KEEP'))) as orca:
        port = free_port()
        orca._spawn([NODE, os.path.join(REPO, 'web', 'serve.mjs'), SITE, str(port)], orca.env())
        profile = tempfile.mkdtemp(prefix='worksheet-orca-chromium-')
        # No offer to translate the page, which would take the focus.
        os.makedirs(os.path.join(profile, 'Default'))
        with open(os.path.join(profile, 'Default', 'Preferences'), 'w') as f:
            json.dump({'translate': {'enabled': False}}, f)
        argv = [chromium(), '--test-type', '--force-renderer-accessibility', f'--user-data-dir={profile}',
                '--no-first-run', '--no-default-browser-check', '--disable-sync',
                '--disable-background-networking', '--disable-component-update',
                '--disable-features=Translate', '--lang=ja', '--disable-gpu',
                # The private X server has no compositor to tell Chromium that its window is in
                # sight: without these it takes the window for hidden and slows its timers.
                '--disable-backgrounding-occluded-windows', '--disable-renderer-backgrounding',
                '--disable-background-timer-throttling', '--window-position=0,0',
                '--window-size=1400,760', f'--app=http://localhost:{port}/']
        if os.getuid() == 0:
            argv.insert(1, '--no-sandbox')  # Chromium refuses its sandbox as root
        if ENGINE == 'firefox':
            argv = ['firefox-esr', '--new-instance', '--profile', profile, '--kiosk',
                    f'http://localhost:{port}/']
        try:
            browser = orca._spawn(argv, orca.env(LANG='ja_JP.UTF-8'))
            ready = orca.wait_for_speech(lambda p: p.startswith('Finished loading'), timeout=60)
            expect('the page loads under Orca', ready is not None)
            orca.focus_window_of(browser.pid)
            orca.wait_quiet()
            walk(orca)
        finally:
            shutil.rmtree(profile, ignore_errors=True)


def heard_after(orca, *keys):
    """What Orca says after the keys, and its log meanwhile."""
    mark = orca.mark()
    log_mark = len(orca.log())
    for k in keys:
        orca.key(k)
    time.sleep(0.4)  # the page's words follow a key by 0.1-0.3 s
    # Orca writes its log in blocks of some kilobytes: Shift presses, each echoed and logged
    # after whatever was said before, until one of them is in the file.
    echo = orca.mark()
    for _ in range(30):
        orca.key('shift')
        if orca.wait_for_speech(lambda p: p.strip() == 'left shift', since=echo, timeout=0.3):
            break
    return orca.spoken_since(mark), orca.log()[log_mark:]


def tab_to(orca, name, back=False):
    """Tab (Shift+Tab) until Orca names the control; what it said on the way there."""
    for _ in range(45):
        phrases, log = heard_after(orca, 'shift+Tab' if back else 'Tab')
        if any(p.startswith(name) for p in phrases):
            return phrases, log
    expect(f'Tab reaches {name}', False)
    return [], ''


def once(what, phrases, pattern):
    """Exactly one phrase of the page's, matching pattern from its start."""
    said = news(phrases)
    hits = [p for p in said if re.match(pattern, p)]
    # Nor is the same said again inside another phrase (the whole figure, say).
    again = [p for p in said if hits and p not in hits and hits[0] in p]
    expect(f'{what}: heard once, the changed fact first', len(hits) == 1 and not again, said)
    return hits


def walk(orca):
    if orca.keep:
        print('the session is kept in', orca.root)
    # ① by Space: the focus moves to the surface from the page's script.
    tab_to(orca, '①　点Ｐをとる')
    phrases, log = heard_after(orca, 'space')
    expect('① hands the surface to Orca in focus mode', f'Using focus mode because [embedded | {SURFACE}]' in log, phrases)
    expect('the surface is announced as what it is', any(p.startswith(SURFACE + ' 矢印キーで作図する画面') for p in phrases), phrases)
    # The whole figure, the surface's description, arrives with the focus, ①'s words in it; it
    # is not spoken again on its own, nor are ①'s words besides.
    once('after ①, the figure with where the cursor is', phrases,
         r'図にはまだ点がありません。指示：白い画面をクリックしましょう。.*カーソルは円の中心にあります。')
    expect('after ①, the cursor not told twice', sum('カーソルは円の中心にあります。' in p for p in phrases) == 1,
           phrases)

    # The arrows are the page's: each press moves the cursor, told once.
    for n in (1, 2, 3):
        phrases, log = heard_after(orca, 'Right')
        once(f'→ {n}: the cursor', phrases, rf'カーソルは円の(中心|内側、３時の方向)（中心から右へ{n}）')
        expect(f'→ {n} is no caret move of Orca', 'caret nav' not in log and 'CARET NAVIGATION' not in log, phrases)
    phrases, _ = heard_after(orca, 'Return')
    once('Return places P', phrases, r'点Ｐは円の内側、３時の方向（中心から右へ3）にあります。')
    phrases, _ = heard_after(orca, 'Right')
    once('→ moves P', phrases, r'点Ｐは円の内側、３時の方向（中心から右へ4）にあります。$')

    # ② by Return from the button, then A with the arrows.
    tab_to(orca, '②　点Ｐを通る２本の直線')
    phrases, log = heard_after(orca, 'Return')
    expect('② hands the surface to Orca in focus mode', f'Using focus mode because [embedded | {SURFACE}]' in log, phrases)
    once('after ②, the figure with its words', phrases, r'点Ｐは円の内側、３時の方向（中心から右へ4）にあります。指示：円周上でクリックしましょう。')
    phrases, _ = heard_after(orca, 'shift+Up', 'shift+Up', 'shift+Up', 'Return')
    once('A placed with the arrows', phrases, r'点Ａは円周上、２時の方向（30度）にあります。')

    tab_to(orca, '直線ＣＤをひく')
    heard_after(orca, 'space')
    phrases, _ = heard_after(orca, *(['shift+Up'] * 6), 'space')
    once('C placed with the arrows', phrases, r'点Ｃは円周上、')

    # ③: the focus stays on the button, the change is told all the same.
    tab_to(orca, '③　補助線をひく')
    phrases, _ = heard_after(orca, 'space')
    once('③ is told', phrases, r'ひいてある線：直線ＡＢ、直線ＣＤ、補助線ＡＣ、補助線ＢＤ。')

    # Back on the surface by Tab: "p" chooses P (not Orca's next paragraph), the arrows move it.
    tab_to(orca, SURFACE)
    phrases, log = heard_after(orca, 'p')
    once('"p" chooses P', phrases, r'矢印キーで点Ｐを動かせます。')
    phrases, _ = heard_after(orca, 'shift+Right')
    once('Shift+→ then moves P', phrases, r'点Ｐは')

    # The tools' on state.
    phrases, _ = tab_to(orca, 'メモ')
    expect('メモ is a toggle, not pressed', any(p.startswith('メモ toggle button not pressed') for p in phrases), phrases)
    phrases, _ = heard_after(orca, 'space')
    once('メモ on is told', phrases, r'メモ：オン。')
    phrases, _ = tab_to(orca, '直線')
    expect('with the pen on, 直線 is not pressed', any(p.startswith('直線 toggle button not pressed') for p in phrases), phrases)
    phrases, _ = heard_after(orca, 'space')
    once('直線 on is told', phrases, r'(メモ：オフ。)?直線：オン。')
    phrases, _ = tab_to(orca, 'メモ', back=True)
    expect('メモ is off again', any(p.startswith('メモ toggle button not pressed') for p in phrases), phrases)


main()
print(f'{len(failures)} failed' if failures else 'all passed')
sys.exit(1 if failures else 0)
