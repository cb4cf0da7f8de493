"""The program's window as the soak sees and drives it: real keys and mouse through xdotool,
its visible windows, a barrier that proves every input so far has been handled, and the
places of its panes, found on the screen's pixels."""

import signal
import subprocess
import time

from x_display import XDisplay, server_time_now


class SoakFailure(Exception):
    pass


WHITE = (255, 255, 255)


def runs(line, x0, minimum, keep):
    """Runs of one colour along a line of pixels that keep() accepts and that are at least
    minimum long, as (first x, length, colour)."""
    found, start = [], 0
    for i in range(1, len(line) + 1):
        if i == len(line) or line[i] != line[start]:
            if i - start >= minimum and keep(line[start]):
                found.append((x0 + start, i - start, line[start]))
            start = i
    return found


class ProgramScreen:
    def __init__(self, display, player, answer_timeout):
        self.display = display
        self.player = player
        self.pid = player.pid if player else 0
        self.answer_timeout = answer_timeout
        self.x = XDisplay(display)
        self.environment = {"DISPLAY": display, "PATH": "/usr/bin:/bin"}
        self.main = None

    def xdotool(self, *arguments):
        done = subprocess.run(["xdotool", *arguments], env=self.environment, capture_output=True, text=True)
        return done.stdout

    # --- windows ---------------------------------------------------------------------------

    def visible_windows(self):
        return [int(w) for w in self.xdotool("search", "--onlyvisible", "--pid", str(self.pid)).split()]

    def window_name(self, window):
        return self.xdotool("getwindowname", str(window)).strip()

    def is_popup(self, window):
        """Menus and tooltips are override-redirect windows; boxes and dialogs are not."""
        info = subprocess.run(
            ["xwininfo", "-id", str(window)], env=self.environment, capture_output=True, text=True
        ).stdout
        return "Override Redirect State: yes" in info

    def wait_for_main_window(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for window in self.visible_windows():
                # "Tarvelo" once started; "Tarvelo -- " and the directory once one is chosen.
                name = self.window_name(window)
                if name == "Tarvelo" or name.startswith("Tarvelo -- "):
                    self.main = window
                    self.focus(window)
                    return window
            time.sleep(0.1)
        raise SoakFailure("the main window never showed within %d s" % timeout)

    def other_windows(self):
        """The program's visible windows beside the main window, as (id, name, popup)."""
        return [(w, self.window_name(w), self.is_popup(w)) for w in self.visible_windows() if w != self.main]

    def wait_for_window(self, name, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for window, title, _ in self.other_windows():
                if title == name:
                    return window
            time.sleep(0.05)
        return None

    def wait_until_only_main(self, timeout):
        deadline = time.monotonic() + timeout
        others = self.other_windows()
        while others and time.monotonic() < deadline:
            time.sleep(0.05)
            others = self.other_windows()
        return others

    def title(self):
        return self.window_name(self.main)

    def focus(self, window):
        # With no window manager nothing moves the keyboard to a window that opens: the soak
        # does, as a window manager would.
        self.xdotool("windowfocus", "--sync", str(window))

    def focused_window(self):
        out = self.xdotool("getwindowfocus").strip()
        return int(out) if out.isdigit() else None

    def sleep(self, seconds):
        time.sleep(seconds)

    def check_alive(self):
        status = self.player.poll() if self.player else None
        if status is not None:
            how = "killed by signal %d (%s)" % (-status, signal.Signals(-status).name) if status < 0 else "exit status %d" % status
            raise SoakFailure("the player is gone: " + how)

    # --- input -----------------------------------------------------------------------------

    def key(self, *keys):
        self.xdotool("key", "--delay", "30", *keys)

    def click(self, x, y, button=1, repeat=1):
        self.xdotool("mousemove", str(x), str(y), "click", "--repeat", str(repeat), "--delay", "60", str(button))

    def drag(self, x1, y, x2):
        self.xdotool("mousemove", str(x1), str(y), "mousedown", "1")
        self.xdotool("mousemove", str((x1 + x2) // 2), str(y))
        self.xdotool("mousemove", str(x2), str(y), "mouseup", "1")

    def park_mouse(self):
        # Over the panel's bare face: no tooltip opens there, and nothing is under it to drag.
        self.xdotool("mousemove", str(self.layout.park[0]), str(self.layout.park[1]))

    def barrier(self):
        """Returns once the program has handled every input sent so far: a Shift press is
        sent last, and Qt stamps the focused window's _NET_WM_USER_TIME with a key press's
        time when its GUI thread handles the press, in order behind every earlier event. A
        program that never stamps it has stopped answering."""
        target = self.focused_window() or self.main
        sent_after = server_time_now()
        time.sleep(0.003)
        self.key("shift")
        deadline = time.monotonic() + self.answer_timeout
        while time.monotonic() < deadline:
            self.check_alive()
            stamp = self.x.cardinal(target, "_NET_WM_USER_TIME")
            if stamp is not None and 0 < (stamp - sent_after) & 0xFFFFFFFF < 1 << 31:
                # Handled; what it changed is painted at the next turn of the loop.
                time.sleep(0.04)
                return
            time.sleep(0.01)
        raise SoakFailure("the program did not answer a key within %d s" % self.answer_timeout)

    # --- where things are ------------------------------------------------------------------

    def find_layout(self):
        self.layout = Layout.find(self.x, self.xdotool("getwindowgeometry", str(self.main)))
        return self.layout

    def tree_rows(self):
        """The tree's item rows as (middle y, right end of the label, selected), read off the
        pane twice until it stands still."""
        tree = self.layout.tree
        before = None
        for _ in range(10):
            pixels = self.x.pixels(tree[0], tree[1], tree[2] - tree[0], tree[3] - tree[1])
            if pixels == before:
                break
            before = pixels
            time.sleep(0.05)
        # The selected item is the band of lines the highlight fills from the pane's edge;
        # every other item is a block of lines with its icon and name in them, apart from
        # the next by a blank line or more. The branch lines that join them are dotted and
        # thin, a pixel or two in a line: they make no block.
        band = [y for y, line in enumerate(pixels) if line[2] != WHITE]
        rows = []
        if band:
            rows.append((tree[1] + (band[0] + band[-1]) // 2, None, True))
        block = []
        for y, line in enumerate(pixels + [[WHITE] * len(pixels[0])]):
            ink = [x for x, p in enumerate(line) if p != WHITE]
            if y not in band and len(ink) >= 4:
                block.append((y, max(ink)))
                continue
            if len(block) >= 6:
                rows.append((tree[1] + (block[0][0] + block[-1][0]) // 2, tree[0] + max(x for _, x in block), False))
            block = []
        return sorted(rows)


class Layout:
    """The panes' places in the main window, found once on the screen: the tree on the left,
    the list above the transport panel, the panel's slider and its five buttons."""

    BUTTONS = ("Backward", "Rewind", "Play", "Forward", "Random Pick")

    @staticmethod
    def find(x_display, geometry_text):
        width, height = [int(v) for v in geometry_text.split("Geometry:")[1].split()[0].split("x")]
        layout = Layout()
        pixels = x_display.pixels(0, 0, width, height)
        # The panel's buttons: the lowest line that crosses five faces lighter than the panel,
        # whose colour is the line's commonest.
        for y in range(height - 30, height // 2, -1):
            line = pixels[y][width // 3 :]
            face = max(set(line), key=line.count)
            faces = runs(line, width // 3, 20, lambda c: sum(c) > sum(face))
            if len(faces) == 5:
                layout.buttons = {n: (x + length // 2, y) for n, (x, length, _) in zip(Layout.BUTTONS, faces)}
                break
        else:
            raise SoakFailure("the transport panel's five buttons were not found on the screen")
        button_y, panel = layout.buttons["Play"][1], face
        # The slider: above the buttons, one line that runs most of the panel's width.
        for y in range(button_y - 10, button_y - 120, -1):
            grooves = runs(pixels[y][width // 3 :], width // 3, width // 3, lambda c: c != panel)
            if grooves:
                x, length, _ = max(grooves, key=lambda r: r[1])
                layout.slider = (x + 8, x + length - 8, y)
                break
        else:
            raise SoakFailure("the transport panel's slider was not found on the screen")
        # The list: the white area above the panel, read down its right edge, where no name
        # reaches; the tree beside it begins at the same height.
        left = layout.slider[0] - 20
        column = [pixels[y][width - 6] for y in range(height)]
        list_bottom = max(y for y in range(layout.slider[2]) if column[y] == WHITE)
        list_top = list_bottom
        while list_top > 0 and column[list_top - 1] == WHITE:
            list_top -= 1
        layout.list = (left + 10, list_top + 4, width - 10, list_bottom - 4)
        line = pixels[height // 2]
        tree_right = min(x for x in range(width) if line[x] != WHITE)
        tree_column = [pixels[y][tree_right // 2] for y in range(height)]
        tree_bottom = max(y for y in range(height) if tree_column[y] == WHITE)
        layout.tree = (0, list_top, tree_right - 1, tree_bottom)
        # Below the last item, where a click selects nothing.
        layout.tree_empty = (tree_right // 2, tree_bottom - 30)
        layout.panel_face = (
            (layout.buttons["Forward"][0] + layout.buttons["Random Pick"][0]) // 2,
            button_y,
        )
        layout.park = layout.panel_face
        return layout

    def describe(self):
        return "tree %s, list %s, slider %s, buttons %s" % (self.tree, self.list, self.slider, self.buttons)
