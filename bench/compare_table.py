#!/usr/bin/env python3
"""Turns the figures that bench/compare left in its folder into the markdown of bench/RESULTS.md.

Each size folder holds times.json (hyperfine's export), interleaved.json (wren_bench_interleave:
each program's times round by round) and rss.<name> (median peak RSS in KiB).
"""

import argparse
import datetime
import json
import os
import platform
import statistics
import sys

PROGRAMS = ["wrenpick", "cat", "shuf", "fortune"]

# (size, peer, largest allowed ratio wrenpick / peer, strictly below).
TIME_TARGETS = [
    (1000, "cat", 1.3, False),
    (100000, "cat", 1.0, False),
    (100000, "fortune", 1.0, True),
    (1000000, "cat", 0.6, False),
    (1000000, "shuf", 0.07, False),
]
RSS_TARGET_MIB = 4.0
FOLDER_TARGET = 1.1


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
    interleaved = load_interleaved(os.path.join(folder, "interleaved.json"))
    return medians, rss, db_bytes, interleaved


def load_interleaved(path):
    """Times in ms, round by round, keyed by program."""
    with open(path, encoding="utf-8") as f:
        return {r["name"]: r["ms"] for r in json.load(f)["results"]}


def round_ratio(series, a, b):
    """The median of a / b taken round by round (each round ran both, in a random order)."""
    return statistics.median(x / y for x, y in zip(series[a], series[b]))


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
    parser.add_argument("--active-fs", help="file system of the active sig files")
    parser.add_argument("--load", help="load averages while it ran")
    parser.add_argument("--crowded", help="interleaved times in a crowded and an empty folder")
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
    where = f"databases on {args.fs}"
    if args.active_fs and args.active_fs != args.fs:
        where += f", active sig files on {args.active_fs}"
    out.append(
        f"Last run {today} on {os.cpu_count()} cores ({cpu_model()}), Linux "
        f"{platform.release()}, {where}, load average {args.load or 'not recorded'}. Warm "
        "cache, no shell; only the ratios count, since absolute times drift on shared machines. "
        "Two ways of timing, in the same run: `hyperfine -N` (each program's runs back to back; "
        "medians) and the programs interleaved in a new random order each round (medians, and "
        "ratios taken round by round). Peak RSS is the median of five runs under GNU time."
    )
    out.append("")
    out.append(
        "| sigs | database | timing | wrenpick | cat (floor) | shuf -z -n 1 | fortune | "
        "wrenpick / cat | wrenpick / shuf | wrenpick / fortune |"
    )
    out.append("|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|")
    for n in args.sizes:
        t, _, db, il = figures[n]
        mb = db / 1e6
        out.append(
            f"| {n:,} | {mb:.1f} MB | hyperfine | {ms(t['wrenpick'])} | {ms(t['cat'])} | "
            f"{ms(t['shuf'])} | {ms(t['fortune'])} | {t['wrenpick'] / t['cat']:.2f} | "
            f"{t['wrenpick'] / t['shuf']:.3f} | {t['wrenpick'] / t['fortune']:.2f} |"
        )
        med = {k: statistics.median(v) for k, v in il.items()}
        out.append(
            f"| | | interleaved, {len(il['wrenpick'])} rounds | {ms(med['wrenpick'])} | "
            f"{ms(med['cat'])} | {ms(med['shuf'])} | {ms(med['fortune'])} | "
            f"{round_ratio(il, 'wrenpick', 'cat'):.2f} | "
            f"{round_ratio(il, 'wrenpick', 'shuf'):.3f} | "
            f"{round_ratio(il, 'wrenpick', 'fortune'):.2f} |"
        )
    out.append("")
    out.append("Peak RSS (median of five runs under GNU time):")
    out.append("")
    out.append("| sigs | wrenpick | cat | shuf -z -n 1 | fortune |")
    out.append("|---:|---:|---:|---:|---:|")
    for n in args.sizes:
        rss = figures[n][1]
        out.append(
            f"| {n:,} | {rss['wrenpick']:.1f} MiB | {rss['cat']:.1f} MiB | "
            f"{rss['shuf']:.1f} MiB | {rss['fortune']:.1f} MiB |"
        )
    folder = None
    if args.crowded and os.path.exists(args.crowded):
        folder = load_interleaved(args.crowded)
        out.append("")
        out.append(
            f"wrenpick ({args.sizes[0]:,} sigs) in a folder that also holds 20,000 other files: "
            f"{ms(statistics.median(folder['crowded']))}, in an otherwise empty folder: "
            f"{ms(statistics.median(folder['empty']))} (interleaved, "
            f"{len(folder['crowded'])} rounds; ratio round by round "
            f"{round_ratio(folder, 'crowded', 'empty'):.2f})."
        )
    out.append("")
    out.append(
        "Targets (wrenpick over the peer, same run; the interleaved ratio first, hyperfine's "
        "after it):"
    )
    out.append("")
    for size, peer, limit, strict in TIME_TARGETS:
        if size not in figures:
            continue
        t, _, _, il = figures[size]
        ratio = round_ratio(il, "wrenpick", peer)
        back_to_back = t["wrenpick"] / t[peer]
        ok = ratio < limit if strict else ratio <= limit
        wording = f"below {peer}" if limit == 1.0 and strict else f"at most {limit} x {peer}"
        out.append(
            f"- {size:,} sigs, {wording}: {ratio:.3f} (hyperfine {back_to_back:.3f}), "
            f"{verdict(ok)}"
        )
    for n in args.sizes:
        rss = figures[n][1]["wrenpick"]
        out.append(
            f"- {n:,} sigs, peak RSS at most {RSS_TARGET_MIB:.0f} MiB: {rss:.1f} MiB, "
            f"{verdict(rss <= RSS_TARGET_MIB)}"
        )
    if folder:
        ratio = round_ratio(folder, "crowded", "empty")
        out.append(
            f"- a folder of 20,000 files, at most {FOLDER_TARGET} x an empty folder: "
            f"{ratio:.2f}, {verdict(ratio <= FOLDER_TARGET)}"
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
