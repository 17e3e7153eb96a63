#!/usr/bin/env python3
"""Turns the figures that bench/compare left in its folder into the markdown of bench/RESULTS.md.

Each size folder holds times.json (hyperfine's export) and rss.<name> (median peak RSS in KiB).
"""

import argparse
import datetime
import json
import os
import platform
import sys

PROGRAMS = ["wrenpick", "cat", "shuf", "fortune"]

# (size, peer, largest allowed ratio wrenpick / peer); a ratio of 1 means "below".
TIME_TARGETS = [
    (1000, "cat", 1.5),
    (1000, "shuf", 1.0),
    (1000, "fortune", 1.0),
    (100000, "fortune", 1.0),
    (100000, "shuf", 0.1),
    (100000, "cat", 1.5),
    (1000000, "shuf", 0.1),
    (1000000, "cat", 1.5),
]


def cpu_model():
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown CPU"


def load_size(folder):
    with open(os.path.join(folder, "times.json"), encoding="utf-8") as f:
        results = json.load(f)["results"]
    medians = {r["command"]: r["median"] * 1000.0 for r in results}
    rss = {}
    for name in PROGRAMS:
        with open(os.path.join(folder, "rss." + name), encoding="utf-8") as f:
            rss[name] = int(f.read().strip()) / 1024.0
    db_bytes = os.path.getsize(os.path.join(folder, "SIGS.DB"))
    return medians, rss, db_bytes


def ms(value):
    return f"{value:.1f} ms" if value >= 10 else f"{value:.2f} ms"


def verdict(ok):
    return "met" if ok else "**missed**"


def parse_startup(path):
    """The "name value [ms]" lines of wren_bench_startup, keyed by name."""
    figures = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if words and words[-1] == "ms":
                words.pop()
            if len(words) >= 2:
                figures[" ".join(words[:-1])] = float(words[-1])
    return figures


def parse_saves(path):
    """Median real times in ms of the save benchmarks, keyed by run name."""
    with open(path, encoding="utf-8") as f:
        runs = json.load(f)["benchmarks"]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    return {
        r["run_name"]: r["real_time"] * scale[r["time_unit"]]
        for r in runs
        if r.get("aggregate_name") == "median"
    }


def wrenlist_section(startup, saves):
    out = ["", "### wrenlist", ""]
    out.append("| figure | wrenlist | reference | ratio | target |")
    out.append("|---|---:|---:|---:|---|")
    if startup:
        first = startup["wrenlist first screen"]
        pick = startup["wrenpick run"]
        ratio = first / pick
        out.append(
            f"| start-up to the first complete screen, 100,000 sigs (pseudo-terminal, 80x25) | "
            f"{ms(first)} | wrenpick's whole run: {ms(pick)} | {ratio:.2f} | at most 2: "
            f"{verdict(ratio <= 2)} |"
        )
    checks = []
    for n in (100000, 1000000):
        floor = saves.get(f"BM_WriteFsyncFloor/sigs:{n}/atomic:0/real_time") if saves else None
        atomic = saves.get(f"BM_WriteFsyncFloor/sigs:{n}/atomic:1/real_time") if saves else None
        for label, name in (("add", "BM_AddSig"), ("delete", "BM_DeleteSig")):
            value = saves.get(f"{name}/sigs:{n}/real_time") if saves else None
            if value is None or floor is None:
                continue
            ratio = value / floor
            extra = f" (with rename and directory fsync: {ms(atomic)})" if atomic else ""
            out.append(
                f"| one {label}, {n:,} sigs: the whole database rewritten, fsync included | "
                f"{ms(value)} | write and fsync of the same size: {ms(floor)}{extra} | "
                f"{ratio:.2f} | at most 1.5: {verdict(ratio <= 1.5)} |"
            )
    if startup and startup.get("bytes sent for one typed character", -1) >= 0:
        out.append("")
        out.append(
            f"One character typed into the sig window's memo sent "
            f"{int(startup['bytes sent for one typed character'])} bytes to the terminal (the "
            "changed cell with its colours). Medians of "
            f"{int(startup['rounds'])} start-up rounds taken in turn with wrenpick, and of five "
            "rounds of each save, interleaved at random with the floor's."
        )
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fs", default="unknown")
    parser.add_argument("--startup", help="output of wren_bench_startup")
    parser.add_argument("--saves", help="Google Benchmark JSON of the save benchmarks")
    parser.add_argument("folder")
    parser.add_argument("sizes", nargs="+", type=int)
    args = parser.parse_args()

    figures = {n: load_size(os.path.join(args.folder, str(n))) for n in args.sizes}
    out = []
    today = datetime.date.today().isoformat()
    out.append("## Benchmarks: wrenpick against shuf, fortune and cat")
    out.append("")
    out.append(
        f"Last run {today} on {os.cpu_count()} cores ({cpu_model()}), Linux "
        f"{platform.release()}, databases on {args.fs}. Medians of `hyperfine -N` (warm cache, "
        "no shell) from one run; only the ratios count, since absolute times drift on shared "
        "machines. Peak RSS is the median of five runs under GNU time."
    )
    out.append("")
    out.append(
        "| sigs | database | wrenpick | cat (floor) | shuf -z -n 1 | fortune | "
        "wrenpick / cat | wrenpick / shuf | wrenpick / fortune | wrenpick peak RSS | "
        "RSS budget |"
    )
    out.append("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for n in args.sizes:
        t, rss, db = figures[n]
        mb = db / 1e6
        budget = 1.3 * db / 2**20 + 4
        out.append(
            f"| {n:,} | {mb:.1f} MB | {ms(t['wrenpick'])} | {ms(t['cat'])} | {ms(t['shuf'])} | "
            f"{ms(t['fortune'])} | {t['wrenpick'] / t['cat']:.2f} | "
            f"{t['wrenpick'] / t['shuf']:.3f} | {t['wrenpick'] / t['fortune']:.2f} | "
            f"{rss['wrenpick']:.1f} MiB | {budget:.1f} MiB |"
        )
    out.append("")
    out.append("Targets (wrenpick's median over the peer's median, same run):")
    out.append("")
    for size, peer, limit in TIME_TARGETS:
        if size not in figures:
            continue
        t = figures[size][0]
        ratio = t["wrenpick"] / t[peer]
        wording = f"below {peer}" if limit == 1.0 else f"at most {limit} x {peer}"
        out.append(f"- {size:,} sigs, {wording}: {ratio:.3f}, {verdict(ratio <= limit)}")
    for n in args.sizes:
        _, rss, db = figures[n]
        budget = 1.3 * db / 2**20 + 4
        out.append(
            f"- {n:,} sigs, peak RSS at most 1.3 x database + 4 MiB: {rss['wrenpick']:.1f} of "
            f"{budget:.1f} MiB, {verdict(rss['wrenpick'] <= budget)}"
        )
    if args.startup or args.saves:
        out.extend(
            wrenlist_section(
                parse_startup(args.startup) if args.startup else None,
                parse_saves(args.saves) if args.saves else None,
            )
        )
    out.append("")
    out.append(
        "Rerun: `bench/compare --write` from the repository (it installs hyperfine, fortune-mod "
        "and GNU time when missing, builds into build-release/, generates the databases in a "
        "temporary folder and rewrites bench/RESULTS.md)."
    )
    print("\n".join(out))


if __name__ == "__main__":
    sys.exit(main())
