#!/usr/bin/python3
"""A bare WebKitGTK window for the browser suites, as a browser that shows one page.

Runs on the X display in DISPLAY (Xvfb in the suites), at the screen's top left corner with no
window manager, so that a point of the page is the same point of the screen and xdotool's
pointer and keys reach it as a pupil's would. Commands come one JSON object a line on the
standard input, and each is answered by one JSON line on the standard output, with its id:

  {"op": "open", "url": U, "width": W, "height": H}   load U in a page area of W x H
  {"op": "resize", "width": W, "height": H}           the page area's new size
  {"op": "eval", "body": B, "args": [...]}            B is an async function's body that
                                                      returns JSON text; answers {"value"}
  {"op": "pixels", "points": [[x, y], ...]}           the shown colours at page points
  {"op": "screenshot", "clip": {x, y, width, height}} the page as shown (or a part), as PNG
                                                      in base64
  {"op": "printTo", "file": F, "landscape": L}        the page's next window.print() writes
                                                      F as PDF, answered when it is written
  {"op": "menuPrint", "file": F, "landscape": L}      the browser's own print, to F
  {"op": "startScript", "source": S}                  S runs before the page's own scripts
                                                      in every page loaded from then on
The page setup of a print is A4, portrait unless L is true.
Errors thrown by the page's scripts are sent as {"pageError": text} lines.
"""

import base64
import io
import json
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
import cairo  # noqa: E402
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402


def answer(message):
    sys.stdout.write(json.dumps(message) + "\n")
    sys.stdout.flush()


class Window:
    def __init__(self):
        self.window = Gtk.Window()
        self.window.set_decorated(False)
        self.window.move(0, 0)
        # A context that keeps nothing: each page starts with no stored work and leaves none
        # behind in the user's folders.
        self.view = WebKit2.WebView.new_with_context(WebKit2.WebContext.new_ephemeral())
        self.window.add(self.view)
        self.view.connect("load-changed", self.on_load_changed)
        self.view.connect("print", self.on_page_print)
        self.view.connect("web-process-terminated",
                          lambda _v, reason: answer({"pageError": f"the page's process ended: {reason}"}))
        # The page's uncaught errors, as a browser's console shows them.
        self.view.get_user_content_manager().register_script_message_handler("pageError")
        self.view.get_user_content_manager().connect(
            "script-message-received::pageError", self.on_page_error)
        script = WebKit2.UserScript(
            "addEventListener('error', (e) => webkit.messageHandlers.pageError"
            ".postMessage(String(e.message)));"
            "addEventListener('unhandledrejection', (e) => webkit.messageHandlers.pageError"
            ".postMessage(String(e.reason)));",
            WebKit2.UserContentInjectedFrames.TOP_FRAME,
            WebKit2.UserScriptInjectionTime.START, None, None)
        self.view.get_user_content_manager().add_script(script)
        self.loading = None
        self.print_file = None
        self.print_id = None
        self.print_landscape = False

    def on_page_error(self, _manager, result):
        # WebKit2 4.1 hands a JavascriptResult; later versions the value itself.
        value = result.get_js_value() if hasattr(result, "get_js_value") else result
        answer({"pageError": value.to_string()})

    def size(self, width, height):
        self.view.set_size_request(width, height)
        self.window.resize(width, height)

    def on_load_changed(self, _view, event):
        if event == WebKit2.LoadEvent.FINISHED and self.loading is not None:
            answer({"id": self.loading})
            self.loading = None

    # The sheet as the engine lays the print media out: A4, the printer the file.
    def print_to(self, file, landscape, done):
        settings = Gtk.PrintSettings()
        settings.set_printer("Print to File")
        settings.set(Gtk.PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf")
        settings.set(Gtk.PRINT_SETTINGS_OUTPUT_URI, GLib.filename_to_uri(file, None))
        setup = Gtk.PageSetup()
        setup.set_paper_size(Gtk.PaperSize.new(Gtk.PAPER_NAME_A4))
        if landscape:
            setup.set_orientation(Gtk.PageOrientation.LANDSCAPE)
        operation = WebKit2.PrintOperation.new(self.view)
        operation.set_print_settings(settings)
        operation.set_page_setup(setup)
        operation.connect("finished", lambda _op: done(None))
        operation.connect("failed", lambda _op, error: done(error.message))
        operation.print_()

    def on_page_print(self, _view, _operation):
        if self.print_file is None:
            return True  # no dialog nobody could answer
        file, ident, landscape = self.print_file, self.print_id, self.print_landscape
        self.print_file = self.print_id = None
        # Printed once window.print() has returned: an operation run inside it, while the page
        # waits for the answer, never writes its file.
        GLib.idle_add(lambda: self.print_to(file, landscape, lambda error: answer({"id": ident, "error": error})))
        return True

    def command(self, message):
        ident = message.get("id")
        op = message["op"]
        if op == "open":
            self.size(message["width"], message["height"])
            self.window.show_all()
            self.loading = ident
            self.view.load_uri(message["url"])
        elif op == "resize":
            self.size(message["width"], message["height"])
            GLib.timeout_add(100, lambda: answer({"id": ident}) and False)
        elif op == "eval":
            def done(view, result):
                try:
                    value = view.call_async_javascript_function_finish(result)
                    answer({"id": ident, "value": value.to_string()})
                except GLib.Error as error:
                    answer({"id": ident, "error": error.message})
            args = GLib.Variant("a{sv}", {"args": GLib.Variant("s", json.dumps(message["args"]))})
            self.view.call_async_javascript_function(
                message["body"], -1, args, None, None, None, done)
        elif op == "pixels":
            def done(view, result):
                try:
                    surface = view.get_snapshot_finish(result)
                except GLib.Error as error:
                    answer({"id": ident, "error": error.message})
                    return
                data = surface.get_data()
                stride = surface.get_stride()
                colours = []
                for x, y in message["points"]:
                    i = int(y) * stride + int(x) * 4  # premultiplied BGRA, opaque here
                    colours.append([data[i + 2], data[i + 1], data[i]])
                answer({"id": ident, "value": colours})
            self.view.get_snapshot(WebKit2.SnapshotRegion.VISIBLE,
                                   WebKit2.SnapshotOptions.NONE, None, done)
        elif op == "screenshot":
            def done(view, result):
                try:
                    surface = view.get_snapshot_finish(result)
                except GLib.Error as error:
                    answer({"id": ident, "error": error.message})
                    return
                clip = message.get("clip")
                if clip:
                    part = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(clip["width"]), int(clip["height"]))
                    context = cairo.Context(part)
                    context.set_source_surface(surface, -int(clip["x"]), -int(clip["y"]))
                    context.paint()
                    surface = part
                png = io.BytesIO()
                surface.write_to_png(png)
                answer({"id": ident, "value": base64.b64encode(png.getvalue()).decode()})
            self.view.get_snapshot(WebKit2.SnapshotRegion.VISIBLE,
                                   WebKit2.SnapshotOptions.NONE, None, done)
        elif op == "printTo":
            self.print_file = message["file"]
            self.print_id = ident
            self.print_landscape = message.get("landscape", False)
        elif op == "menuPrint":
            self.print_to(message["file"], message.get("landscape", False), lambda error: answer({"id": ident, "error": error}))
        elif op == "startScript":
            self.view.get_user_content_manager().add_script(WebKit2.UserScript(
                message["source"], WebKit2.UserContentInjectedFrames.TOP_FRAME,
                WebKit2.UserScriptInjectionTime.START, None, None))
            answer({"id": ident})
        else:
            answer({"id": ident, "error": f"unknown command {op}"})


def main():
    window = Window()
    window.window.connect("destroy", Gtk.main_quit)

    def on_input(channel, _condition):
        line = channel.readline()
        if not line:
            Gtk.main_quit()
            return False
        window.command(json.loads(line))
        return True

    channel = GLib.IOChannel.unix_new(sys.stdin.fileno())
    GLib.io_add_watch(channel, GLib.PRIORITY_DEFAULT, GLib.IOCondition.IN | GLib.IOCondition.HUP,
                      on_input)
    answer({"ready": True})
    Gtk.main()


if __name__ == "__main__":
    main()
