#!/usr/bin/python3
"""What a screen reader (Orca) hears of the drawing surface, through AT-SPI.

Run by screen-reader-test inside a private X server and session bus with the accessibility bus:
the worksheet starts with the keys only, from the initial screen (Tab to "①"), and the surface's
description is read over AT-SPI before and after; each change is told once, as a notification
that shows (what Orca speaks: orca_desktop_test.py hears it).
"""
import os
import subprocess
import sys
import tempfile

import pyatspi
from gi.repository import GLib

PROGRAM = sys.argv[1]
SURFACE = '作図画面'
STEP_ONE = '①　点Ｐをとる'

told = []
failures = []
log = []


def expect(what, ok):
    log.append(('ok  ' if ok else 'FAIL') + ' ' + what)
    if not ok:
        failures.append(what)


def on_showing(event):
    try:
        if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            told.append(event.source.name)
    except Exception:  # an object gone meanwhile
        pass


focus = {'name': None}


def on_focus(event):
    if event.detail1 == 1:
        focus['name'] = event.source.name


def find(predicate):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        found = pyatspi.findDescendant(app, lambda n: n is not None and predicate(n))
        if found is not None:
            return found
    return None


def focused_name():
    return focus['name']


def key(name):
    subprocess.run(['xdotool', 'key', name], check=True, timeout=10)


def surface_description():
    node = find(lambda n: n.name == SURFACE)
    if node is None:
        return None
    node.clearCache()  # the description is asked for, not sent with events
    return node.description


# The steps, each run from the main loop so that the events of the last one have come in.
def wait_for_window():
    if find(lambda n: n.name == SURFACE) is None:
        return True  # again
    # The window is in the tree before it is shown and takes keys.
    GLib.timeout_add(1500, start_tabbing)
    return False


def start_tabbing():
    GLib.timeout_add(150, tab_to_step_one)
    return False


def tab_to_step_one():
    # Each Tab from the main loop: the focus comes back as an event.
    if 'before' not in state:
        state['before'] = surface_description()
        state['tabs'] = 0
        # With no window manager on the private X server, the window is given the keys here.
        subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(app.pid), '.',
                        'windowfocus'], check=False, timeout=10)
    if focused_name() != STEP_ONE and state['tabs'] < 40:
        state['tabs'] += 1
        key('Tab')
        return True  # again
    expect('Tab reaches ①', focused_name() == STEP_ONE)
    told.clear()
    key('space')
    GLib.timeout_add(700, after_step_one)
    return False


def after_step_one():
    expect('the surface has the focus after ①', focused_name() == SURFACE)
    state['after ①'] = surface_description()
    state['told after ①'] = len(told)
    told.clear()
    key('shift+Right')
    GLib.timeout_add(500, after_arrow)
    return False


def after_arrow():
    state['told after →'] = len(told)
    told.clear()
    key('Return')
    GLib.timeout_add(700, after_return)
    return False


def after_return():
    state['after Return'] = surface_description()
    state['told after Return'] = len(told)
    pyatspi.Registry.stop()
    return False


def give_up():
    failures.append('the worksheet did not come up in time')
    pyatspi.Registry.stop()
    return False


state = {}
with tempfile.TemporaryDirectory() as home:
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', QT_QPA_PLATFORM='xcb',
               XDG_STATE_HOME=home)
    app = subprocess.Popen([PROGRAM], env=env)
    try:
        pyatspi.Registry.registerEventListener(on_showing, 'object:state-changed:showing')
        pyatspi.Registry.registerEventListener(on_focus, 'object:state-changed:focused')
        GLib.timeout_add(300, wait_for_window)
        GLib.timeout_add(30000, give_up)
        pyatspi.Registry.start()
    finally:
        app.kill()
        app.wait()

if not failures:
    expect('the description before: the empty surface and its instruction',
           state.get('before') == '図にはまだ点がありません。指示：このボタンから始めましょう。')
    expect('after ①: the cursor at the centre',
           'カーソルは円の中心にあります。' in (state.get('after ①') or ''))
    expect('after Return: P placed inside the circle',
           (state.get('after Return') or '').startswith(
               '点Ｐは円の内側、３時の方向（中心から右へ10）にあります。'))
    # Each change told once: a screen reader speaks every notification that shows. The focus
    # that ① moves to the surface is told by the surface's description.
    expect('① told by the focus alone', state.get('told after ①') == 0)
    expect('the arrow told once', state.get('told after →') == 1)
    expect('Return told once', state.get('told after Return') == 1)
print('\n'.join(log))
for name, value in state.items():
    print(f'  {name}: {value}')
sys.exit(1 if failures else 0)
