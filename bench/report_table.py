"""The table bench/report prints: Google Benchmark JSON files in, one line per pair of figures of
the same run out, ours divided by the alternative's (lower is better for every line). A file named
alone-*.json holds one repetition of a benchmark run in a process of its own; its figures are
named "alone:" and the benchmark's name, and their median is taken over all such files."""
import json
import os
import statistics
import sys

# (what is measured, ours, the alternative); names are the benchmarks' without the aggregate.
PAIRS = [
    ("XML load ÷ pugixml's bare parse, 100k, own processes", "alone:List_LoadXmlFile/100000",
     "alone:Pugixml_ParseFile/100000"),
    ("binary load ÷ XML load, 100k, own processes", "alone:List_LoadBinaryFile/100000",
     "alone:List_LoadXmlFile/100000"),
    ("XML file into the store ÷ SQLite's, 100k", "List_LoadXmlFile/100000", "Sqlite_LoadXmlFile/100000"),
    ("copy of every value ÷ SQLite INSERT SELECT, 100k", "List_CopyEveryValue/100000", "Sqlite_CopyTable/100000"),
    ("a write's copy (texts shared) ÷ INSERT SELECT, 100k", "List_CopySharingTexts/100000",
     "Sqlite_CopyTable/100000"),
    ("code filter again ÷ SQLite WHERE, codes indexed, 100k", "List_CodeFilter/100000",
     "Sqlite_CodeWhereIndexed/100000"),
    ("first code filter ÷ SQLite WHERE, 100k", "List_CodeFilterOnFreshContent/100000", "Sqlite_CodeWhere/100000"),
    ("code filter until hashed ÷ SQLite's 4 indexes, 100k", "List_CodeFilterUntilItsHashesServe/100000/manual_time",
     "Sqlite_CodeIndexesMade/100000"),
    ("group filter ÷ SQLite WHERE, 100k", "List_GroupFilter/100000", "Sqlite_GroupWhere/100000"),
    ("repeated Locate ÷ SQLite indexed lookup, 100k", "List_Locate/100000", "Sqlite_LookupIndexed/100000"),
    ("first Locate ÷ SQLite scan, 100k", "List_LocateOnFreshContent/100000", "Sqlite_LookupScan/100000"),
    ("sort by name ÷ SQLite ORDER BY, 100k", "List_SortByName/100000", "Sqlite_OrderByName/100000"),
    ("sort by quantity ÷ SQLite ORDER BY, 100k", "List_SortByQuantity/100000", "Sqlite_OrderByQuantity/100000"),
    ("bytes per record ÷ SQLite's, 100k", "List_Memory/100000/iterations:1", "Sqlite_Memory/100000/iterations:1"),
    ("module load and unload ÷ its host library's, fresh", "BM_LoadAndUnloadTheModule/iterations:20/manual_time",
     "BM_LoadAndUnloadItsHostLibrary/iterations:20/manual_time"),
    ("host's own work after loading it ÷ after host library",
     "BM_HostWorkAfterLoadingTheModule/iterations:20/manual_time",
     "BM_HostWorkAfterLoadingItsHostLibrary/iterations:20/manual_time"),
    ("physical key ÷ line edit key, shown", "BM_PhysicalKeyDown", "BM_QLineEditKeyPress"),
    ("on-screen key ÷ line edit key, shown", "BM_CharacterKeyClick", "BM_QLineEditKeyPress"),
]

# Figures that are ratios already, measured in one program: (what, benchmark, counter).
OWN_RATIOS = [
    ("peak memory loading 1M items ÷ the file's size", "List_PeakMemoryLoad/1000000/iterations:1", "peak_per_file_byte"),
]

# Figures whose goal is a time: shown in ms beside their ratio to one anchor of the same run.
ANCHOR = ("SQLite ORDER BY name, 100k", "Sqlite_OrderByName/100000")
TIMES = [
    ("ProdCombinado to ready, 1k", "BM_ProdCombinadoUntilReady/1000/manual_time"),
    ("ProdCombinado to ready, 100k", "BM_ProdCombinadoUntilReady/100000/manual_time"),
    ("ProdCombinado to ready, 1M", "BM_ProdCombinadoUntilReady/1000000/manual_time"),
    ("start, group search, first line, 100k", "BM_StartAndFirstEnter/100000/manual_time"),
    ("start, group search, first line, 1M", "BM_StartAndFirstEnter/1000000/manual_time"),
    ("Enter, 16th line, SQLite", "BM_EnterAddsTheSixteenthLine/postgres:0/candidates:0"),
    ("Enter, 16th line, SQLite, 100k candidates", "BM_EnterAddsTheSixteenthLine/postgres:0/candidates:100000"),
    ("Enter, 16th line, SQLite, 1M candidates", "BM_EnterAddsTheSixteenthLine/postgres:0/candidates:1000000"),
    ("Enter, 16th line, PostgreSQL", "BM_EnterAddsTheSixteenthLine/postgres:1/candidates:0"),
    ("Enter, 16th line, PostgreSQL, 100k candidates", "BM_EnterAddsTheSixteenthLine/postgres:1/candidates:100000"),
    ("Enter, 16th line, PostgreSQL, 1M candidates", "BM_EnterAddsTheSixteenthLine/postgres:1/candidates:1000000"),
    ("removal of one of 16 lines, SQLite", "BM_RemoveOneOfSixteenLines"),
]

# The latency on the real window (bench_latency): each action, cold and warm, at each size,
# divided by the plain Qt dialog of the same size and temperature that does the same work; and the
# goal it has, in ms. The search filters and sorts its group's candidates at its first opening, so
# it is set beside the plain dialog that does so in its first call (its rows taken at the call);
# the other actions beside the one whose rows were taken before.
LATENCY_SIZES = [1000, 100000, 1000000]
LATENCY = [
    ("call → screen painted", "ScreenPainted"),
    ("group click → search list painted", "SearchPainted"),
    ("bar code + Enter → line painted", "LinePainted"),
    ("Alt+R → line removed", "LineRemoved"),
    ("plain Qt dialog painted, rows taken before", "PlainDialogPainted"),
    ("plain Qt dialog painted, rows taken at the call", "PlainSearchPainted"),
]
COUNTERPART = {"SearchPainted": "PlainSearchPainted"}
PLAIN = ("PlainDialogPainted", "PlainSearchPainted")
FRAME_MS = 1000 / 60


def goal_ms(what, temperature, size):
    if what in PLAIN:
        return None
    if temperature == "warm":
        return {100000: FRAME_MS, 1000000: 3 * FRAME_MS}.get(size)
    return {100000: 2 * FRAME_MS}.get(size) if what == "ScreenPainted" else None


UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def medians(paths):
    found = {}
    alone = {}
    for path in paths:
        own_process = os.path.basename(path).startswith("alone-")
        with open(path, encoding="utf-8") as f:
            for b in json.load(f)["benchmarks"]:
                if b.get("error_occurred"):
                    continue
                ms = b["real_time"] * UNIT_MS[b["time_unit"]]
                if own_process:
                    if b.get("run_type") == "iteration":
                        alone.setdefault("alone:" + b["run_name"], []).append(ms)
                    continue
                if b.get("aggregate_name") == "median":
                    found[b["run_name"]] = {"ms": ms, "bytes": b.get("bytes_per_record"), "counters": b}
                elif b.get("aggregate_name") in ("min", "max"):
                    found.setdefault(b["run_name"] + "@range", {})[b["aggregate_name"]] = ms
    for name, values in alone.items():
        found[name] = {"ms": statistics.median(values), "bytes": None, "counters": {}}
    return found


def latency_table(m):
    if not any(name.startswith("Latency_") for name in m):
        print("latency on the real window: not measured (no X server, or bench_latency not built)")
        return
    print(f"{'latency on the real window, ms (median, min-max)':<56} {'cold':>22} {'÷ plain':>8}"
          f" {'warm':>22} {'÷ plain':>8}")
    for label, what in LATENCY:
        for size in LATENCY_SIZES:
            cells = []
            for temperature in ("cold", "warm"):
                name = f"Latency_{what}/{temperature}/{size}"
                counterpart = COUNTERPART.get(what, "PlainDialogPainted")
                plain = m.get(f"Latency_{counterpart}/{temperature}/{size}")
                if name not in m:
                    cells.append(f"{'-':>22} {'':>8}")
                    continue
                ms = m[name]["ms"]
                span = m.get(name + "@range", {})
                goal = goal_ms(what, temperature, size)
                mark = "" if goal is None else (" ok" if ms <= goal else " !")
                figure = f"{ms:.1f} ({span.get('min', ms):.1f}-{span.get('max', ms):.1f}){mark}"
                ratio = f"{ms / plain['ms']:.2f}" if plain and what not in PLAIN else ""
                cells.append(f"{figure:>22} {ratio:>8}")
            print(f"{label + ', ' + format(size, ','):<56} {' '.join(cells)}")
    print(f"(goals: warm {FRAME_MS:.1f} ms at 100k and {3 * FRAME_MS:.1f} ms at 1M, cold screen "
          f"{2 * FRAME_MS:.1f} ms at 100k; ok/! beside a figure with a goal)")


def main(paths):
    m = medians(paths)
    print(f"{'measure':<56} {'ours':>12} {'theirs':>12} {'ratio':>7}")
    for label, ours, theirs in PAIRS:
        if ours not in m or theirs not in m:
            print(f"{label:<56} {'not measured':>33}")
            continue
        if m[ours]["bytes"] is not None:
            a, b = m[ours]["bytes"], m[theirs]["bytes"]
            shown = [f"{a:>10.1f} B", f"{b:>10.1f} B"]
        else:
            a, b = m[ours]["ms"], m[theirs]["ms"]
            shown = [f"{v:>10.3f}ms" if v >= 1 else f"{v * 1000:>10.3f}us" for v in (a, b)]
        print(f"{label:<56} {shown[0]} {shown[1]} {a / b:>7.2f}")
    for label, name, counter in OWN_RATIOS:
        value = m.get(name, {}).get("counters", {}).get(counter)
        shown = f"{value:>7.2f}" if value is not None else f"{'not measured':>33}"
        print(f"{label:<56} {'':>25} {shown}")
    print()
    anchor_label, anchor = ANCHOR
    anchor_ms = m.get(anchor, {}).get("ms")
    print(f"{'measure':<56} {'ms':>12} {'÷ ' + anchor_label:>30}")
    for label, name in TIMES:
        if name not in m:
            print(f"{label:<56} {'not measured (no server?)':>30}")
            continue
        ratio = f"{m[name]['ms'] / anchor_ms:.3f}" if anchor_ms else "-"
        print(f"{label:<56} {m[name]['ms']:>12.2f} {ratio:>30}")
    print()
    latency_table(m)


if __name__ == "__main__":
    main(sys.argv[1:])
