#!/usr/bin/python3
"""Soak: the built player under N random user commands on a window of its own.

The real program (the silent output, a temporary home and settings, a session bus of its own)
on a private Xvfb, over a drive of small and long WAV files made here, driven with real keys
and mouse through xdotool: transport buttons, keys and menu, the slider, the list, the tree,
the context menus and every dialog, opened and closed. It fails on a crash, on any message box
or other window that stays, on a program that stops answering, on a file or folder of the
drive that changed, on an unclean end, and on resources that grow after the warm-up.

  Short (as ctest runs it: 200 commands, growth judged from command 50, a sample every 25):
    ctest --test-dir build -L soak
  Long (1 000 commands or more; about 6 minutes for 1 000):
    tests/soak/program/soak.py --program build/app/tarvelo --commands 1000
  Replay a run: the command line it prints first gives the same commands in the same order;
  what the clock does between them (a file's end, a tick) may differ.

Needs Xvfb (xvfb), xdotool, xwininfo (x11-utils) and dbus-daemon; the standard library only."""

import argparse
import collections
import os
import random
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import commands  # noqa: E402
import growth  # noqa: E402
from screen import ProgramScreen, SoakFailure  # noqa: E402
from session import SoakSession, drive_listing  # noqa: E402

# The last commands, told when a run fails.
RECENT = collections.deque(maxlen=25)

TOOLS = {"Xvfb": "xvfb", "xdotool": "xdotool", "xwininfo": "x11-utils", "dbus-daemon": "dbus-daemon"}


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True, help="the built tarvelo executable")
    parser.add_argument("--commands", type=int, default=200)
    parser.add_argument("--seed", type=int, default=None, help="replays a run (default: a fresh one)")
    parser.add_argument("--sample-every", type=int, default=100)
    parser.add_argument("--warm-up", type=int, default=200, help="commands before growth counts")
    # Samples are taken stopped, with no file's buffer held. What remains free to move is the
    # allocator's keeping of freed blocks (glibc keeps a freed block of the largest size it has
    # seen in its heap: a long file's buffer, under 1 MB here) and Qt's caches (glyphs,
    # pixmaps): about 2 MiB together in the runs measured. A leak of a long file's buffer a
    # play (0.5 to 1 MB) passes the bound within a few plays.
    parser.add_argument("--rss-bound-mib", type=float, default=4.0)
    parser.add_argument("--answer-timeout", type=float, default=30.0, help="seconds a key may wait for an answer")
    parser.add_argument("--keep", action="store_true", help="keep the temporary home (logs, screen) after the run")
    return parser.parse_args()


def stop_and_settle(screen):
    # The player stopped: a sample then counts no file's buffer and no output thread, which
    # belong to playing, not to growth.
    screen.focus(screen.main)
    screen.key("alt+p", commands.PLAY_MENU["stop"])
    screen.barrier()
    time.sleep(0.5)


def check_windows(screen):
    for window, name, is_popup in screen.other_windows():
        if not is_popup:
            raise SoakFailure("a window appeared: %r (a message box?)" % name)
    # A tooltip or a menu left open is the soak's own doing: closed, and the run goes on.
    if screen.other_windows():
        screen.key("Escape")
        left = screen.wait_until_only_main(commands.WINDOW_TIMEOUT)
        if left:
            raise SoakFailure("a popup window stayed open: %s" % left)


def run(options, seed, session, report):
    session.start()
    screen = ProgramScreen(session.display, session.player, options.answer_timeout)
    screen.wait_for_main_window(60)
    report("layout: " + screen.find_layout().describe())
    screen.park_mouse()
    screen.barrier()
    made = drive_listing(session.drive)
    # Every dialog once first: what its first showing loads for good (the file dialogs' MIME
    # database and icons, the print system) is the warm-up's, not growth.
    for keys, title, typed in commands.DIALOGS:
        commands.open_and_close(screen, keys, title, typed)
    rng = random.Random(seed)
    samples = [growth.sample(session.player.pid, 0)]
    recent = RECENT
    log = open(os.path.join(session.home, "commands.log"), "w", buffering=1)
    started = time.monotonic()
    for number in range(1, options.commands + 1):
        screen.check_alive()
        # A box that opened since the last look is seen before this command's keys could
        # close it.
        check_windows(screen)
        if screen.focused_window() != screen.main:
            screen.focus(screen.main)
        command = commands.pick(rng)
        began = time.monotonic()
        # Each command's details from a generator of its own: what one command finds on the
        # screen (how many tree items) never shifts the commands after it.
        done = command(screen, random.Random(seed * 1_000_003 + number))
        if command in commands.MOUSE_COMMANDS:
            screen.park_mouse()
        screen.barrier()
        check_windows(screen)
        recent.append("%5d %s (%.2f s)" % (number, done, time.monotonic() - began))
        log.write(recent[-1] + "\n")
        if number % options.sample_every == 0 or number == options.commands:
            stop_and_settle(screen)
            samples.append(growth.sample(session.player.pid, number))
            report("after %d commands (%.0f s): %s" % (number, time.monotonic() - started, growth.describe(samples[-1])))
            if drive_listing(session.drive) != made:
                raise SoakFailure("the drive changed: %s" % describe_change(made, drive_listing(session.drive)))
    elapsed = time.monotonic() - started
    return screen, samples, made, elapsed


def describe_change(before, after):
    gone = sorted(set(before) - set(after))
    new = sorted(set(after) - set(before))
    resized = sorted(k for k in set(before) & set(after) if before[k] != after[k])
    return "gone %s, new %s, changed %s" % (gone, new, resized)


def save_screen(screen, path):
    """The whole screen as a PPM file, to look at after a failure."""
    rows = screen.x.pixels(0, 0, screen.x.width, screen.x.height)
    with open(path, "wb") as out:
        out.write(b"P6 %d %d 255\n" % (screen.x.width, screen.x.height))
        out.write(bytes(v for row in rows for pixel in row for v in pixel))


def main():
    options = arguments()
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print("soak: skipped: missing %s (Debian: %s)" % (", ".join(missing), " ".join(TOOLS[t] for t in missing)))
        return 77
    seed = options.seed if options.seed is not None else random.SystemRandom().randrange(1 << 32)
    print("soak: seed %d; replay with: %s --program %s --commands %d --warm-up %d --sample-every %d --seed %d"
          % (seed, sys.argv[0], options.program, options.commands, options.warm_up, options.sample_every, seed),
          flush=True)
    session = SoakSession(os.path.abspath(options.program))
    screen = None
    failures = []
    try:
        screen, samples, made, elapsed = run(options, seed, session, lambda line: print("soak: " + line, flush=True))
    except (SoakFailure, OSError) as failure:
        failures.append(str(failure))
        print("soak: FAILED: %s\nsoak: the last commands:\n%s" % (failure, "\n".join(RECENT)))
        if options.keep and session.display:
            try:
                screen = ProgramScreen(session.display, None, 1)
                save_screen(screen, os.path.join(session.home, "screen.ppm"))
            except Exception as error:  # the screen is a help, not the verdict
                print("soak: no screen saved: %s" % error)
    if not failures:
        print("soak: %d commands in %.0f s" % (options.commands, elapsed))
        print(growth.table(samples))
        change, problems = growth.verdict(samples, options.warm_up, int(options.rss_bound_mib * 1024))
        if change:
            print("soak: growth after the warm-up of %d commands: RSS %+d KiB (peak %+d KiB), fds %+d, threads %+d (Qt's pooled aside)"
                  % (options.warm_up, change["rss_kib"], change["rss_peak_kib"], change["fds"], change["threads"]))
        failures += problems
    player_log = session.player_log()
    status = session.stop(keep_home=True)
    if not failures and status != 0:
        failures.append("the player did not end cleanly on SIGTERM: %s" % status)
    if not failures and drive_listing(session.drive) != made:
        failures.append("the drive changed by the end: %s" % describe_change(made, drive_listing(session.drive)))
    if failures:
        print("soak: FAILED (seed %d):\n  %s" % (seed, "\n  ".join(failures)))
        if player_log.strip():
            print("soak: the player's output:\n" + player_log[-4000:])
    if options.keep or failures:
        print("soak: the run's home is kept: " + session.home)
    else:
        shutil.rmtree(session.home, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
