"""What a random user does to the player: the soak's commands, each a real key or mouse action
on the window, and their weights. None renames or deletes: no F2, no Delete, no choice in a
context menu, no drag in the tree; a tree item is clicked only while it is not the selected
one, since a click on the selected item's label opens its edit."""

from screen import SoakFailure

# Keys sent to whichever pane has the keyboard: each pane has its own meaning for them
# (the list's letters are transport; the tree lists, opens and closes with them).
PANE_KEYS = ["Up", "Down", "Left", "Right", "Prior", "Next", "Home", "End", "Return", "space", "F5",
             "f", "n", "b", "p", "r"]
TREE_KEYS = ["Up", "Down", "Left", "Right", "Return", "space", "Prior", "Next", "Home", "End"]

# The Play menu by its mnemonics.
PLAY_MENU = {"shuffle": "s", "forward": "f", "backward": "b", "play": "p", "stop": "t", "repeat": "r"}

# The dialogs that exist, opened by their menu keys, each with its title and what is typed in
# it before Escape closes it (the Test Device's keys play tones).
DIALOGS = [
    (("alt+o", "s"), "Set External Command", ()),
    (("alt+o", "d"), "Playback Rate", ("2",)),
    (("alt+o", "p"), "Pitch", ()),
    (("alt+o", "v"), "Volume", ()),
    (("alt+h", "a"), "About Tarvelo", ()),
    (("alt+h", "d"), "Audio Device Information", ()),
    (("alt+h", "t"), "Audio Device Test", ("Tab", "space")),
    (("ctrl+o",), "Open", ()),
    (("alt+d", "s"), "Open", ()),
    (("alt+f", "a"), "Save As", ()),
    (("alt+f", "r"), "Page Setup", ()),
]

# Grayed where the current folder has no file that loads (an empty folder, say): the key
# then leaves the menu open with nothing chosen, which is right, and the menu is closed.
GRAYED_WITHOUT_A_FILE = {"Audio Device Information"}
# How long a grayable item's dialog is given before its open menu counts as the grayed item.
GRAYED_WAIT = 3

WINDOW_TIMEOUT = 20


def transport_button(screen, rng):
    name = rng.choice(list(screen.layout.buttons))
    screen.click(*screen.layout.buttons[name])
    return "button " + name


def play_menu(screen, rng):
    name = rng.choice(list(PLAY_MENU))
    screen.key("alt+p", PLAY_MENU[name])
    return "menu Play > " + name


def pane_key(screen, rng):
    key = rng.choice(PANE_KEYS)
    screen.key(key)
    return "key " + key


def focus_pane(screen, rng):
    how = rng.choice(["tree", "panel", "F6", "shift+F6"])
    if how == "tree":
        screen.click(*screen.layout.tree_empty)
    elif how == "panel":
        screen.click(*screen.layout.panel_face)
    else:
        screen.key(how)
    return "focus " + how


def seek(screen, rng):
    left, right, y = screen.layout.slider
    start = rng.randint(left, right)
    if rng.random() < 0.5:
        screen.click(start, y)
        return "slider click at %d" % start
    end = rng.randint(left, right)
    screen.drag(start, y, end)
    return "slider drag %d to %d" % (start, end)


def list_click(screen, rng):
    x0, y0, x1, y1 = screen.layout.list
    x, y = rng.randint(x0, (x0 + x1) // 2), rng.randint(y0, y1)
    double = rng.random() < 0.4
    screen.click(x, y, repeat=2 if double else 1)
    return "list %s at %d,%d" % ("double-click" if double else "click", x, y)


def tree_click(screen, rng):
    rows = [row for row in screen.tree_rows() if not row[2]]
    if not rows:
        return "tree click: no unselected item"
    y, label_end, _ = rng.choice(rows)
    # A double-click lists the item and opens or closes it; its first click selects it, so
    # it is never on the selected item.
    double = rng.random() < 0.4
    screen.click(label_end - 2, y, repeat=2 if double else 1)
    return "tree %s at %d,%d" % ("double-click" if double else "click", label_end - 2, y)


def tree_key(screen, rng):
    screen.click(*screen.layout.tree_empty)
    key = rng.choice(TREE_KEYS)
    screen.key(key)
    return "tree key " + key


def context_menu(screen, rng):
    """Opens the tree's or the list's menu with the right button and closes it unchosen."""
    pane = rng.choice(["tree", "list"])
    if pane == "tree":
        at = screen.layout.tree_empty
    else:
        x0, y0, x1, y1 = screen.layout.list
        at = (rng.randint(x0, (x0 + x1) // 2), rng.randint(y0, y1))
    screen.click(*at, button=3)
    popup = None
    for _ in range(WINDOW_TIMEOUT * 20):
        popup = next((w for w, _, is_popup in screen.other_windows() if is_popup), None)
        if popup:
            break
        screen.sleep(0.05)
    if not popup:
        raise SoakFailure("the %s's context menu did not open" % pane)
    screen.key("Escape")
    left = screen.wait_until_only_main(WINDOW_TIMEOUT)
    if left:
        raise SoakFailure("the %s's context menu did not close: %s" % (pane, left))
    return "context menu of the " + pane


def dialog(screen, rng):
    keys, title, typed = rng.choice(DIALOGS)
    if not open_and_close(screen, keys, title, typed):
        return "dialog %s (grayed)" % title
    return "dialog " + title


def open_and_close(screen, keys, title, typed):
    """Opens the dialog and closes it; False where its menu item was grayed."""
    screen.focus(screen.main)
    screen.key(*keys)
    grayable = title in GRAYED_WITHOUT_A_FILE
    window = screen.wait_for_window(title, GRAYED_WAIT if grayable else WINDOW_TIMEOUT)
    if window is None and grayable:
        others = screen.other_windows()
        if len(others) == 1 and others[0][2]:
            screen.key("Escape")
            left = screen.wait_until_only_main(WINDOW_TIMEOUT)
            if left:
                raise SoakFailure("the menu of %r did not close with Escape; windows: %s" % (title, left))
            return False
    if window is None:
        raise SoakFailure("the dialog %r did not open (%s); windows: %s" % (title, " ".join(keys), screen.other_windows()))
    screen.focus(window)
    if typed:
        screen.key(*typed)
    screen.key("Escape")
    left = screen.wait_until_only_main(WINDOW_TIMEOUT)
    if left:
        raise SoakFailure("the dialog %r did not close with Escape; windows: %s" % (title, left))
    screen.focus(screen.main)
    return True


def dwell(screen, rng):
    seconds = rng.choice([0.2, 0.5, 1.0, 2.0])
    screen.sleep(seconds)
    return "wait %.1f s" % seconds


# (command, weight): mostly transport, keys and clicks, now and then a dialog or a menu.
COMMANDS = [
    (transport_button, 14),
    (play_menu, 8),
    (pane_key, 18),
    (focus_pane, 8),
    (seek, 8),
    (list_click, 10),
    (tree_click, 10),
    (tree_key, 8),
    (context_menu, 3),
    (dialog, 5),
    (dwell, 8),
]

MOUSE_COMMANDS = {transport_button, focus_pane, seek, list_click, tree_click, tree_key, context_menu}


def pick(rng):
    functions, weights = zip(*COMMANDS)
    return rng.choices(functions, weights)[0]
