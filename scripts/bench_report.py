#!/usr/bin/env python3
"""Turns one run of shp-bench (Google Benchmark's JSON output) and of shp-load-peak into the table
bench.sh prints: each case's median beside its baseline's median, their ratio, the target for that
ratio and whether it was met, and last "targets met: K of M".

Every ratio divides a median by a median of the same run, so the figures hold on a busy machine
and on any other; the times themselves are shown only to make the ratios readable.
"""
import argparse
import json
import statistics
import sys

# (case, its benchmark, the baseline's benchmark, target for the ratio or None to show only).
# The scaling cases compare the time per frame or per pixel: benchmarks named BM_LoadFrames report
# their frame count in the counter "frames", those that count pixels (or bytes) in "pixels".
CASES = [
    ("load: 500 frames of 256 x 256", "BM_Load/real_time", "BM_LoadBaseline/real_time", 3.0),
    # The reader alone on the same bytes in memory: no file, no window.
    ("decode: those frames from memory", "BM_Decode/real_time", "BM_DecodeBaseline/real_time",
     None),
    ("save: the same document", "BM_Save/real_time", "BM_SaveBaseline/real_time", 3.0),
    # shp-tool convert --compress of that document, against its raw save (convert --raw, the
    # bytes of Save As), and against reading its pixels and writing the compressed file's size.
    ("convert --compress: the same document", "BM_ConvertCompress/real_time",
     "BM_ConvertRaw/real_time", None),
    ("  against reading and writing its bytes", "BM_ConvertCompress/real_time",
     "BM_ConvertCompressBaseline/real_time", 3.0),
    ("fill vs memset: 2048 x 2048", "BM_Fill/manual_time", "BM_Memset/real_time", 25.0),
    ("  the walk alone, without the window", "BM_FillWalk/real_time", "BM_Memset/real_time",
     None),
    ("  the fill until the view has painted", "BM_FillShown/manual_time", "BM_Memset/real_time",
     None),
    ("undo vs memcpy: that fill", "BM_Undo/manual_time", "BM_Memcpy/real_time", 4.0),
    ("  the undo until the view has painted", "BM_UndoShown/manual_time", "BM_Memcpy/real_time",
     None),
    ("  redo of that fill", "BM_Redo/manual_time", "BM_Memcpy/real_time", None),
    ("fill per pixel: 4096 x 4096 vs 256 x 256", "BM_FillPixels/4096/manual_time",
     "BM_FillPixels/256/manual_time", 1.5),
    # The same bytes merely written: what the machine's caches make of 64 KiB against 16 MiB.
    ("  memset per byte: the same sizes", "BM_MemsetPixels/16777216/real_time",
     "BM_MemsetPixels/65536/real_time", None),
    # Against the least a paint can do: each visible cell looked up into a 32-bit image by a plain
    # loop, then drawn. The blit of a ready image alone is shown for reference.
    ("paint: 1600 x 1000 at 1:1", "BM_Paint/1/real_time", "BM_PaintLookup/1/real_time", 1.5),
    ("  against the blit alone", "BM_Paint/1/real_time", "BM_PaintBaseline/real_time", None),
    ("paint: 1600 x 1000 at 8:1", "BM_Paint/8/real_time", "BM_PaintLookup/8/real_time", 1.5),
    ("  against the blit alone", "BM_Paint/8/real_time", "BM_PaintBaseline/real_time", None),
    ("load per frame: 1000 vs 100 frames", "BM_LoadFrames/1000/real_time",
     "BM_LoadFrames/100/real_time", None),
    ("load per frame: 10000 vs 100 frames", "BM_LoadFrames/10000/real_time",
     "BM_LoadFrames/100/real_time", 1.5),
    # The same with the caches emptied before each load, as when a user opens a file.
    ("  the same, caches emptied first", "BM_LoadFramesCold/10000/real_time",
     "BM_LoadFramesCold/100/real_time", None),
]

# A 2048 x 2048 truecolour PNG read as a frame (its colours mapped a row at a time) against
# libpng's read of the same file into one picture of four bytes a pixel; plain and interlaced.
CASES += [
    ("PNG import: 2048 x 2048 RGBA vs libpng's read", "BM_PngImport/0/real_time",
     "BM_PngImportBaseline/0/real_time", None),
    ("  the same, interlaced", "BM_PngImport/1/real_time", "BM_PngImportBaseline/1/real_time",
     None),
]

# Undo of deleting a frame of the 500-frame document, in the edit history, against a memcpy of
# that frame's bytes.
CASES += [
    ("undo of deleting a frame: 500 frames", "BM_UndoDeleteFrame/manual_time",
     "BM_MemcpyFrame/real_time", 4.0),
]

# 500 truecolour renders of 256 x 256 imported through one colour matcher (as shp-tool import and
# the editor's import read them), plain and dithered, against libpng's read of the same files.
CASES += [
    ("colour import: 500 RGBA 256 x 256 PNGs vs libpng's read", "BM_ColourImport/0/real_time",
     "BM_ColourImportBaseline/real_time", 2.0),
    ("  the same, dithered", "BM_ColourImport/1/real_time", "BM_ColourImportBaseline/real_time",
     3.0),
]

# Measures that are not times: (case, benchmark name prefix, counter, baseline counter, target for
# the ratio or None to show only). The colour error is the mean CIEDE2000 difference between the
# source pixels and their imported colours; "best" is the least any choice of ordinary colour
# gives, found by trying every one.
MEASURES = [
    ("colour error: import vs the best possible", "BM_ColourError", "import", "best", 1.06),
    ("  plain RGB nearest, for reference", "BM_ColourError", "rgb", "best", None),
]

# The recovery copy: one whole copy of the 500-frame document, from the change to the file on disk,
# against a Save As of the same document.
CASES += [
    ("recovery copy: the same document", "BM_RecoveryCopy/real_time", "BM_Save/real_time", 1.5),
]

# Cases judged by a time of their own, not a ratio: (case, benchmark, counter, limit in ms). The
# figure is the longest of every repetition: the benchmark's "max" statistic, or the largest of
# the single runs when there was one repetition.
LIMITS = [
    ("recovery copy: longest event-loop hold-up",
     "BM_RecoveryCopyBlocking/iterations:20/manual_time", "longest_block_ms", 50.0),
]

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
MIB = 1024.0 * 1024.0


def format_seconds(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return "%.3g %s" % (seconds / scale, unit)
    return "%.3g ns" % (seconds / 1e-9)


def medians(report):
    """Median real time in seconds of every benchmark, per frame where it counts frames; and the
    error messages of benchmarks that failed. With one repetition there is no median aggregate,
    and the median of the single runs is taken instead."""
    aggregates, runs, errors = {}, {}, {}
    for entry in report.get("benchmarks", []):
        name = entry.get("run_name", entry.get("name", ""))
        if entry.get("error_occurred"):
            errors[name] = entry.get("error_message", "failed")
            continue
        aggregate = entry.get("run_type") == "aggregate"
        if aggregate and entry.get("aggregate_name") != "median":
            continue
        seconds = entry["real_time"] * UNIT_SECONDS[entry.get("time_unit", "ns")]
        if name.startswith(("BM_LoadFrames/", "BM_LoadFramesCold/")):
            seconds /= entry["frames"]
        if "pixels" in entry:
            seconds /= entry["pixels"]
        if aggregate:
            aggregates[name] = seconds
        else:
            runs.setdefault(name, []).append(seconds)
    found = {name: statistics.median(times) for name, times in runs.items()}
    found.update(aggregates)
    return found, errors


def longest(report, name, counter):
    """The largest value of a benchmark's counter over the run, or None when it did not run."""
    values = []
    for entry in report.get("benchmarks", []):
        if entry.get("run_name", entry.get("name", "")) != name or counter not in entry:
            continue
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") == "max":
                return entry[counter]
            continue
        values.append(entry[counter])
    return max(values) if values else None


def counters(report, prefix):
    """The counters of the first benchmark whose name starts with prefix, or None."""
    for entry in report.get("benchmarks", []):
        name = entry.get("run_name", entry.get("name", ""))
        if name.split("/")[0] == prefix and not entry.get("error_occurred"):
            return entry
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("results", help="shp-bench's JSON output")
    parser.add_argument("--memory", help="shp-load-peak's output")
    parser.add_argument("--fill-memory", help="shp-fill-peak's output")
    args = parser.parse_args()
    with open(args.results, encoding="utf-8") as f:
        report = json.load(f)
    found, errors = medians(report)

    rows = [("case", "median", "baseline", "ratio", "target", "result")]
    met = counted = 0
    for label, case, baseline, target in CASES:
        per_frame = (" /frame" if "LoadFrames" in case else
                     " /pixel" if "Pixels/" in case else "")
        if case not in found or baseline not in found:
            why = errors.get(case) or errors.get(baseline) or "not run"
            if target is not None:
                counted += 1
            rows.append((label, "-", "-", "-", "<= %g" % target if target else "-", why))
            continue
        ratio = found[case] / found[baseline]
        verdict = "-"
        if target is not None:
            counted += 1
            verdict = "met" if ratio <= target else "missed"
            met += verdict == "met"
        rows.append((label, format_seconds(found[case]) + per_frame,
                     format_seconds(found[baseline]) + per_frame, "%.2f" % ratio,
                     "<= %g" % target if target is not None else "-", verdict))

    for label, case, counter, limit in LIMITS:
        counted += 1
        value = longest(report, case, counter)
        if value is None:
            rows.append((label, "-", "-", "-", "<= %g ms" % limit, errors.get(case, "not run")))
            continue
        verdict = "met" if value <= limit else "missed"
        met += verdict == "met"
        rows.append((label, "%.3g ms" % value, "-", "-", "<= %g ms" % limit, verdict))

    for label, case, counter, baseline, target in MEASURES:
        entry = counters(report, case)
        if target is not None:
            counted += 1
        if entry is None or counter not in entry or baseline not in entry:
            rows.append((label, "-", "-", "-", "<= %g" % target if target else "-", "not run"))
            continue
        ratio = entry[counter] / entry[baseline]
        verdict = "-"
        if target is not None:
            verdict = "met" if ratio <= target else "missed"
            met += verdict == "met"
        rows.append((label, "%.3f dE00" % entry[counter], "%.3f dE00" % entry[baseline],
                     "%.3f" % ratio, "<= %g" % target if target is not None else "-", verdict))

    memory_line = None
    if args.memory:
        with open(args.memory, encoding="utf-8") as f:
            memory = json.load(f)
        file_bytes, canvas = memory["file_bytes"], memory["canvas_bytes"]
        peak, limit = memory["peak_bytes"], memory["limit_bytes"]
        # The load's own data is the file and its canvases; the target is what the limit allows
        # above that.
        base = file_bytes + canvas
        counted += 1
        ok = peak <= limit
        met += ok
        rows.append(("load: peak memory", "%.1f MiB" % (peak / MIB),
                     "%.1f MiB" % (base / MIB), "%.2f" % (peak / base),
                     "<= %.2f" % (limit / base), "met" if ok else "missed"))
        memory_line = ("Peak memory of the load: %.1f MiB above the process before it; the file "
                       "is %.1f MiB and its canvases %.1f MiB, so the limit (file + 1.25 x "
                       "canvases) is %.1f MiB."
                       % (peak / MIB, file_bytes / MIB, canvas / MIB, limit / MIB))

    fill_line = None
    if args.fill_memory:
        with open(args.fill_memory, encoding="utf-8") as f:
            fill = json.load(f)
        frame, rise, journal = fill["frame_bytes"], fill["peak_bytes"], fill["journal_bytes"]
        # The resident rise shows what the fill brought in, the journal's count what it keeps;
        # memory the allocator already had can hide from the first, so the larger one counts.
        extra = max(rise, journal)
        counted += 1
        ok = extra <= 1.5 * frame
        met += ok
        rows.append(("fill memory: 2048 x 2048", "%.2f MiB" % (extra / MIB),
                     "%.1f MiB" % (frame / MIB), "%.3f" % (extra / frame), "<= 1.5",
                     "met" if ok else "missed"))
        fill_line = ("Extra memory of the fill: resident memory rose %.2f MiB while it ran and the "
                     "journal holds %.3f MiB for it; the frame is %.1f MiB."
                     % (rise / MIB, journal / MIB, frame / MIB))

    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    for n, row in enumerate(rows):
        print("  ".join(cell.ljust(widths[i]) if i == 0 else cell.rjust(widths[i])
                        if i < len(row) - 1 else cell for i, cell in enumerate(row)).rstrip())
        if n == 0:
            print("  ".join("-" * w for w in widths))
    print()
    context = report.get("context", {})
    print("Medians of the repetitions, wall-clock time; the ratio is the case's median divided by "
          "its baseline's. Machine: %s cores at %s MHz."
          % (context.get("num_cpus", "?"), context.get("mhz_per_cpu", "?")))
    print("Fill, undo and redo are timed through the window's own handler, up to its request to "
          "repaint what changed; the rows 'until the view has painted' add that repaint, which "
          "the paint rows measure on their own.")
    print("Baselines: load = reading the file plus writing its canvas bytes; decode = copying the "
          "file's bytes in memory plus copying its canvas bytes; save = writing a "
          "buffer of the saved file's size with the same flushes; convert --compress = the raw "
          "save of the same document, then a copy of its canvas bytes plus a buffer of the "
          "compressed file's size written with the same flushes; fill = memset of the frame's "
          "bytes (each pixel written once); undo and redo = memcpy of the frame's bytes (each "
          "pixel read and written once); fill per pixel = the same fill of a 256 x 256 frame, "
          "per pixel; fill memory = the frame's bytes; paint = a plain loop looking each visible "
          "cell's colour up into a 32-bit image, then drawing it on the same widget (its "
          "reference: drawing a prepared 1600 x 1000 image alone); per-frame load = the same at "
          "100 frames (repeated loads of a small sprite find it in the processor's caches; the "
          "row below it empties them before every load).")
    print("Recovery copy: from a change to the copy complete on disk (frames copied in the "
          "window, written on the copy's own thread) against BM_Save; the hold-up is the longest "
          "round of the window's events that ran a copy's timer.")
    print("Colour import: one matcher for the 500 files, as one import makes; the baseline is "
          "libpng's read of each file into one picture of four bytes a pixel. Colour error: the "
          "opaque pixels of every 50th render; dE00 is the mean CIEDE2000 difference from the "
          "source pixel, the baseline the least any ordinary colour gives each pixel.")
    if memory_line:
        print(memory_line)
    if fill_line:
        print(fill_line)
    print("targets met: %d of %d" % (met, counted))
    return 0


if __name__ == "__main__":
    sys.exit(main())
