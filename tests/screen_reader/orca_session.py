"""Orca, the screen reader, on a private desktop, for tests that judge what a pupil hears.

A private X server (Xvfb) with a window manager (openbox), a private session bus with the
accessibility bus, speech-dispatcher with espeak-ng sounding into libao's null driver (test
machines have no sound card), and Orca itself, in a private HOME. What Orca would say is read
from its debug log: each phrase it hands to the speech server is a line "SPEECH OUTPUT: '...'".

    with OrcaSession() as orca:
        app = subprocess.Popen([program], env=orca.env())
        orca.wait_for_speech(lambda words: '作図画面' in words)
        mark = orca.mark()
        orca.key('Return')
        orca.wait_quiet()
        print(orca.spoken_since(mark))

Keys are typed with xdotool into the X server, so they pass through Orca first, as a pupil's do.
"""
import os
import pty
import re
import shutil
import signal
import subprocess
import tempfile
import termios
import threading
import time

# 10:09:24.241389 - SPEECH OUTPUT: '作図画面.'{'established': False}
SPEECH_LINE = re.compile(r"SPEECH OUTPUT: '(?P<text>.*)'\s*(\{.*\})?$")
BAD_CONTENT = 'bad content sent to speak()'

SPEECHD_CONF = '''\
AudioOutputMethod "libao"
LogDir "{log}"
LogLevel 3
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultLanguage "ja"
'''


# Orca refuses to start while any other Orca of the same user runs, and its --replace kills them
# all, whatever desktop they serve: other suites (or a pupil's own Orca) run Orca beside this
# one. This runs /usr/bin/orca as it is, but looking only at its own desktop.
ORCA_OF_THIS_SESSION = '''
import runpy, sys
sys.argv = ["orca"] + sys.argv[1:]
script = runpy.run_path("/usr/bin/orca", run_name="orca_of_this_session")
script["main"].__globals__["otherOrcas"] = lambda: []
sys.exit(script["main"]())
'''


class OrcaSession:
    """The whole private desktop with Orca running; a context manager."""

    def __init__(self, screen='1600x900x24', keep=False):
        self.screen = screen
        self.keep = keep  # leave the folder (HOME, logs) for a look after a failure
        self.root = None
        self.processes = []
        self.display = None
        self.bus = None
        self.log_path = None

    # --- starting and stopping

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        self.root = tempfile.mkdtemp(prefix='orca-session-')
        self.home = os.path.join(self.root, 'home')
        self.runtime = os.path.join(self.root, 'run')
        for d in (self.home, self.runtime, os.path.join(self.home, '.config', 'speech-dispatcher'),
                  os.path.join(self.root, 'orca'), os.path.join(self.root, 'log')):
            os.makedirs(d, mode=0o700, exist_ok=True)
        with open(os.path.join(self.home, '.libao'), 'w') as f:
            f.write('default_driver=null\n')
        with open(os.path.join(self.home, '.config', 'speech-dispatcher', 'speechd.conf'),
                  'w') as f:
            f.write(SPEECHD_CONF.format(log=os.path.join(self.root, 'log')))
        self.log_path = os.path.join(self.root, 'log', 'orca.log')

        self._start_x()
        self._start_bus()
        env = self._base_env()
        self._spawn(['openbox', '--sm-disable'], env)
        self._spawn(['/usr/libexec/at-spi-bus-launcher', '--launch-immediately'], env)
        self._wait(lambda: self._bus_has('org.a11y.Bus'), 10, 'the accessibility bus')
        # Orca itself. Its debug log goes to a terminal, which Python writes line by line: into
        # a plain file it would hold the last phrases back until more is logged.
        master, terminal = pty.openpty()
        attributes = termios.tcgetattr(terminal)
        attributes[1] &= ~termios.OPOST  # no "\r\n" for "\n"
        termios.tcsetattr(terminal, termios.TCSANOW, attributes)
        self._spawn(['/usr/bin/python3', '-c', ORCA_OF_THIS_SESSION, '-u',
                     os.path.join(self.root, 'orca'), '--debug-file', '/dev/stdout'], env,
                    stdout=terminal)
        os.close(terminal)
        self._copier = threading.Thread(target=self._copy_log, args=(master,), daemon=True)
        self._copier.start()
        # Orca is ready once it has said it started (its first phrases).
        self._wait(lambda: len(self.speech()) > 0, 30, 'Orca to speak')
        self.wait_quiet()

    def stop(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        deadline = time.monotonic() + 5
        for p in reversed(self.processes):
            try:
                p.wait(timeout=max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        self.processes = []
        # speech-dispatcher was started by Orca's client library, in its own process group.
        pid_file = os.path.join(self.runtime, 'speech-dispatcher', 'pid', 'speech-dispatcher.pid')
        try:
            with open(pid_file) as f:
                os.kill(int(f.read().strip()), signal.SIGTERM)
        except (OSError, ValueError):
            pass
        if self.root and not self.keep:
            shutil.rmtree(self.root, ignore_errors=True)

    def _copy_log(self, master):
        with open(self.log_path, 'ab', buffering=0) as log:
            while True:
                try:
                    chunk = os.read(master, 65536)
                except OSError:  # Orca ended: the terminal is gone
                    break
                if not chunk:
                    break
                log.write(chunk)
        os.close(master)

    def _spawn(self, argv, env, **kwargs):
        p = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL,
                             stdout=kwargs.pop('stdout', subprocess.DEVNULL),
                             stderr=subprocess.DEVNULL, start_new_session=True, **kwargs)
        self.processes.append(p)
        return p

    def _start_x(self):
        read, write = os.pipe()
        self._spawn(['Xvfb', '-displayfd', str(write), '-screen', '0', self.screen, '-nolisten',
                     'tcp', '-noreset'], dict(os.environ), pass_fds=(write,))
        os.close(write)
        number = b''
        while not number.endswith(b'\n'):
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError('Xvfb did not start')
            number += chunk
        os.close(read)
        self.display = ':' + number.decode().strip()

    def _start_bus(self):
        path = os.path.join(self.runtime, 'bus')
        self.bus = 'unix:path=' + path
        self._spawn(['dbus-daemon', '--session', '--nofork', '--nopidfile',
                     '--address=' + self.bus], dict(os.environ))
        self._wait(lambda: os.path.exists(path), 10, 'the session bus')

    def _base_env(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(('XDG_', 'DBUS_', 'AT_SPI', 'WAYLAND', 'QT_', 'GTK_'))}
        env.update(DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=self.bus, HOME=self.home,
                   XDG_RUNTIME_DIR=self.runtime, XDG_CONFIG_HOME=os.path.join(self.home, '.config'),
                   XDG_DATA_HOME=os.path.join(self.home, '.local', 'share'),
                   XDG_STATE_HOME=os.path.join(self.home, '.local', 'state'),
                   XDG_CACHE_HOME=os.path.join(self.home, '.cache'),
                   GTK_MODULES='gail:atk-bridge', NO_AT_BRIDGE='0', LANG='C.UTF-8')
        return env

    def _bus_has(self, name):
        out = subprocess.run(['dbus-send', '--session', '--print-reply', '--dest=org.freedesktop.DBus',
                              '/org/freedesktop/DBus', 'org.freedesktop.DBus.ListNames'],
                             env=self._base_env(), capture_output=True, text=True, timeout=5)
        return name in out.stdout

    @staticmethod
    def _wait(predicate, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if predicate():
                return
            time.sleep(0.1)
        raise RuntimeError('timed out waiting for ' + what)

    # --- for the test

    def env(self, **extra):
        """The environment for a program under test: this desktop, its buses, its HOME."""
        env = self._base_env()
        env['QT_LINUX_ACCESSIBILITY_ALWAYS_ON'] = '1'
        env['QT_QPA_PLATFORM'] = 'xcb'
        env.update(extra)
        return env

    def log(self):
        try:
            with open(self.log_path, encoding='utf-8', errors='replace') as f:
                return f.read()
        except FileNotFoundError:
            return ''

    def speech(self):
        """Every phrase Orca has spoken so far, in order."""
        phrases = []
        for line in self.log().splitlines():
            m = SPEECH_LINE.search(line)
            if m:
                phrases.append(m.group('text'))
        return phrases

    def mark(self):
        """A place in what was spoken: spoken_since(mark) is what came after it."""
        return len(self.speech())

    def spoken_since(self, mark):
        return self.speech()[mark:]

    def bad_content(self):
        """Orca's complaints that it was handed something other than words to speak."""
        return [line for line in self.log().splitlines() if BAD_CONTENT in line]

    def wait_quiet(self, quiet=1.2, timeout=15):
        """Until Orca has logged nothing for `quiet` seconds."""
        deadline = time.monotonic() + timeout
        size = -1
        still_since = time.monotonic()
        while time.monotonic() < deadline:
            now = os.path.getsize(self.log_path) if os.path.exists(self.log_path) else 0
            if now != size:
                size = now
                still_since = time.monotonic()
            elif time.monotonic() - still_since >= quiet:
                return
            time.sleep(0.05)

    def wait_for_speech(self, predicate, since=0, timeout=20):
        """Until a phrase spoken after `since` satisfies predicate; returns it (None: timed out)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for phrase in self.spoken_since(since):
                if predicate(phrase):
                    return phrase
            time.sleep(0.1)
        return None

    def key(self, *names, delay_ms=60):
        """Keys typed on the X server (xdotool names: Tab, Return, shift+Right, p)."""
        subprocess.run(['xdotool', 'key', '--delay', str(delay_ms), *names],
                       env=self._base_env(), check=True, timeout=30)

    def focus_window_of(self, pid, timeout=20):
        """Gives the keyboard to the first visible window of the process."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            out = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(pid), '.'],
                                 env=self._base_env(), capture_output=True, text=True)
            ids = out.stdout.split()
            if ids:
                subprocess.run(['xdotool', 'windowactivate', '--sync', ids[0]],
                               env=self._base_env(), timeout=10, check=False)
                subprocess.run(['xdotool', 'windowfocus', '--sync', ids[0]],
                               env=self._base_env(), timeout=10, check=False)
                return True
            time.sleep(0.2)
        return False
