"""The table bench/report prints: Google Benchmark JSON files in, one line per pair of figures of
the same run out, ours divided by the alternative's (lower is better for every line)."""
import json
import sys

# (what is measured, ours, the alternative); names are the benchmarks' without the aggregate.
PAIRS = [
    ("XML load ÷ pugixml's bare parse, 100k", "List_LoadXmlFile/100000", "Pugixml_ParseFile/100000"),
    ("XML file into the store ÷ SQLite's, 100k", "List_LoadXmlFile/100000", "Sqlite_LoadXmlFile/100000"),
    ("deep copy ÷ SQLite INSERT SELECT, 100k", "List_DeepCopyData/100000", "Sqlite_CopyTable/100000"),
    ("code filter ÷ SQLite WHERE, 100k", "List_CodeFilter/100000", "Sqlite_CodeWhere/100000"),
    ("group filter ÷ SQLite WHERE, 100k", "List_GroupFilter/100000", "Sqlite_GroupWhere/100000"),
    ("repeated Locate ÷ SQLite indexed lookup, 100k", "List_Locate/100000", "Sqlite_LookupIndexed/100000"),
    ("first Locate ÷ SQLite scan, 100k", "List_LocateOnFreshContent/100000", "Sqlite_LookupScan/100000"),
    ("sort by name ÷ SQLite ORDER BY, 100k", "List_SortByName/100000", "Sqlite_OrderByName/100000"),
    ("sort by quantity ÷ SQLite ORDER BY, 100k", "List_SortByQuantity/100000", "Sqlite_OrderByQuantity/100000"),
    ("bytes per record ÷ SQLite's, 100k", "List_Memory/100000/iterations:1", "Sqlite_Memory/100000/iterations:1"),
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
    ("Enter, 16th line, PostgreSQL", "BM_EnterAddsTheSixteenthLine/postgres:1/candidates:0"),
    ("Enter, 16th line, PostgreSQL, 100k candidates", "BM_EnterAddsTheSixteenthLine/postgres:1/candidates:100000"),
    ("removal of one of 16 lines, SQLite", "BM_RemoveOneOfSixteenLines"),
]

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def medians(paths):
    found = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for b in json.load(f)["benchmarks"]:
                if b.get("aggregate_name") != "median" or b.get("error_occurred"):
                    continue
                name = b["run_name"]
                found[name] = {"ms": b["real_time"] * UNIT_MS[b["time_unit"]],
                               "bytes": b.get("bytes_per_record"), "counters": b}
    return found


def main(paths):
    m = medians(paths)
    print(f"{'measure':<48} {'ours':>12} {'theirs':>12} {'ratio':>7}")
    for label, ours, theirs in PAIRS:
        if ours not in m or theirs not in m:
            print(f"{label:<48} {'not measured':>33}")
            continue
        if m[ours]["bytes"] is not None:
            a, b = m[ours]["bytes"], m[theirs]["bytes"]
            shown = [f"{a:>10.1f} B", f"{b:>10.1f} B"]
        else:
            a, b = m[ours]["ms"], m[theirs]["ms"]
            shown = [f"{v:>10.3f}ms" if v >= 1 else f"{v * 1000:>10.3f}us" for v in (a, b)]
        print(f"{label:<48} {shown[0]} {shown[1]} {a / b:>7.2f}")
    for label, name, counter in OWN_RATIOS:
        value = m.get(name, {}).get("counters", {}).get(counter)
        shown = f"{value:>7.2f}" if value is not None else f"{'not measured':>33}"
        print(f"{label:<48} {'':>25} {shown}")
    print()
    anchor_label, anchor = ANCHOR
    anchor_ms = m.get(anchor, {}).get("ms")
    print(f"{'measure':<48} {'ms':>12} {'÷ ' + anchor_label:>30}")
    for label, name in TIMES:
        if name not in m:
            print(f"{label:<48} {'not measured (no server?)':>30}")
            continue
        ratio = f"{m[name]['ms'] / anchor_ms:.3f}" if anchor_ms else "-"
        print(f"{label:<48} {m[name]['ms']:>12.2f} {ratio:>30}")


if __name__ == "__main__":
    main(sys.argv[1:])
