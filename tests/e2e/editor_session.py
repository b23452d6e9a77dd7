#!/usr/bin/env python3
"""Drives the built shp-editor in a virtual X server the way a user does: real windows, real
pointer and keyboard input through xdotool, and a picture of every step.

    editor_session.py SCENARIO --build-dir BUILD --out DIR

SCENARIO is one of the names in SCENARIOS at the bottom. The editor runs from a temporary copy of
its folder (the program, demo.shp, palettes.pal and shp-editor.ini), so nothing in the build
folder changes. Pictures go to DIR/SCENARIO/. Exit status 0 when every check held, 1 otherwise.

There is no window manager: windows sit exactly where the editor puts them and keyboard focus is
given with `xdotool windowfocus`. Nothing waits a fixed time; every step waits for a window, a
process or a picture on the screen to reach the expected state, with a generous deadline because
the machine may be busy with other builds.
"""
import argparse
import ctypes
import os
import re
import select
import socket
import shutil
import signal
import subprocess
import sys
import struct
import tempfile
import time
import zlib

CAPTION = "Dravik's SHP Editor"
DEADLINE = 60.0  # seconds for any one state to be reached; only a hung editor gets near it
POLL = 0.05

# The designed layout, in pixels of the window's client area (the part below the menu bar).
WINDOW_POS = (191, 110)
CLIENT_SIZE = (713, 434)
SCROLL_BOX_X = 94
# Centres of controls: Panel2 at x 616 (bevel 1), its zoom panel at y 346 and frames panel at
# y 259, buttons at (8, 48) and (48, 48) of those, 33 x 33. The swatches sit at (8, 32) and
# (48, 32) of the active-colour box, which is at (1, 344) of Panel1; 33 x 25.
ZOOM_IN = (616 + 1 + 8 + 16, 346 + 48 + 16)
ZOOM_OUT = (616 + 1 + 48 + 16, 346 + 48 + 16)
PREV_FRAME = (616 + 1 + 8 + 16, 259 + 48 + 16)
NEXT_FRAME = (616 + 1 + 48 + 16, 259 + 48 + 16)
LEFT_SWATCH = (1 + 8 + 16, 344 + 32 + 12)
RIGHT_SWATCH = (1 + 48 + 16, 344 + 32 + 12)

# demo.shp: 64 x 48, eight frames; the ball of frame 0 lies in columns 21-41, rows 2-23, so
# row 10 left of column 21 and column 10 are transparent (index 0) there.
SPRITE_SIZE = (64, 48)


class Failure(Exception):
    pass


def die_with_parent():
    """Children get SIGKILL when this script dies, even by SIGKILL from a CTest timeout."""
    libc = ctypes.CDLL("libc.so.6", use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def wait_until(condition, what, deadline=DEADLINE, check=None):
    """Polls condition() until it returns a true value, which is returned. check() runs at every
    poll and may raise Failure at once (a process that died, a window that must not appear)."""
    end = time.monotonic() + deadline
    while True:
        if check:
            check()
        result = condition()
        if result:
            return result
        if time.monotonic() > end:
            raise Failure(f"timed out after {deadline:.0f} s waiting for {what}")
        time.sleep(POLL)


class Session:
    """One Xvfb display, a temporary copy of the editor's folder and the editor run in it."""

    def __init__(self, build_dir, out_dir):
        self.build = build_dir
        self.out = out_dir
        self.shots = 0
        self.xvfb = None
        self.editor = None
        self.temp = tempfile.TemporaryDirectory(prefix="shp-e2e-")
        self.folder = os.path.join(self.temp.name, "editor")
        os.mkdir(self.folder)
        for name in ("shp-editor", "demo.shp", "palettes.pal", "shp-editor.ini"):
            shutil.copy2(os.path.join(build_dir, name), self.folder)
        self.helpers = os.path.join(build_dir, "tests", "e2e")
        shutil.rmtree(out_dir, ignore_errors=True)
        os.makedirs(out_dir)
        self.log_path = os.path.join(out_dir, "editor.log")
        self.state = os.path.join(self.temp.name, "state")
        self.recovery = os.path.join(self.state, "shp-editor", "recovery")
        self.env = None

    def start_display(self):
        self.env = self._start_xvfb()

    def _start_xvfb(self):
        # -displayfd lets the server pick a free display number and tell it, so parallel runs and
        # other users' servers never collide. -noreset: the server would otherwise reset when its
        # last client leaves (the socket probe below), refusing the editor that connects meanwhile.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=die_with_parent)
        os.close(write_end)
        number = b""
        end = time.monotonic() + DEADLINE
        while not number.endswith(b"\n"):
            if time.monotonic() > end or self.xvfb.poll() is not None:
                raise Failure("Xvfb did not start")
            ready, _, _ = select.select([read_end], [], [], 1.0)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise Failure("Xvfb did not report its display")
                number += chunk
        os.close(read_end)
        self.wait_for_x_socket(number.decode().strip(), end)
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        runtime = os.path.join(self.temp.name, "runtime")
        config = os.path.join(self.temp.name, "config")
        os.mkdir(runtime, 0o700)
        os.mkdir(config)
        # The file dialog keeps its history in the user's settings, and the editor its recovery
        # copies in the user's state folder: keep both in the temporary folder too.
        env.update(DISPLAY=":" + number.decode().strip(), QT_QPA_PLATFORM="xcb",
                   XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=config,
                   XDG_STATE_HOME=self.state)
        return env

    def wait_for_x_socket(self, display, end):
        """Waits until the server takes connections on its socket: a server that reported its
        number can still be a moment away from accepting, and a stale socket of a killed one
        refuses."""
        path = f"/tmp/.X11-unix/X{display}"
        while True:
            probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                probe.connect(path)
                return
            except OSError:
                if time.monotonic() > end or self.xvfb.poll() is not None:
                    raise Failure(f"Xvfb on :{display} takes no connections")
                time.sleep(0.05)
            finally:
                probe.close()

    def close(self):
        # The editor is killed outright; the server is asked to end first, so that it removes its
        # socket and lock file instead of leaving them to the next session.
        if self.editor and self.editor.poll() is None:
            self.editor.kill()
            self.editor.wait()
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()
        self.temp.cleanup()

    # --- processes ---------------------------------------------------------------------------
    def start_editor(self, *arguments):
        # Started from another folder than its own: the first open dialog must still start
        # beside the program.
        with open(self.log_path, "ab") as log:
            self.editor = subprocess.Popen([os.path.join(self.folder, "shp-editor"), *arguments],
                                           cwd=self.temp.name, env=self.env,
                                           stdin=subprocess.DEVNULL, stdout=log,
                                           stderr=subprocess.STDOUT, preexec_fn=die_with_parent)

    def editor_alive(self):
        if self.editor.poll() is not None:
            raise Failure(f"the editor ended unexpectedly with status {self.editor.returncode}")

    def wait_editor_exit(self, check=None):
        """Waits for the editor to end; anything but status 0 fails the session."""
        wait_until(lambda: self.editor.poll() is not None, "the editor to end", check=check)
        if self.editor.returncode != 0:
            raise Failure(f"the editor ended with status {self.editor.returncode}")

    def tool(self, *args, ok_codes=(0,)):
        result = subprocess.run(args, env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=DEADLINE)
        if result.returncode not in ok_codes:
            raise Failure(f"{' '.join(args)} failed: {result.stderr.decode(errors='replace')}")
        return result

    def xdo(self, *args, ok_codes=(0,)):
        return self.tool("xdotool", *args, ok_codes=ok_codes).stdout.decode()

    # --- windows -----------------------------------------------------------------------------
    def visible_windows(self, title_regex):
        return self.xdo("search", "--onlyvisible", "--name", title_regex, ok_codes=(0, 1)).split()

    def wait_window(self, title_regex, check=None):
        windows = wait_until(lambda: self.visible_windows(title_regex),
                             f"a window titled {title_regex}", check=check or self.editor_alive)
        return windows[0]

    def wait_window_gone(self, window):
        wait_until(lambda: window not in self.visible_windows(".*"), f"window {window} to close",
                   check=self.editor_alive)

    def geometry(self, window):
        values = dict(line.split("=", 1) for line in self.xdo("getwindowgeometry", "--shell",
                                                               window).split())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def focus(self, window):
        self.xdo("windowfocus", "--sync", window)

    def key(self, window, *keys):
        self.focus(window)
        self.xdo("key", "--clearmodifiers", *keys)

    def type(self, window, text):
        self.focus(window)
        self.xdo("type", "--delay", "20", text)

    def click(self, point, button=1):
        # Not "mousemove --sync": it stalls when the pointer is already there (a second click on
        # the same button).
        self.xdo("mousemove", str(point[0]), str(point[1]))
        wait_until(lambda: self.xdo("getmouselocation", "--shell").split()[:2] ==
                   [f"X={point[0]}", f"Y={point[1]}"], f"the pointer to reach {point}")
        self.xdo("click", str(button))

    def drag(self, start, end, button=1):
        """Presses the button at start, moves to end in one pointer event and releases there, as
        a quick hand does."""
        for point, action in ((start, "mousedown"), (end, "mouseup")):
            self.xdo("mousemove", str(point[0]), str(point[1]))
            wait_until(lambda: self.xdo("getmouselocation", "--shell").split()[:2] ==
                       [f"X={point[0]}", f"Y={point[1]}"], f"the pointer to reach {point}")
            self.xdo(action, str(button))

    def open_menu(self, main, access_key, item_key=None, reach=100):
        """Alt+access_key, waits for the menu to drop down below the menu bar (its left edge within
        reach pixels of the window's), then item_key (if any)."""
        x, y, _, height = self.geometry(main)
        client_top = y + height - CLIENT_SIZE[1]

        def dropped_down():
            for window in self.visible_windows(".*"):
                if window == main:
                    continue
                wx, wy, _, _ = self.geometry(window)
                if x <= wx < x + reach and client_top - 4 <= wy <= client_top + 4:
                    return window
            return None

        self.key(main, "alt+" + access_key)
        menu = wait_until(dropped_down, "the menu to drop down", check=self.editor_alive)
        if item_key:
            self.xdo("key", item_key)
        return menu

    # --- the screen --------------------------------------------------------------------------
    def shot(self, name):
        """A picture of the whole screen for people to look at, numbered in step order."""
        self.shots += 1
        path = os.path.join(self.out, f"{self.shots:02d}-{name}.png")
        self.tool(os.path.join(self.helpers, "e2e-screen-grab"), path)
        return path

    def grab(self, x, y, width, height):
        """The screen's pixels in a rectangle, as rows of (r, g, b) tuples."""
        path = os.path.join(self.temp.name, "grab.ppm")
        self.tool(os.path.join(self.helpers, "e2e-screen-grab"), path, str(x), str(y),
                  str(width), str(height))
        with open(path, "rb") as f:
            data = f.read()
        # Binary PPM: "P6", width, height, maximum, each followed by one white-space byte.
        fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        w, h = int(fields.group(1)), int(fields.group(2))
        pixels = data[fields.end():]
        return [[tuple(pixels[(r * w + c) * 3:(r * w + c) * 3 + 3]) for c in range(w)]
                for r in range(h)]

    def pixel(self, point):
        return self.grab(point[0], point[1], 1, 1)[0][0]


class MainWindow:
    """The editor's main window: where its controls are, and the frame view's state."""

    def __init__(self, session, window):
        self.s = session
        self.id = window
        x, y, width, height = session.geometry(window)
        if (x, y) != WINDOW_POS or width != CLIENT_SIZE[0] or height <= CLIENT_SIZE[1]:
            raise Failure(f"the window is at {x},{y} sized {width}x{height}, not where designed")
        self.client = (x, y + height - CLIENT_SIZE[1])  # below the menu bar
        self.zoom = 1
        self.view = None

    def at(self, point):
        return (self.client[0] + point[0], self.client[1] + point[1])

    def start(self):
        """Waits for the first paint of the frame view and finds its top-left corner: the scroll
        box's frame, drawn by the style, lies between the box's edge and the view."""
        self.left_colour = None

        def located():
            # Start-up binds index 16 to the left button and 0 to the right; frame 0's
            # transparent pixels show the same colour as the right swatch.
            left = self.s.pixel(self.at(LEFT_SWATCH))
            transparent = self.s.pixel(self.at(RIGHT_SWATCH))
            row = self.s.grab(*self.at((SCROLL_BOX_X, 10)), 8, 1)[0]
            column = [r[0] for r in self.s.grab(*self.at((SCROLL_BOX_X + 10, 0)), 1, 8)]
            if left == transparent or transparent not in row or transparent not in column:
                return None
            self.left_colour, self.transparent = left, transparent
            return (self.client[0] + SCROLL_BOX_X + row.index(transparent),
                    self.client[1] + column.index(transparent))

        self.view = wait_until(located, "the frame view to show frame 0",
                               check=self.s.editor_alive)
        frame_x = self.view[0] - self.client[0] - SCROLL_BOX_X
        frame_y = self.view[1] - self.client[1]
        if frame_x != frame_y or not 0 <= frame_x <= 3:
            raise Failure(f"the frame view starts at {frame_x},{frame_y} inside the scroll box")

    def cell(self, x, y):
        """Screen rectangle of frame pixel (x, y) at the current zoom."""
        z = self.zoom
        return (self.view[0] + x * z, self.view[1] + y * z, z, z)

    def cell_colours(self, x, y):
        return {c for row in self.s.grab(*self.cell(x, y)) for c in row}

    def wait_cell(self, x, y, colour, what):
        wait_until(lambda: self.cell_colours(x, y) == {colour}, what, check=self.s.editor_alive)

    def paint(self, x, y, button=1):
        """Clicks frame pixel (x, y) and waits until its whole cell shows the button's colour."""
        colour = self.left_colour if button == 1 else self.transparent
        if self.cell_colours(x, y) == {colour}:
            raise Failure(f"pixel {x},{y} already shows the colour it is to be painted with")
        left, top, z, _ = self.cell(x, y)
        self.s.click((left + z // 2, top + z // 2), button)
        self.wait_cell(x, y, colour, f"pixel {x},{y} to be painted at zoom {self.zoom}")

    def centre(self, x, y):
        left, top, z, _ = self.cell(x, y)
        return (left + z // 2, top + z // 2)

    def view_grab(self):
        w, h = SPRITE_SIZE
        return self.s.grab(self.view[0], self.view[1], w * self.zoom, h * self.zoom)

    def step_zoom(self, button, step):
        self.s.click(self.at(button))
        self.zoom += step
        z = self.zoom
        w = SPRITE_SIZE[0]

        def resized():
            # The view's last column (transparent in frame 0 at row 10) ends exactly at 64 * zoom.
            edge = self.s.grab(self.view[0] + w * z - 1, self.view[1] + 10 * z, 2, 1)[0]
            return edge[0] == self.transparent and edge[1] != self.transparent

        wait_until(resized, f"the frame view to be drawn at zoom {z}", check=self.s.editor_alive)

    def step_frame(self, button, until, what):
        self.s.click(self.at(button))
        wait_until(lambda: until(self.view_grab()), what, check=self.s.editor_alive)


def open_demo(s, name="demo.shp"):
    s.start_editor()
    dialog = s.wait_window("^Open SHP file$")
    s.shot("open-dialog")
    s.type(dialog, name)
    s.key(dialog, "Return")
    main = MainWindow(s, s.wait_window("^" + CAPTION + "$"))
    s.wait_window_gone(dialog)
    main.start()
    s.shot("demo-loaded")
    return main


def sprite_changes(s, before, after):
    result = s.tool(os.path.join(s.helpers, "e2e-sprite-diff"), before, after)
    lines = result.stdout.decode().splitlines()
    sizes = [line for line in lines if line.startswith("size ")]
    if len(sizes) != 2 or sizes[0] != sizes[1]:
        raise Failure(f"the saved sprite differs in size or frame count: {sizes}")
    changes = {}
    for line in lines:
        if line.startswith("changed "):
            frame, x, y, old, new = map(int, line.split()[1:])
            changes[(frame, x, y)] = new
    return changes


def exit_without_question(s, main, after):
    """File > Exit when nothing is unsaved (`after` says what came last): no question may come,
    and the editor ends with status 0."""
    def no_question():
        if s.visible_windows("^Confirm$"):
            raise Failure(f"exiting after {after} asked about unsaved changes")

    s.open_menu(main.id, "f", "x")
    s.wait_editor_exit(check=no_question)


def exit_after_save_and_compare(s, main, name, expected):
    """File > Exit right after a save: no question may come, the editor ends with status 0, and
    the saved file `name` beside the demo differs from the demo exactly at `expected`."""
    exit_without_question(s, main, "the save")
    saved = os.path.join(s.folder, name)
    if not os.path.exists(saved):
        raise Failure(f"Save As wrote no {name} beside the demo sprite")
    changes = sprite_changes(s, os.path.join(s.build, "demo.shp"), saved)
    if changes != expected:
        raise Failure(f"saved pixels differ from the demo sprite at {sorted(changes.items())}, "
                      f"expected {sorted(expected.items())}")


def edit_and_save(s):
    """Open the demo sprite, paint at several zooms and on three frames (one after a visit to a
    shadow frame), undo one change, paint with a quick drag, save under a new name through the
    keyboard, exit without a question; the saved file holds exactly the painted pixels."""
    main = open_demo(s)
    expected = {}  # (frame, x, y) -> index

    main.paint(5, 5)
    expected[(0, 5, 5)] = 16
    s.shot("painted-at-1to1")

    for _ in range(3):
        main.step_zoom(ZOOM_IN, +1)
    main.paint(10, 30)
    expected[(0, 10, 30)] = 16
    main.paint(31, 12, button=3)  # the right button paints with index 0, into the ball
    expected[(0, 31, 12)] = 0
    s.shot("painted-at-4to1")
    # The README's picture of the window, with the Sprite menu dropped down.
    menu = s.open_menu(main.id, "s")
    x, y, width, height = s.geometry(main.id)
    s.tool(os.path.join(s.helpers, "e2e-screen-grab"), os.path.join(s.out, "window.png"),
           str(x), str(y), str(width), str(height))
    s.xdo("key", "Escape")
    s.wait_window_gone(menu)

    main.step_zoom(ZOOM_OUT, -1)
    main.paint(20, 40)
    expected[(0, 20, 40)] = 16
    frame0 = main.view_grab()

    main.step_frame(NEXT_FRAME, lambda view: view != frame0, "the next frame to show")
    main.paint(50, 40)
    expected[(1, 50, 40)] = 16
    s.shot("painted-frame-2")

    # On to frame 5, the first shadow frame, where the left button paints the shadow index, and
    # back to frame 4: the left swatch shows index 16 again and the left button paints it.
    def step(button, what):
        before = main.view_grab()
        main.step_frame(button, lambda view: view != before, what)

    for frame in (3, 4, 5):
        step(NEXT_FRAME, f"frame {frame} to show")
    wait_until(lambda: s.pixel(main.at(LEFT_SWATCH)) != main.left_colour,
               "the left swatch to show the shadow index on a shadow frame", check=s.editor_alive)
    s.shot("shadow-frame")
    step(PREV_FRAME, "frame 4 to show")
    wait_until(lambda: s.pixel(main.at(LEFT_SWATCH)) == main.left_colour,
               "the left swatch to show index 16 again after the shadow frame",
               check=s.editor_alive)
    main.paint(2, 40)
    expected[(3, 2, 40)] = 16
    s.shot("painted-after-shadow-frame")
    step(PREV_FRAME, "frame 3 to show")
    step(PREV_FRAME, "frame 2 to show")
    main.step_frame(PREV_FRAME, lambda view: view == frame0, "frame 1 to show again as it was")

    main.paint(60, 3)
    s.shot("painted-before-undo")
    s.key(main.id, "ctrl+z")
    main.wait_cell(60, 3, main.transparent, "Ctrl+Z to restore the pixel")
    s.shot("undone")
    main.paint(60, 44)
    expected[(0, 60, 44)] = 16

    # A quick drag along row 10, one pointer move from column 2 to 14: every pixel between is
    # painted, not only the two ends.
    s.drag(main.centre(2, 10), main.centre(14, 10))
    for x in range(2, 15):
        main.wait_cell(x, 10, main.left_colour, f"pixel {x},10 of the drag to be painted")
        expected[(0, x, 10)] = 16
    s.shot("dragged")

    s.open_menu(main.id, "f", "s")
    dialog = s.wait_window("^Save SHP file$")
    s.shot("save-dialog")
    s.type(dialog, "painted.shp")
    s.key(dialog, "Return")
    s.wait_window_gone(dialog)
    s.shot("saved")
    exit_after_save_and_compare(s, main, "painted.shp", expected)


def write_indexed_png(path, width, height, index_at):
    """An 8-bit indexed PNG whose pixel (x, y) is index_at(x, y), with a grey palette: written
    here, not by the editor's code, so what the editor imports is not its own making."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    rows = b"".join(b"\0" + bytes(index_at(x, y) for x in range(width)) for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)))
        f.write(chunk(b"PLTE", bytes(v for i in range(256) for v in (i, i, i))))
        f.write(chunk(b"IDAT", zlib.compress(rows)))
        f.write(chunk(b"IEND", b""))


# The frame read-out's box: Panel2's frames panel at (1, 259), txtFrame at (8, 24), 49 x 21.
FRAME_READOUT = (616 + 1 + 8, 259 + 24, 49, 21)


def frame_management(s):
    """Import two PNGs after the first frame, move one, duplicate it, delete a frame after its
    question, undo and redo the deletion, paint and undo a pixel, paint another, save with Ctrl+S and exit without a question.
    The demo sprite's second half is its shadows, so every command acts on a colour frame and its
    shadow together. The saved file must be exactly what shp-tool import makes of the frames in
    the expected order, apart from the one painted pixel."""
    width, height = SPRITE_SIZE
    demo = os.path.join(s.folder, "demo.shp")
    exported = os.path.join(s.temp.name, "demo-frames")
    s.tool(os.path.join(s.build, "tools", "shp-tool"), "export", demo, exported)
    demo_frames = [os.path.join(exported, f"frame_{i:04d}.png") for i in range(8)]
    first = os.path.join(s.folder, "first.png")
    second = os.path.join(s.folder, "second.png")
    blank = os.path.join(s.temp.name, "blank.png")
    write_indexed_png(first, width, height, lambda x, y: 40 if x < 10 and y < 10 else 0)
    write_indexed_png(second, width, height, lambda x, y: 50 if x >= 54 and y >= 38 else 0)
    write_indexed_png(blank, width, height, lambda x, y: 0)

    main = open_demo(s)
    readout = main.at(FRAME_READOUT[:2]) + FRAME_READOUT[2:]

    def command(what, run):
        before = s.grab(*readout)
        run()
        wait_until(lambda: s.grab(*readout) != before, f"the frame read-out to change after {what}",
                   check=s.editor_alive)
        s.shot(what)

    def import_pngs():
        dialog = s.wait_window("^Import frames from PNG$")
        s.shot("import-dialog")
        s.type(dialog, '"first.png" "second.png"')
        s.key(dialog, "Return")
        s.wait_window_gone(dialog)

    # Frames: D0..D3 the demo's colour frames, S0..S3 their shadows, F and G the imports with
    # blank shadows.
    command("import", lambda: (s.open_menu(main.id, "s", "i"), import_pngs()))
    # D0 F G D1 D2 D3 | S0 - - S1 S2 S3, on F (2 of 12)
    command("move-later", lambda: s.key(main.id, "ctrl+shift+Next"))
    # D0 G F D1 D2 D3 | S0 - - S1 S2 S3, on F (3 of 12)
    command("duplicate", lambda: s.key(main.id, "ctrl+d"))
    # D0 G F F D1 D2 D3 | S0 - - - S1 S2 S3, on the copy (4 of 14)
    command("next-frame", lambda: s.click(main.at(NEXT_FRAME)))
    # on D1 (5 of 14)

    def delete_after_question():
        s.open_menu(main.id, "s", "t")
        box = s.wait_window("^Confirm$")
        s.shot("delete-question")
        s.key(box, "Return")  # Yes
        s.wait_window_gone(box)

    command("delete", delete_after_question)
    # D0 G F F D2 D3 | S0 - - - S2 S3, on D2 (5 of 12)
    # A frame deleted by mistake: Ctrl+Z brings the pair back and shows D1 again (5 of 14), Ctrl+Y
    # deletes it once more.
    command("undo-delete", lambda: s.key(main.id, "ctrl+z"))
    command("redo-delete", lambda: s.key(main.id, "ctrl+y"))

    main.paint(60, 3)
    s.key(main.id, "ctrl+z")
    main.wait_cell(60, 3, main.transparent, "Ctrl+Z to restore the pixel")
    s.key(main.id, "ctrl+y")
    main.wait_cell(60, 3, main.left_colour, "Ctrl+Y to paint the pixel again")
    s.key(main.id, "ctrl+z")
    main.wait_cell(60, 3, main.transparent, "Ctrl+Z to restore the pixel once more")
    main.paint(5, 5)
    s.shot("painted")

    before = os.stat(demo).st_mtime_ns, open(demo, "rb").read()
    s.key(main.id, "ctrl+s")
    wait_until(lambda: (os.stat(demo).st_mtime_ns, open(demo, "rb").read()) != before,
               "Ctrl+S to write demo.shp", check=s.editor_alive)
    if s.visible_windows("^Save SHP file$"):
        raise Failure("Ctrl+S showed the save dialog")
    s.shot("saved")

    exit_without_question(s, main, "Ctrl+S")

    d, sh = demo_frames[:4], demo_frames[4:]
    order = [d[0], second, first, first, d[2], d[3], sh[0], blank, blank, blank, sh[2], sh[3]]
    expected = os.path.join(s.temp.name, "expected.shp")
    s.tool(os.path.join(s.build, "tools", "shp-tool"), "import", expected, *order)
    changes = sprite_changes(s, expected, demo)
    if changes != {(4, 5, 5): 16}:
        raise Failure(f"the saved frames differ from the expected ones at {sorted(changes.items())}")


def header_tails(path):
    """Bytes 12 to 19 of every image header of the sprite file at path."""
    data = open(path, "rb").read()
    count = struct.unpack_from("<h", data, 6)[0]
    return [data[8 + 24 * i + 12:8 + 24 * i + 20] for i in range(count)]


def keep_colour_fields(s):
    """The game keeps a colour in bytes 12 to 15 of each image header. Open a sprite whose images
    carry such bytes (and others up to byte 19), paint, save with Ctrl+S and with Save As, and
    exit: every image header of both files still holds its own bytes, and the pixels are the
    painted ones."""
    demo = os.path.join(s.folder, "demo.shp")
    coloured = os.path.join(s.folder, "coloured.shp")
    data = bytearray(open(demo, "rb").read())
    count = struct.unpack_from("<h", data, 6)[0]
    for i in range(count):
        struct.pack_into("<II", data, 8 + 24 * i + 12, 0x00503C58 + 0x10101 * i, 0xA0 + i)
    open(coloured, "wb").write(bytes(data))
    tails = header_tails(coloured)

    main = open_demo(s, "coloured.shp")
    main.paint(5, 5)
    s.shot("painted")
    before = os.stat(coloured).st_mtime_ns, open(coloured, "rb").read()
    s.key(main.id, "ctrl+s")
    wait_until(lambda: (os.stat(coloured).st_mtime_ns, open(coloured, "rb").read()) != before,
               "Ctrl+S to write coloured.shp", check=s.editor_alive)

    s.open_menu(main.id, "f", "s")
    dialog = s.wait_window("^Save SHP file$")
    s.type(dialog, "copy.shp")
    s.key(dialog, "Return")
    s.wait_window_gone(dialog)
    s.shot("saved-as")
    exit_without_question(s, main, "Save As")

    for name in ("coloured.shp", "copy.shp"):
        path = os.path.join(s.folder, name)
        if not os.path.exists(path):
            raise Failure(f"no {name} was written")
        if header_tails(path) != tails:
            raise Failure(f"{name} lost the colour fields: {header_tails(path)} instead of {tails}")
        changes = sprite_changes(s, demo, path)
        if changes != {(0, 5, 5): 16}:
            raise Failure(f"{name} differs from the sprite at {sorted(changes.items())}")


def start_with_file(s):
    """`shp-editor FILE` shows FILE at once, without the first dialog; a FILE that cannot be loaded
    is reported, and then the first dialog shows."""
    def no_open_dialog():
        s.editor_alive()
        if s.visible_windows("^Open SHP file$"):
            raise Failure("the first dialog showed although a file was named")

    s.start_editor(os.path.join(s.folder, "missing.shp"))
    box = s.wait_window("^shp-editor$", check=no_open_dialog)
    s.shot("missing-file-message")
    s.key(box, "Return")
    dialog = s.wait_window("^Open SHP file$")
    s.shot("first-dialog-after-message")
    s.key(dialog, "Escape")
    box = s.wait_window("^Error$")
    s.key(box, "Return")
    s.wait_editor_exit()

    # Relative to the folder it is started in, as a shell user types it.
    s.start_editor(os.path.join("editor", "demo.shp"))
    main = MainWindow(s, s.wait_window("^" + CAPTION + "$", check=no_open_dialog))
    main.start()
    s.shot("opened-from-the-command-line")
    main.paint(5, 5)
    s.open_menu(main.id, "f", "x")
    box = s.wait_window("^Confirm$")
    s.key(box, "Return")
    s.wait_editor_exit()


def cancel_first_open(s):
    """Escape in the first open dialog: the error box, then a normal end; the main window never
    shows."""
    s.start_editor()

    def never_shown():
        if s.visible_windows("^" + CAPTION + "$"):
            raise Failure("the main window was shown")

    def alive_and_hidden():
        s.editor_alive()
        never_shown()

    dialog = s.wait_window("^Open SHP file$", check=alive_and_hidden)
    s.key(dialog, "Escape")
    box = s.wait_window("^Error$", check=alive_and_hidden)
    s.shot("error-box")
    s.key(box, "Return")
    s.wait_editor_exit(check=never_shown)


def exit_confirm(s):
    """After a change, Exit asks; No keeps the window and the change, Yes ends without saving."""
    original = open(os.path.join(s.folder, "demo.shp"), "rb").read()
    main = open_demo(s)
    main.paint(5, 5)

    s.open_menu(main.id, "f", "x")
    box = s.wait_window("^Confirm$")
    s.shot("exit-question")
    s.key(box, "n")
    s.wait_window_gone(box)
    if main.id not in s.visible_windows("^" + CAPTION + "$"):
        raise Failure("answering No closed the window")
    main.wait_cell(5, 5, main.left_colour, "the change to stay after answering No")
    s.shot("answered-no")

    s.open_menu(main.id, "f", "x")
    box = s.wait_window("^Confirm$")
    s.key(box, "Return")  # Yes is the default button
    s.wait_editor_exit()
    if open(os.path.join(s.folder, "demo.shp"), "rb").read() != original:
        raise Failure("exiting without saving changed demo.shp")
    extra = set(os.listdir(s.folder)) - {"shp-editor", "demo.shp", "palettes.pal",
                                         "shp-editor.ini"}
    if extra:
        raise Failure(f"exiting without saving left files behind: {sorted(extra)}")


# The palette grid: cnvPalette, 79 x 295 pixels at (5, 45) of the client area (Panel6 at (1, 41)
# of Panel1, inside its 1-pixel bevel and 3-pixel border); cells of 9.875 x 9.21875 pixels whose
# edges are the ceilings of their positions.
GRID_ORIGIN = (5, 45)
GRID_SIZE = (79, 295)
# The first player colour of View > Remap colour, and the ramp it makes of indices 16 to 31.
REMAP_RED = (232, 32, 24)


def grid_cell_centre(index):
    column, row = index // 32, index % 32
    left = -(-column * GRID_SIZE[0] * 4 // 32)  # ceil(column * 79 / 8)
    top = -(-row * GRID_SIZE[1] * 2 // 64)  # ceil(row * 295 / 32)
    return (GRID_ORIGIN[0] + left + 5, GRID_ORIGIN[1] + top + 4)


def game_palette_entry(i):
    """Entry i of the game-style palette file the scenario writes: 6-bit values, 0 to 63."""
    return ((i * 5) % 64, (i * 3 + 7) % 64, 63 - i % 64)


def shown(entry):
    return tuple(c * 4 for c in entry)


def grid_line_shade(colour):
    """The pixel grid's line over a cell of this colour: darker over light, lighter over dark."""
    r, g, b = colour
    light = r * 299 + g * 587 + b * 114 >= 128 * 1000
    return tuple(v // 2 if light else v + (255 - v) // 2 for v in colour)


def remap_shade(index):
    k = index - 16
    return tuple((c * (20 - k) + 10) // 20 for c in REMAP_RED)


def palette_file_and_view(s):
    """Open a game-style raw palette file through Palette > Open palette file...: the grid shows
    its colours and so does the frame view. Then View > Pixel grid draws lines between the cells
    at 4:1, and View > Remap colour > Red shows the remap indices as a red ramp in the grid and in
    the ball. None of it changes the sprite: Exit asks nothing."""
    with open(os.path.join(s.folder, "game.pal"), "wb") as f:
        f.write(bytes(c for i in range(256) for c in game_palette_entry(i)))
    main = open_demo(s)
    for _ in range(3):
        main.step_zoom(ZOOM_IN, +1)

    s.open_menu(main.id, "p", "o", reach=CLIENT_SIZE[0])
    dialog = s.wait_window("^Open palette file$")
    s.shot("palette-dialog")
    s.type(dialog, "game.pal")
    s.key(dialog, "Return")
    s.wait_window_gone(dialog)
    samples = [2, 9, 40, 100, 137, 200, 255]  # no outlined (special) index among them

    def grid_shows_file():
        return all(s.pixel(main.at(grid_cell_centre(i))) == shown(game_palette_entry(i))
                   for i in samples)

    wait_until(grid_shows_file, "the palette grid to show the palette file's colours",
               check=s.editor_alive)
    ground = shown(game_palette_entry(0))  # frame 0's pixel 10,10 is transparent
    main.wait_cell(10, 10, ground, "the frame view to show the palette file's colours")
    s.shot("palette-file-opened")

    s.open_menu(main.id, "v", "g", reach=CLIENT_SIZE[0])
    left, top, z, _ = main.cell(10, 10)

    def lines_drawn():
        block = s.grab(left, top, z, z)
        return (block[1][0] == grid_line_shade(ground) and block[0][1] == grid_line_shade(ground)
                and block[1][1] == ground)

    wait_until(lines_drawn, "the pixel grid's lines at 4:1", check=s.editor_alive)
    s.shot("pixel-grid")

    view_menu = s.open_menu(main.id, "v", "r", reach=CLIENT_SIZE[0])
    wait_until(lambda: len([w for w in s.visible_windows(".*") if w not in (main.id, view_menu)]),
               "the remap colour menu to open", check=s.editor_alive)
    s.xdo("key", "r")
    ramp = {remap_shade(i) for i in range(16, 32)}

    def remap_shown():
        in_grid = all(s.pixel(main.at(grid_cell_centre(i))) == remap_shade(i)
                      for i in (17, 20, 24, 30))
        in_ball = any(c in ramp for row in main.view_grab() for c in row)
        return in_grid and in_ball

    wait_until(remap_shown, "the remap indices to show as a red ramp", check=s.editor_alive)
    s.shot("remap-red")

    exit_without_question(s, main, "display changes only")


def recovery_copies(s):
    """The recovery copies in the state folder (temporary files of a write in progress aside)."""
    if not os.path.isdir(s.recovery):
        return []
    return sorted(os.path.join(s.recovery, name) for name in os.listdir(s.recovery)
                  if name.endswith(".shp") and not name.startswith("."))


def paint_and_kill(s):
    """Opens the demo, paints on frame 0, waits until the recovery copy holds exactly those
    pixels, then kills the editor outright. Answers the painted pixels."""
    # A short delay keeps the session quick; the copy is still written as it always is.
    s.env["SHP_EDITOR_RECOVERY_DELAY_MS"] = "200"
    main = open_demo(s)
    expected = {}
    for x, y in ((5, 5), (30, 40), (60, 3)):
        main.paint(x, y)
        expected[(0, x, y)] = 16
    s.shot("painted")
    demo = os.path.join(s.build, "demo.shp")

    def copy_holds_the_pixels():
        copies = recovery_copies(s)
        return len(copies) == 1 and sprite_changes(s, demo, copies[0]) == expected

    wait_until(copy_holds_the_pixels, "the recovery copy to hold the painted pixels",
               check=s.editor_alive)
    s.editor.send_signal(signal.SIGKILL)
    s.editor.wait()
    if s.editor.returncode != -signal.SIGKILL:
        raise Failure(f"the editor ended with status {s.editor.returncode}, not by the kill")
    return expected


def no_copies_left(s, when):
    left = os.listdir(s.recovery) if os.path.isdir(s.recovery) else []
    if left:
        raise Failure(f"{when} left files in the recovery folder: {sorted(left)}")


def recover_after_kill(s):
    """Paint, kill the editor with SIGKILL, start it again: the recovery question comes first,
    Yes brings the painted pixels back on screen without the open dialog, Save As proposes the
    demo's own folder, and the saved file holds exactly the painted pixels."""
    expected = paint_and_kill(s)
    s.start_editor()

    def no_open_dialog():
        s.editor_alive()
        if s.visible_windows("^Open SHP file$"):
            raise Failure("the open dialog came before or instead of the recovery question")

    box = s.wait_window("^Recover unsaved work$", check=no_open_dialog)
    s.shot("recover-question")
    s.key(box, "Return")  # Yes is the default button
    main = MainWindow(s, s.wait_window("^" + CAPTION + "$", check=no_open_dialog))
    main.start()
    for (_, x, y) in expected:
        main.wait_cell(x, y, main.left_colour, f"the recovered pixel {x},{y} to show")
    s.shot("recovered")

    s.open_menu(main.id, "f", "s")
    dialog = s.wait_window("^Save SHP file$")
    s.shot("save-dialog")
    s.type(dialog, "recovered.shp")
    s.key(dialog, "Return")
    s.wait_window_gone(dialog)
    exit_after_save_and_compare(s, main, "recovered.shp", expected)
    no_copies_left(s, "saving and exiting")


def recover_declined(s):
    """Paint, kill the editor, start it again and answer No: the copy is deleted and the designed
    start-up follows with its open dialog."""
    paint_and_kill(s)
    s.start_editor()
    box = s.wait_window("^Recover unsaved work$")
    s.key(box, "n")
    dialog = s.wait_window("^Open SHP file$")
    s.shot("declined-then-open-dialog")
    no_copies_left(s, "answering No")
    s.key(dialog, "Escape")
    error = s.wait_window("^Error$")
    s.key(error, "Return")
    s.wait_editor_exit()
    no_copies_left(s, "ending the editor")


SCENARIOS = {
    "edit-and-save": edit_and_save,
    "cancel-first-open": cancel_first_open,
    "exit-confirm": exit_confirm,
    "frame-management": frame_management,
    "start-with-file": start_with_file,
    "palette-file-and-view": palette_file_and_view,
    "recover-after-kill": recover_after_kill,
    "recover-declined": recover_declined,
    "keep-colour-fields": keep_colour_fields,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    # A CTest timeout or Ctrl+C ends the run through the clean-up below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    out = os.path.join(os.path.abspath(args.out), args.scenario)
    session = None
    try:
        session = Session(os.path.abspath(args.build_dir), out)
        session.start_display()
        SCENARIOS[args.scenario](session)
    except (Failure, OSError, subprocess.SubprocessError) as failure:
        # OSError: a program that is not installed (Xvfb, xdotool) or a file that cannot be made.
        print(f"FAILED {args.scenario}: {failure}", file=sys.stderr)
        if session:
            try:
                if session.env:
                    print("last picture:", session.shot("failure"), file=sys.stderr)
            except (Failure, OSError, subprocess.SubprocessError):
                pass
            if os.path.exists(session.log_path):
                print("editor output:\n" + open(session.log_path, errors="replace").read(),
                      file=sys.stderr)
        return 1
    finally:
        if session:
            session.close()
    print(f"passed {args.scenario}; pictures in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
