#!/usr/bin/python3
"""The soak's verdict on growth: it passes what a sound player does over a run and fails each
kind of leak, so that a soak that passes has looked."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from growth import verdict  # noqa: E402

MIB = 1024


def run_of(*rows):
    """Samples from (command, RSS KiB, fds, threads, pooled) rows."""
    return [dict(command=c, rss_kib=r, fds=f, threads=t, pooled=p) for c, r, f, t, p in rows]


class VerdictTest(unittest.TestCase):
    def test_growth_is_judged_after_the_warm_up_within_its_bounds(self):
        cases = [
            # name, samples, failures expected (as words each failure holds)
            ("flat", run_of((0, 40000, 13, 3, 0), (200, 48000, 13, 3, 0), (300, 48100, 13, 3, 0),
                            (400, 48000, 13, 3, 0)), []),
            ("the warm-up's growth is not counted", run_of((0, 30000, 10, 3, 0), (100, 60000, 20, 9, 0),
                                                          (200, 48000, 13, 3, 0), (300, 48000, 13, 3, 0)), []),
            ("memory within the bound", run_of((200, 48000, 13, 3, 0), (300, 50000, 13, 3, 0),
                                              (400, 52000, 13, 3, 0)), []),
            ("memory past the bound", run_of((200, 48000, 13, 3, 0), (300, 50500, 13, 3, 0),
                                            (400, 53000, 13, 3, 0)), ["resident memory grew by 5000 KiB"]),
            ("a peak that falls back is no growth", run_of((200, 48000, 13, 3, 0), (300, 58000, 13, 3, 0),
                                                           (400, 48500, 13, 3, 0)), []),
            ("one descriptor kept", run_of((200, 48000, 13, 3, 0), (300, 48000, 13, 3, 0),
                                          (400, 48000, 14, 3, 0)), ["open descriptors rose from 13 to 14"]),
            ("one thread kept", run_of((200, 48000, 14, 4, 0), (300, 48000, 14, 4, 0),
                                      (400, 48000, 15, 5, 0)), ["threads rose from 4 to 5",
                                                                "open descriptors rose from 14 to 15"]),
            ("Qt's pool and its descriptors come and go", run_of((200, 48000, 13, 3, 0), (300, 48000, 19, 9, 6),
                                                                 (400, 48000, 17, 7, 4)), []),
            ("a thread kept beside the pool's", run_of((200, 48000, 13, 3, 0), (400, 48000, 18, 8, 4)),
             ["threads rose from 3 to 4", "open descriptors rose from 13 to 14"]),
            ("too few samples to judge", run_of((0, 40000, 13, 3, 0), (100, 48000, 13, 3, 0)),
             ["too few samples"]),
        ]
        for name, samples, expected in cases:
            with self.subTest(name):
                _, failures = verdict(samples, warm_up=200, rss_bound_kib=4 * MIB)
                self.assertEqual(len(failures), len(expected), failures)
                for words, failure in zip(sorted(expected), sorted(failures)):
                    self.assertIn(words, failure)

    def test_the_growth_reported_is_the_last_sample_less_the_first_after_the_warm_up(self):
        growth, _ = verdict(run_of((100, 1, 1, 1, 0), (200, 48000, 13, 3, 0), (300, 52000, 13, 3, 0),
                                   (400, 49000, 12, 3, 1)), warm_up=200, rss_bound_kib=4 * MIB)
        self.assertEqual(growth, {"rss_kib": 1000, "rss_peak_kib": 4000, "fds": -2, "threads": -1})


if __name__ == "__main__":
    unittest.main()
