#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora, corpus/NAME/ beside this script: small inputs of our
own, each a layout or a text that reaches a path of its target. The files are committed; run
this again after a change here (it removes what it wrote before).
    tests/fuzz/make_corpus.py
"""
import pathlib
import shutil
import struct

HERE = pathlib.Path(__file__).resolve().parent / "corpus"

PCM_GUID = bytes([1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])
FLOAT_GUID = bytes([3]) + PCM_GUID[1:]


def chunk(tag, body, size=None, pad=True):
    size = len(body) if size is None else size
    return tag + struct.pack("<I", size) + body + (b"\0" if pad and len(body) % 2 else b"")


def fmt(tag=1, channels=2, rate=44100, block=4, bits=16, extra=b""):
    return chunk(b"fmt ", struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits) + extra)


def extensible(subformat, channels=2, rate=48000, block=6, bits=24, cut=None):
    extra = struct.pack("<HHI", 22, bits, 3) + subformat
    return fmt(0xFFFE, channels, rate, block, bits, extra[:cut] if cut is not None else extra)


def data(n=32, size=None):
    return chunk(b"data", bytes((i * 37 + 11) & 0xFF for i in range(n)), size, pad=False)


def riff(*chunks, form=b"WAVE", size=None):
    body = form + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body) if size is None else size) + body


LIST_INFO = chunk(b"LIST", b"INFO" + chunk(b"ISFT", b"Lavf59.27.100\0"))
BEXT_ODD = chunk(b"bext", bytes(602) + b"A")
FACT = chunk(b"fact", struct.pack("<I", 8))

plain = riff(fmt(), data())
WAVES = {
    "plain": plain,
    "fact": riff(fmt(), FACT, data()),
    "format18": riff(fmt(extra=b"\0\0"), data()),
    "list_between": riff(fmt(), LIST_INFO, data()),
    "bext_with_pad": riff(fmt(), BEXT_ODD, data()),
    "list_before_format": riff(LIST_INFO, fmt(), data()),
    "extensible_pcm": riff(extensible(PCM_GUID), FACT, data(36)),
    "extensible_float": riff(extensible(FLOAT_GUID, channels=1, rate=44100, block=4, bits=32), data()),
    "extensible_no_subformat": riff(extensible(PCM_GUID, cut=2), data()),
    "float_tag3": riff(fmt(3, 1, 44100, 4, 32), FACT, data()),
    "mono8": riff(fmt(1, 1, 8000, 1, 8), data(31)),
    "block3": riff(fmt(1, 1, 8000, 3, 24), data(30)),
    "block5_odd_data": riff(fmt(1, 5, 8000, 5, 8), data(25)),
    "block0": riff(fmt(block=0), data()),
    "rate0": riff(fmt(rate=0), data()),
    "data_size_huge": riff(fmt(), data(32, 0xFFFFFFFF)),
    "data_size_odd_short": riff(fmt(), data(32, 33)),
    "riff_size_huge": riff(fmt(), data(), size=0xFFFFFFFF),
    "chunk_past_end": riff(fmt(), chunk(b"LIST", b"INFO", 0xFFFFFFF0), data()),
    "format_past_end": riff(chunk(b"fmt ", bytes(16), 0x7FFFFFFF)),
    "format_short": riff(chunk(b"fmt ", bytes(14)), data()),
    "no_data": riff(fmt(), LIST_INFO),
    "data_before_format": riff(data(), fmt(), data()),
    "two_formats": riff(fmt(), fmt(1, 1, 8000, 1, 8), data()),
    "upper_case_data": riff(fmt(), chunk(b"DATA", bytes(8))),
    "data_empty": riff(fmt(), data(0)),
    "not_wave": riff(fmt(), data(), form=b"AVI "),
    "lower_case_wave": riff(fmt(), data(), form=b"wave"),
    "many_chunks": riff(fmt(), *[chunk(b"junk", bytes(i % 5)) for i in range(40)], data()),
    "past_first_window": riff(fmt(), chunk(b"junk", bytes(4090)), data()),
}
for cut in (0, 4, 11, 12, 19, 20, 35, 36, 43, 44, 50):
    WAVES[f"plain_cut_{cut}"] = plain[:cut]
WAVES["list_cut_in_list"] = riff(fmt(), LIST_INFO, data())[:50]

NAMES = {
    "ascii": b"song.wav",
    "backslash": b"a\\b.wav",
    "fullwidth_backslash": "a\uff3cb".encode(),
    "both_backslashes": "\\\uff3c\\".encode(),
    "latin1": "caf\u00e9".encode("latin-1"),
    "utf8": "Gr\u00fc\u00dfe \u266b".encode(),
    "astral": "\U0001F3B5.wav".encode(),
    "encoded_surrogate": b"\xed\xb2\x80x",
    "overlong": b"\xc0\xaf\xe0\x80\xaf",
    "stray_continuation": b"\x80\xbf\xff\xfe",
    "cut_sequence": b"\xe2\x99",
    "dots": b".\0..\0...",
    "two_names": b"one/two\0three",
    "escape_text": "\udc80".encode("utf-8", "surrogatepass"),
}

FLOATS = {
    "plain": b"1.5", "blanks": b" \t2 ", "negative": b"-0.25", "exponent": b"1e2", "trailing": b"2x",
    "comma": b"1,5", "two_points": b".5.5", "hex_prefix_only": b"0x", "hex_bad_digit": b"0xg",
    "hex": b"0x1.8p3", "hex_point": b"0x.8", "cut_exponent": b"1e+", "infi": b"infi", "infinit": b"infinit",
    "infinity": b"-INFINITY", "nan": b"nan(abc)", "overflow": b"1e400", "underflow": b"-1e-400",
    "hex_subnormal": b"0x1p-1074", "float_max": b"3.40282e+38", "no_number": b"x2", "empty": b"",
    "sign_only": b"-", "point_exponent": b".e1", "long_blanks": b" " * 398 + b"5",
    "too_long_blanks": b" " * 399 + b"5", "many_digits": b"0." + b"9" * 60, "vertical_tab": b"\x0b7",
}

MELODIES = {
    "three": b"CDE", "sharp": b"C+D", "upper_c": b"c", "no_note": b"d", "plus_first": b"+C",
    "two_plus": b"C++", "space": b"A B", "all": b"CC+DD+EFF+GG+AA+Bc", "astral": "C\U0001F3B5D".encode(),
    "empty": b"",
}

COMMAND_LINES = {
    "file": b"a.wav", "absolute": b"/home/ann/a.wav", "print": b"/p\0a.wav",
    "print_to": b"/pt\0a.wav\0printer\0driver\0port", "toolkit": b"-platform\0offscreen\0-unknown",
    "toolkit_equals": b"--style=fusion\0-x", "unregister": b"-Unregister", "slash_unknown": b"/z\0b.wav",
    "embedding": b"-Embedding\0/Automation", "dash_alone": b"-\0/",
}

PARAMETERS = {
    "quoted_path": b'"/home/ann/a b.wav"', "two": b'"a b" c', "escaped_quote": b'a\\"b',
    "doubled_quote": b'"x""y"', "trailing_backslashes": b'"a\\\\" b\\\\', "tabs": b"a\tb\t\t\"c\td\"",
    "odd_backslashes": b'\\\\\\"x', "unclosed": b'"abc', "pieces": b"a b\0c\"d\0\0e\\",
}

CORPORA = {
    "wave_loader": WAVES, "name_mapping": NAMES, "float_text": FLOATS, "melody": MELODIES,
    "command_line": COMMAND_LINES, "parameter_split": PARAMETERS,
}


def main():
    for target, seeds in CORPORA.items():
        folder = HERE / target
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        for name, content in seeds.items():
            (folder / name).write_bytes(content)
        print(f"{target}: {len(seeds)} seeds, {sum(map(len, seeds.values()))} bytes")


if __name__ == "__main__":
    main()
