"""The player's resources over a soak: resident memory, open descriptors and threads, read from
/proc, and the verdict on their growth after the warm-up."""

import os


# Qt's global thread pool keeps a thread it started (for a file dialog's icons, say) for 30 s
# after its last task, each with an event descriptor of its own, and never more than the
# machine's cores: they and their descriptors come and go with the pool's timing, so growth
# is judged on the rest.
POOLED = "Thread (pooled)"


def sample(pid, command):
    pooled = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/comm" % (pid, task)) as comm:
                pooled += comm.read().strip() == POOLED
        except OSError:  # the thread ended as it was read
            pass
    status = {}
    with open("/proc/%d/status" % pid) as lines:
        for line in lines:
            key, _, value = line.partition(":")
            status[key] = value.split()
    return {
        "command": command,
        "rss_kib": int(status["VmRSS"][0]),
        "fds": len(os.listdir("/proc/%d/fd" % pid)),
        "threads": int(status["Threads"][0]),
        "pooled": pooled,
    }


def judged(s):
    """The resources a leak would raise: the pool's threads and their descriptors aside."""
    return {"rss_kib": s["rss_kib"], "fds": s["fds"] - s["pooled"], "threads": s["threads"] - s["pooled"]}


def describe(s):
    return "RSS %d KiB, %d fds, %d threads (%d of them Qt's pooled)" % (s["rss_kib"], s["fds"], s["threads"], s["pooled"])


def table(samples):
    lines = ["  command   RSS KiB   fds  threads  pooled"]
    lines += [
        "  %7d  %8d  %4d  %7d  %6d" % (s["command"], s["rss_kib"], s["fds"], s["threads"], s["pooled"]) for s in samples
    ]
    return "\n".join(lines)


def verdict(samples, warm_up, rss_bound_kib):
    """Compares the last sample with the first one taken at or after the warm-up. Memory may
    move within the bound (the allocator keeps freed blocks, Qt its caches); a descriptor or
    a thread that stays is a leak, however few. Returns (growth by resource, failures)."""
    after = [s for s in samples if s["command"] >= warm_up]
    if len(after) < 2:
        return {}, ["too few samples after the warm-up of %d commands to judge growth" % warm_up]
    base, last = judged(after[0]), judged(after[-1])
    growth = {key: last[key] - base[key] for key in ("rss_kib", "fds", "threads")}
    growth["rss_peak_kib"] = max(s["rss_kib"] for s in after) - base["rss_kib"]
    failures = []
    if growth["rss_kib"] > rss_bound_kib:
        failures.append(
            "resident memory grew by %d KiB from command %d to %d (bound %d KiB)"
            % (growth["rss_kib"], after[0]["command"], after[-1]["command"], rss_bound_kib)
        )
    for key, name in (("fds", "open descriptors"), ("threads", "threads")):
        if growth[key] > 0:
            failures.append(
                "%s rose from %d to %d between commands %d and %d (Qt's pooled threads aside)"
                % (name, base[key], last[key], after[0]["command"], after[-1]["command"])
            )
    return growth, failures
