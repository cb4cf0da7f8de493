"""The soak's own world: a temporary home with a drive of WAV files, an X server and a session
bus of its own, and the real program started on them with the silent output. Everything it
starts it stops; it touches nothing it did not make."""

import math
import os
import shutil
import signal
import subprocess
import tempfile
import time
import wave

# The drive: small files of every sample size in four folders and a few long ones, a folder
# with none, and a file that is no WAV (never listed). The long ones are long in time (30 s
# to 2 min, far longer than the commands between two stops) but under 1 MB each: the memory
# a sample may find the allocator keeping after the largest buffer's free stays small beside
# the growth bound. The tree stays short enough that its pane always has empty space below
# the last item, where a click focuses it and selects nothing.
# (name, seconds, rate, channels, bytes a sample)
DRIVE_FILES = [
    ("a tone.wav", 0.4, 22050, 1, 2),
    ("b tone.wav", 0.7, 44100, 2, 2),
    ("Short/one.wav", 0.3, 8000, 1, 1),
    ("Short/two.wav", 0.6, 11025, 2, 1),
    ("Short/three.wav", 0.9, 22050, 1, 2),
    ("Short/four.wav", 1.2, 44100, 2, 2),
    ("Short/five.wav", 0.5, 48000, 2, 3),
    ("Short/six.wav", 0.8, 32000, 1, 4),
    ("Short/seven.wav", 1.5, 16000, 1, 2),
    ("Short/eight.wav", 2.0, 8000, 2, 2),
    ("Long/hour glass.wav", 120.0, 8000, 1, 1),
    ("Long/slow river.wav", 90.0, 8000, 1, 1),
    ("Long/wide field.wav", 30.0, 8000, 2, 2),
    ("Mixed/short a.wav", 0.5, 44100, 2, 2),
    ("Mixed/short b.wav", 1.0, 22050, 1, 2),
    ("Mixed/long c.wav", 100.0, 8000, 1, 1),
    ("Mixed/Inner/deep one.wav", 0.6, 44100, 1, 2),
    ("Mixed/Inner/deep two.wav", 1.1, 8000, 2, 1),
]
DRIVE_OTHERS = ["Mixed/notes.txt"]
DRIVE_EMPTY_FOLDERS = ["Empty"]


def write_tone(path, seconds, rate, channels, width):
    frames = int(seconds * rate)
    limit = (1 << (8 * width - 1)) - 1
    pitch = 220.0 + 40.0 * (len(path) % 11)
    one_cycle = []
    period = max(1, int(rate / pitch))
    for i in range(period):
        value = int(0.2 * limit * math.sin(2 * math.pi * i / period))
        # 8-bit PCM is unsigned, the wider sizes signed little-endian.
        sample = bytes([value + 128]) if width == 1 else value.to_bytes(width, "little", signed=True)
        one_cycle.append(sample * channels)
    cycle = b"".join(one_cycle)
    data = (cycle * (frames // period + 1))[: frames * channels * width]
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(width)
        out.setframerate(rate)
        out.writeframes(data)


def drive_listing(root):
    """Every entry under the drive with its size: what the soak made, to be found unchanged."""
    listing = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            listing[os.path.relpath(path, root)] = None if name in dirs else os.path.getsize(path)
    return listing


class SoakSession:
    def __init__(self, program):
        self.program = program
        self.home = tempfile.mkdtemp(prefix="tarvelo-soak.")
        self.drive = os.path.join(self.home, "drive")
        self._processes = []
        self.player = None
        self.display = None

    # The world, made in order; stop() undoes whatever part of it was made.
    def start(self):
        self._make_drive()
        for folder in ("config", "runtime"):
            os.makedirs(os.path.join(self.home, folder), mode=0o700)
        self._start_x_server()
        bus_address = self._start_session_bus()
        environment = {
            key: value
            for key, value in os.environ.items()
            if key not in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_STYLE_OVERRIDE", "PULSE_SERVER")
        }
        environment.update(
            DISPLAY=self.display,
            HOME=self.home,
            XDG_CONFIG_HOME=os.path.join(self.home, "config"),
            XDG_RUNTIME_DIR=os.path.join(self.home, "runtime"),
            DBUS_SESSION_BUS_ADDRESS=bus_address,
            TARVELO_AUDIO="null",
            TARVELO_DRIVES="c=" + self.drive,
        )
        self.player = subprocess.Popen(
            [self.program],
            env=environment,
            stdout=open(os.path.join(self.home, "player.log"), "wb"),
            stderr=subprocess.STDOUT,
            cwd=self.home,
        )
        self.environment = environment

    def _make_drive(self):
        for name, seconds, rate, channels, width in DRIVE_FILES:
            path = os.path.join(self.drive, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            write_tone(path, seconds, rate, channels, width)
        for name in DRIVE_OTHERS:
            with open(os.path.join(self.drive, name), "w") as note:
                note.write("not a sound\n")
        for name in DRIVE_EMPTY_FOLDERS:
            os.makedirs(os.path.join(self.drive, name))

    def _start_x_server(self):
        # The server picks a free display and writes its number on the pipe it is handed.
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-dpi", "96", "-nolisten", "tcp"],
            pass_fds=(write_end,),
            stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.home, "xvfb.log"), "wb"),
        )
        self._processes.append(xvfb)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            raise RuntimeError("Xvfb told no display; see " + os.path.join(self.home, "xvfb.log"))
        self.display = ":" + number.decode().strip()

    def _start_session_bus(self):
        config = os.path.join(self.home, "session.conf")
        with open(config, "w") as out:
            out.write(
                '<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
                ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                "<busconfig><type>session</type><listen>unix:path=%s</listen><auth>EXTERNAL</auth>"
                '<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>'
                '<allow own="*"/></policy></busconfig>\n'
                % os.path.join(self.home, "bus")
            )
        bus = subprocess.Popen(
            ["dbus-daemon", "--config-file=" + config, "--print-address", "--nofork"],
            stdout=subprocess.PIPE,
            stderr=open(os.path.join(self.home, "bus.log"), "wb"),
        )
        self._processes.append(bus)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("dbus-daemon gave no address")
        return address

    def player_log(self):
        try:
            with open(os.path.join(self.home, "player.log"), "rb") as log:
                return log.read().decode(errors="replace")
        except OSError:
            return ""

    def stop(self, keep_home=False):
        """Ends the player (asked first, as a desktop's logout asks) and then what was started
        for it, newest first. Returns the player's exit status, or None if it was gone."""
        status = None
        if self.player is not None:
            if self.player.poll() is None:
                self.player.send_signal(signal.SIGTERM)
                try:
                    status = self.player.wait(15)
                except subprocess.TimeoutExpired:
                    self.player.kill()
                    self.player.wait()
                    status = "killed: did not end within 15 s of SIGTERM"
            self.player = None
        for process in reversed(self._processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self._processes = []
        if not keep_home:
            shutil.rmtree(self.home, ignore_errors=True)
        return status
