#!/usr/bin/env python3
"""Turns what bench/compare left in its folder into the markdown report it prints.

Each size folder holds pick.json (wren_bench_interleave: each command's times round by round),
threads (wrenpick's thread count there), options (the options this wrenpick has), rss.<name>
(median peak RSS in KiB) and wrenlist.json (wren_bench_wrenlist: at the largest size every figure,
elsewhere the start-up alone).
"""

import argparse
import datetime
import json
import os
import platform
import statistics

# The sweep of bench/compare, which holds wrenpick's own count at every size it runs.
FLOOR_THREADS = [1, 2, 3, 4, 5, 6, 8]
RSS_TARGET_MIB = 4.0
FOLDER_TARGET = 1.1
BYTES_A_SIG_TARGET = 233

# wrenlist's figures and their floors: (name, what, floor, what the floor is).
WRENLIST_ROWS = [
    ("startup", "start-up to the first complete screen", "cat", "`cat SIGS.DB`"),
    ("add", "Add sig, the whole database saved", "rewrite", "durable rewrite of the database"),
    ("delete", "Delete, Yes: the whole database saved", "rewrite",
     "durable rewrite of the database"),
    ("choose", "F9: a random sig written", "write", "durable write of 300 bytes"),
    ("find", "Find Sig of a text no sig holds", "grep", "`grep -z -c -i TEXT SIGS.DB`"),
    ("import", "Import Sigs: 100,000 quotations into an empty database", "sort",
     "`sort -zu -o` of the same sigs"),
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


def series(path):
    with open(path, encoding="utf-8") as f:
        return {r["name"]: r["ms"] for r in json.load(f)["results"]}


def ratio(times, a, b):
    """The median of the round-by-round ratios a / b."""
    return statistics.median(x / y for x, y in zip(times[a], times[b]))


def ms(value):
    if value >= 100:
        return f"{value:.0f} ms"
    if value >= 10:
        return f"{value:.1f} ms"
    return f"{value:.2f} ms"


def mib(kib):
    return f"{kib / 1024.0:.1f} MiB"


def read_int(path):
    with open(path, encoding="utf-8") as f:
        return int(f.read().strip())


def verdict(ok):
    return "met" if ok else "**missed**"


class Size:
    def __init__(self, folder, sigs):
        self.sigs = sigs
        self.db_bytes = os.path.getsize(os.path.join(folder, "SIGS.DB"))
        self.times = series(os.path.join(folder, "pick.json"))
        self.median = {k: statistics.median(v) for k, v in self.times.items()}
        self.threads = read_int(os.path.join(folder, "threads"))
        self.rss = {}
        for name in ["wrenpick", "floor", "cat", "shuf", "fortune"]:
            self.rss[name] = read_int(os.path.join(folder, "rss." + name))
        with open(os.path.join(folder, "wrenlist.json"), encoding="utf-8") as f:
            peaks = json.load(f)["wrenlist_peak_kib"]
        self.rss["wrenlist"] = statistics.median(peaks) if peaks else 0
        with open(os.path.join(folder, "wrenlist.json"), encoding="utf-8") as f:
            blocks = json.load(f).get("wrenlist_list_kib", [])
        # The image of the database and the list's chunks, at the first complete screen.
        self.list_kib = statistics.median(blocks) if blocks else 0
        self.options = []
        with open(os.path.join(folder, "options"), encoding="utf-8") as f:
            for line in f:
                if line.strip():
                    self.options.append(line.split("|", 1)[0])
        floors = {t: self.median[f"floor-{t}"] for t in FLOOR_THREADS}
        self.best_threads = min(floors, key=floors.get)

    def floor_same(self):
        return f"floor-{self.threads}" if self.threads in FLOOR_THREADS else None


def wrenpick_table(sizes):
    out = [
        "| sigs | database | wrenpick | floor at wrenpick's T | floor at its best T | cat | "
        "shuf -z -n 1 | fortune | wrenpick / floor, same T | wrenpick / floor, best T | "
        "wrenpick / fortune | wrenpick / cat | wrenpick / shuf |",
        "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for s in sizes:
        same = s.floor_same()
        best = f"floor-{s.best_threads}"
        same_ms = f"{ms(s.median[same])} (T={s.threads})" if same else f"(T={s.threads})"
        same_ratio = f"{ratio(s.times, 'wrenpick', same):.2f}" if same else ""
        out.append(
            f"| {s.sigs:,} | {s.db_bytes / 1e6:.1f} MB | {ms(s.median['wrenpick'])} | "
            f"{same_ms} | {ms(s.median[best])} (T={s.best_threads}) | {ms(s.median['cat'])} | "
            f"{ms(s.median['shuf'])} | {ms(s.median['fortune'])} | {same_ratio} | "
            f"{ratio(s.times, 'wrenpick', best):.2f} | "
            f"{ratio(s.times, 'wrenpick', 'fortune'):.2f} | "
            f"{ratio(s.times, 'wrenpick', 'cat'):.2f} | {ratio(s.times, 'wrenpick', 'shuf'):.3f} |"
        )
    return out


def wrenlist_table(times, largest):
    out = [
        "| figure | wrenlist (median) | slowest | floor | floor (median) | "
        "wrenlist / floor |",
        "|---|---:|---:|---|---:|---:|",
    ]
    for name, what, floor, floor_what in WRENLIST_ROWS:
        if name not in times:
            continue
        where = "" if name == "import" else f", {largest:,} sigs"
        out.append(
            f"| {what}{where} | {ms(statistics.median(times[name]))} | "
            f"{ms(max(times[name]))} | {floor_what} | {ms(statistics.median(times[floor]))} | "
            f"{ratio(times, name, floor):.2f} |"
        )
    return out


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--fs", required=True)
    p.add_argument("--load", required=True)
    p.add_argument("--rounds", type=int, required=True)
    p.add_argument("--crowded", required=True)
    p.add_argument("--wrenlist", required=True)
    p.add_argument("--chart", required=True)
    p.add_argument("--readme", required=True)
    p.add_argument("folder")
    p.add_argument("sizes", nargs="+", type=int)
    a = p.parse_args()

    sizes = [Size(os.path.join(a.folder, str(n)), n) for n in a.sizes]
    largest = sizes[-1]
    wl = series(a.wrenlist)
    folder = series(a.crowded)

    lines = []
    lines.append("# Benchmarks: the real programs against the floors of their jobs")
    lines.append("")
    lines.append(
        f"Printed by `bench/compare --write`, which also wrote bench/wrenpick_times.svg and the "
        f"tables in README.md; run it again to take every figure here anew. Run "
        f"{datetime.date.today().isoformat()} on {os.cpu_count()} cores ({cpu_model()}), Linux "
        f"{platform.release()}, databases, saves and active sig files on {a.fs}, load average "
        f"{a.load}. Warm cache, no shell. Each table is one interleaved run: every round runs "
        f"each command once, in a new random order, so a machine that speeds up or slows down "
        f"weighs on all of them alike; times are medians of {a.rounds} rounds, ratios the median "
        f"of the ratios taken round by round."
    )
    lines.append("")
    lines.append("## wrenpick")
    lines.append("")
    lines.append(
        "The floor (`wren_bench_floor pick`) does wrenpick's whole job and nothing else: it "
        "preads the database in 128 KiB pieces on T threads, counts the NULs with AVX2, draws one "
        "record, reads it again and writes it durably (a temporary file, fsync, rename, fsync of "
        "the folder). It does not check the reading rules (a 26 where a record begins, records of "
        "1201 bytes) and writes no e-mail lines. T as wrenpick's is the thread count wrenpick "
        "takes for that size."
    )
    lines.append("")
    lines.extend(wrenpick_table(sizes))
    lines.append("")
    lines.append("![wrenpick's time against the size of the database](wrenpick_times.svg)")
    lines.append("")
    lines.append("The floor at each thread count (medians of the same run):")
    lines.append("")
    lines.append("| sigs | " + " | ".join(f"T={t}" for t in FLOOR_THREADS) + " |")
    lines.append("|---:|" + "---:|" * len(FLOOR_THREADS))
    for s in sizes:
        cells = []
        for t in FLOOR_THREADS:
            cell = ms(s.median[f"floor-{t}"])
            cells.append(f"**{cell}**" if t == s.best_threads else cell)
        lines.append(f"| {s.sigs:,} | " + " | ".join(cells) + " |")
    lines.append("")

    options = sizes[0].options
    if options:
        lines.append("wrenpick's options beside the plain pick (the same run):")
        lines.append("")
        lines.append("| sigs | plain | " + " | ".join(f"`{o}`" for o in options) + " |")
        lines.append("|---:|---:|" + "---:|" * len(options))
        for s in sizes:
            cells = [
                f"{ms(s.median['wrenpick ' + o])} ({ratio(s.times, 'wrenpick ' + o, 'wrenpick'):.2f}"
                " x plain)"
                for o in options
            ]
            lines.append(f"| {s.sigs:,} | {ms(s.median['wrenpick'])} | " + " | ".join(cells) + " |")
        lines.append("")
    else:
        lines.append("This wrenpick has none of the options `--print`, `--max-lines`, "
                     "`--max-columns`, `--no-repeat`, so they have no rows.")
        lines.append("")

    lines.append(
        "Peak resident set: wrenpick, the floor, cat, shuf and fortune the median of five runs "
        "under GNU time; wrenlist the median of its sessions (wait4)."
    )
    lines.append("")
    lines.append("| sigs | wrenpick | wrenlist | floor | cat | shuf -z -n 1 | fortune |")
    lines.append("|---:|---:|---:|---:|---:|---:|---:|")
    for s in sizes:
        r = s.rss
        lines.append(
            f"| {s.sigs:,} | {mib(r['wrenpick'])} | {mib(r['wrenlist'])} | {mib(r['floor'])} | "
            f"{mib(r['cat'])} | {mib(r['shuf'])} | {mib(r['fortune'])} |"
        )
    lines.append("")
    crowded = ratio(folder, "crowded", "empty")
    lines.append(
        f"wrenpick ({a.sizes[0]:,} sigs) in a folder that also holds 20,000 other files: "
        f"{ms(statistics.median(folder['crowded']))}, in an otherwise empty folder: "
        f"{ms(statistics.median(folder['empty']))} (ratio {crowded:.2f})."
    )
    lines.append("")

    lines.append("## wrenlist")
    lines.append("")
    lines.append(
        "wrenlist on a pseudo-terminal of 80x25 (`wren_bench_wrenlist`), driven by keys as a "
        "user drives it, from the key to the program's last output after it (the start-up from "
        "the start); a save counts once the file was renamed into place. The import is the "
        "time to its question (the file read and counted) and from Import to the saved list; the "
        "question's wait for an answer is left out. Each figure starts its own session."
    )
    lines.append("")
    lines.extend(wrenlist_table(wl, largest.sigs))
    lines.append("")
    bytes_a_sig = largest.rss["wrenlist"] * 1024 / largest.sigs
    list_bytes_a_sig = largest.list_kib * 1024 / largest.sigs
    lines.append(
        f"wrenlist at {largest.sigs:,} sigs ({largest.db_bytes / largest.sigs:.0f} bytes of "
        f"database a sig): the list and its texts (the anonymous blocks of 2 MiB and more, read "
        f"from /proc at the first complete screen: the image of the database and the list's "
        f"chunks) {mib(largest.list_kib)}, {list_bytes_a_sig:.1f} bytes a sig; the peak resident "
        f"set of the whole program (also its code, libraries, heap and screen) "
        f"{mib(largest.rss['wrenlist'])}, {bytes_a_sig:.1f} bytes a sig."
    )
    lines.append("")

    lines.append("## Targets")
    lines.append("")
    targets = []
    first = sizes[0]
    if first.floor_same():
        r = ratio(first.times, "wrenpick", first.floor_same())
        targets.append((f"wrenpick, {first.sigs:,} sigs, at most 1.05 x the floor at its T", r,
                        r <= 1.05))
    for s in sizes[1:]:
        r = ratio(s.times, "wrenpick", f"floor-{s.best_threads}")
        targets.append((f"wrenpick, {s.sigs:,} sigs, at most 0.9 x the floor at its best T", r,
                        r <= 0.9))
    for s in sizes:
        if s.sigs == 100000:
            r = ratio(s.times, "wrenpick", "fortune")
            targets.append(("wrenpick, 100,000 sigs, below fortune", r, r < 1.0))
    for s in sizes:
        targets.append((f"wrenpick, {s.sigs:,} sigs, peak RSS at most {RSS_TARGET_MIB:g} MiB",
                        s.rss["wrenpick"] / 1024.0, s.rss["wrenpick"] / 1024.0 <= RSS_TARGET_MIB))
    targets.append((f"wrenpick in a folder of 20,000 files, at most {FOLDER_TARGET} x an empty "
                    "one", crowded, crowded <= FOLDER_TARGET))
    start_median = statistics.median(wl["startup"])
    r = start_median / statistics.median(wl["cat"])
    targets.append((f"wrenlist start-up at {largest.sigs:,} sigs, median at most 2 x cat "
                    "(medians)", r, r <= 2.0))
    r = max(wl["startup"]) / start_median
    targets.append((f"wrenlist start-up, slowest of {len(wl['startup'])} at most 1.5 x the median",
                    r, r <= 1.5))
    # A driver that did not measure the list gives no figure, never a met target.
    targets.append((f"wrenlist at {largest.sigs:,} sigs, the list and its texts at most "
                    f"{BYTES_A_SIG_TARGET} bytes a sig", list_bytes_a_sig,
                    0 < list_bytes_a_sig <= BYTES_A_SIG_TARGET))
    for what, value, ok in targets:
        lines.append(f"- {what}: {value:.2f}, {verdict(ok)}")

    print("\n".join(lines))

    with open(a.readme, "w", encoding="utf-8") as f:
        f.write("\n".join(wrenpick_table(sizes) + [""] + wrenlist_table(wl, largest.sigs)) + "\n")
        f.write("\n![wrenpick's time against the size of the database, beside the floor, "
                "fortune, shuf and cat](bench/wrenpick_times.svg)\n")
    with open(a.chart, "w", encoding="utf-8") as f:
        f.write("# sigs wrenpick floor-best fortune shuf cat (median ms)\n")
        for s in sizes:
            m = s.median
            f.write(f"{s.sigs} {m['wrenpick']:.4f} {m[f'floor-{s.best_threads}']:.4f} "
                    f"{m['fortune']:.4f} {m['shuf']:.4f} {m['cat']:.4f}\n")


if __name__ == "__main__":
    main()
