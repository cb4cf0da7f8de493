"""A reading client of the soak's own X server, spoken over its local socket: the pixels of a
screen area and the properties of a window. Input goes through xdotool (real XTEST events);
this only looks, so that the soak needs no X library beside the standard one."""

import socket
import struct
import time


class XError(Exception):
    pass


class XDisplay:
    def __init__(self, display):
        number = display.lstrip(":").split(".")[0]
        self._socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._socket.connect("/tmp/.X11-unix/X" + number)
        # Little-endian, protocol 11.0, no authorisation: the server is the soak's own and
        # listens on its local socket only.
        self._socket.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        head = self._read(8)
        if head[0] != 1:
            reason = self._read(struct.unpack_from("<H", head, 6)[0] * 4)
            raise XError("the X server refused the connection: " + reason[: head[1]].decode(errors="replace"))
        setup = self._read(struct.unpack_from("<H", head, 6)[0] * 4)
        vendor_length, _, screen_count, format_count = struct.unpack_from("<HHBB", setup, 16)
        screen = 32 + (vendor_length + 3) // 4 * 4 + 8 * format_count
        self.root, = struct.unpack_from("<I", setup, screen)
        self.width, self.height = struct.unpack_from("<HH", setup, screen + 20)
        self._atoms = {}

    def close(self):
        self._socket.close()

    def _read(self, count):
        data = b""
        while len(data) < count:
            chunk = self._socket.recv(count - len(data))
            if not chunk:
                raise XError("the X server closed the connection")
            data += chunk
        return data

    def _request(self, request):
        self._socket.sendall(request)
        while True:
            head = self._read(32)
            if head[0] == 0:
                raise XError("X error %d on request %d" % (head[1], head[10]))
            if head[0] == 1:
                extra = struct.unpack_from("<I", head, 4)[0] * 4
                return head + self._read(extra)
            # An event: none is selected, but a server may still send some; they are dropped.

    def atom(self, name):
        if name not in self._atoms:
            encoded = name.encode()
            padded = encoded + b"\0" * (-len(encoded) % 4)
            reply = self._request(struct.pack("<BBHHxx", 16, 0, 2 + len(padded) // 4, len(encoded)) + padded)
            self._atoms[name] = struct.unpack_from("<I", reply, 8)[0]
        return self._atoms[name]

    def cardinal(self, window, name):
        """The first 32-bit value of the window's property, or None when it has none."""
        reply = self._request(struct.pack("<BBHIIIII", 20, 0, 6, window, self.atom(name), 0, 0, 1))
        fmt, value_length = reply[1], struct.unpack_from("<I", reply, 16)[0]
        if fmt != 32 or value_length < 1:
            return None
        return struct.unpack_from("<I", reply, 32)[0]

    def pixels(self, x, y, width, height):
        """The area's pixels as rows of (red, green, blue); the root window is 24 bits deep,
        32 bits a pixel."""
        reply = self._request(struct.pack("<BBHIhhHHI", 73, 2, 5, self.root, x, y, width, height, 0xFFFFFFFF))
        data = memoryview(reply)[32:]
        stride = width * 4
        rows = []
        for row in range(height):
            line = data[row * stride : (row + 1) * stride]
            rows.append([(line[i + 2], line[i + 1], line[i]) for i in range(0, stride, 4)])
        return rows


def server_time_now():
    """The X server's clock as its timestamps read it: milliseconds of CLOCK_MONOTONIC, in
    32 bits."""
    return int(time.clock_gettime(time.CLOCK_MONOTONIC) * 1000) & 0xFFFFFFFF
