#!/usr/bin/env python3
"""End-to-end figures of pathmend on large generated track logs.

Writes a track log of a million points with the project's own generator and
times, in the same run, pathmend against a floor: a minimal program that
makes exactly the system calls pathmend makes for that run and nothing else
(the same reads of the inputs, one per record, and the same bytes written in
the same calls: records one per call, text in pathmend's 128-byte blocks at
the moments pathmend hands them over, the console text included). Each floor
is given what pathmend wrote (the output, the console text) and replays it;
where pathmend's lines end (the pace) is found by an untimed preparing run
of the floor, so that the timed run makes the calls and nothing else:

  join    pathmend joining the track log to itself into a track log, against
          join_floor (the header read back and rewritten at the end);
  kml/txt/gpx
          pathmend /ok, /ox, /og exporting the track log, against
          export_floor;
  verbose pathmend /v copying the track log, its trace (standard output)
          going to a file, against trace_floor.

Standard output goes to a file for both. The two programs are timed in
alternating pairs (which goes first alternates too); the figures are the
median and the best wall time of each, the ratio of the medians, and the peak
memory (maximum resident set size, from GNU time) of each; a floor's counts
the pages of the files it replays, which it maps rather than loads. After the pairs
the bench checks that the floor wrote the same bytes as pathmend (the output
file and the console text), and, where strace is installed, that on a small
track log both made the same sequence of system calls on the inputs, the
output and the standard streams (the calls of start-up, the time-zone file
and the progress line's terminal test are not part of it).

Besides the pairs, with GPSBabel installed: GPSBabel converting the same
points from GPX to KML, and GPSBabel reading the GPX file pathmend wrote and
writing it as GPX again (time and memory against pathmend /og); the peak
memory of a join of 10,000 and of a million points (flat: the run keeps no
points); and pathmend /os (svg): wall time, peak memory and the picture's
size.

With --wine BUILD (a Windows build tree, such as build/windows-i686; may be
given more than once) the join is also timed for that tree's pathmend.exe
against its join_floor.exe, both under Wine, in pairs as above (the floor
replays pathmend.exe's console text and header; the bytes are compared, the
calls are not). Wine's system calls are not
Windows', so the ratio is a figure to watch, not a promise about Windows.

  bench/run_bench.py [--build build/release] [--points 1000000] [--repeat 5]
                     [--only join,memory,kml,txt,gpx,verbose,gpsbabel,svg]
                     [--no-strace]
                     [--wine build/windows-i686 --wine build/windows-x86_64]
"""

import argparse
import collections
import filecmp
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


GNU_TIME = "/usr/bin/time"


def run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, cwd=None):
    """Runs a command; returns (wall seconds, peak RSS in KiB, exit code).

    The peak RSS comes from GNU time (Debian package "time"): wait4's figure
    for a child forked from this Python process would include the Python
    interpreter's own memory from before the exec."""
    rss_file = None
    if os.path.exists(GNU_TIME):
        fd, rss_file = tempfile.mkstemp(prefix="pathmend-rss-")
        os.close(fd)
        argv = [GNU_TIME, "-f", "%M", "-o", rss_file] + list(argv)
    start = time.perf_counter()
    code = subprocess.call(argv, stdin=stdin, stdout=stdout, stderr=subprocess.DEVNULL, cwd=cwd)
    wall = time.perf_counter() - start
    rss = -1
    if rss_file:
        with open(rss_file) as f:
            rss = int(f.read().split()[-1])
        os.unlink(rss_file)
    return wall, rss, code


def best(samples):
    return min(samples)


def median(samples):
    return statistics.median(samples)


def run_to(argv, stdout_path):
    """run() with standard output going to a file."""
    with open(stdout_path, "wb") as out:
        return run(argv, stdout=out)


# One system call in strace's output: name, arguments, result.
STRACE_CALL = re.compile(r"^(\w+)\((.*)\)\s+= (-?\d+)")


def io_calls(trace, roles):
    """The calls of a run on its own files and standard streams, in order.

    `roles` names the run's files by path (input, output, ...), so that the
    program's and the floor's traces compare although their output files
    differ. Each call is (name, role, size asked, result); opens carry their
    flags. Calls on other files (libraries, the time-zone file) and calls
    that are not reads, writes, seeks, opens, closes or fstat are left out."""
    fds = {0: "stdin", 1: "stdout"}
    calls = []
    with open(trace) as lines:
        for line in lines:
            match = STRACE_CALL.match(line)
            if not match:
                continue
            name, args, result = match.group(1), match.group(2), int(match.group(3))
            parts = args.split(", ")
            if name == "openat":
                path = re.search(r'"([^"]*)"', args).group(1)
                if path in roles and result >= 0:
                    fds[result] = roles[path]
                    calls.append((name, roles[path], parts[2], result >= 0))
                continue
            if name not in ("read", "write", "lseek", "close", "fstat", "newfstatat"):
                continue
            if not parts[0].isdigit() or int(parts[0]) not in fds:
                continue
            role = fds[int(parts[0])]
            if name == "close":
                del fds[int(parts[0])]
            if name in ("read", "write"):
                calls.append((name, role, parts[-1], result))
            elif name == "lseek":
                calls.append((name, role, parts[1], result))
            elif name == "close":
                calls.append((name, role, "", result))
            else:
                calls.append(("fstat", role, "", result))
    return calls


def compare_calls(label, ours_argv, floor_argv, roles, stdout_paths):
    """Runs both under strace and prints whether their calls are the same."""
    traces = []
    for argv, stdout_path in ((ours_argv, stdout_paths[0]), (floor_argv, stdout_paths[1])):
        fd, trace = tempfile.mkstemp(prefix="pathmend-strace-")
        os.close(fd)
        with open(stdout_path, "wb") as out:
            code = subprocess.call(["strace", "-qq", "-s", "0", "-o", trace] + argv,
                                   stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL)
        assert code == 0, f"{argv[0]} failed under strace"
        traces.append(io_calls(trace, roles))
        os.unlink(trace)
    ours, floor = traces
    if ours == floor:
        counts = collections.Counter(f"{c[0]} {c[1]}" for c in ours)
        summary = ", ".join(f"{n} {k}" for k, n in sorted(counts.items()))
        print(f"  {label}: the floor made the same {len(ours)} calls in the same order ({summary})")
        return True
    at = next((i for i, (a, b) in enumerate(zip(ours, floor)) if a != b), min(len(ours), len(floor)))
    diff = collections.Counter(ours)
    diff.subtract(collections.Counter(floor))
    print(f"  {label}: CALLS DIFFER from call {at} (pathmend {ours[at:at + 3]}, "
          f"floor {floor[at:at + 3]}); pathmend minus floor: "
          f"{ {k: n for k, n in diff.items() if n != 0} }")
    return False


def time_pairs(label, ours_argv, floor_argv, repeat, stdout_paths):
    """Times pathmend and its floor in alternating pairs and prints the
    figures; returns the medians and their ratio. Both write standard output
    to a file."""
    walls = {"pathmend": [], "floor": []}
    peaks = {"pathmend": 0, "floor": 0}
    jobs = (("pathmend", ours_argv, stdout_paths[0]), ("floor", floor_argv, stdout_paths[1]))
    for i in range(repeat):
        for who, argv, stdout_path in (jobs if i % 2 == 0 else jobs[::-1]):
            wall, rss, code = run_to(argv, stdout_path)
            assert code == 0, f"{who} failed: {' '.join(argv)}"
            walls[who].append(wall)
            peaks[who] = max(peaks[who], rss)
    ours, floor = walls["pathmend"], walls["floor"]
    ratio = median(ours) / median(floor)
    figures = {"pathmend": median(ours), "floor": median(floor), "ratio": ratio}
    print(f"{label}: pathmend median {median(ours):.3f} s (best {best(ours):.3f}), "
          f"peak RSS {peaks['pathmend']} KiB; floor median {median(floor):.3f} s "
          f"(best {best(floor):.3f}), peak RSS {peaks['floor']} KiB; ratio of medians {ratio:.3f}")
    return figures


def same_files(pairs):
    for ours, floor in pairs:
        assert filecmp.cmp(ours, floor, shallow=False), f"the floor wrote other bytes: {floor} != {ours}"


def write_gpx(track, gpx):
    """A GPX file with the same points, for GPSBabel."""
    with open(gpx, "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                  '<gpx version="1.1" creator="pathmend-bench" '
                  'xmlns="http://www.topografix.com/GPX/1/1"><trk><name>bench</name><trkseg>\n')
        with open(track, "rb") as data:
            data.read(96)
            while True:
                record = data.read(20)
                if len(record) < 20:
                    break
                lat = int.from_bytes(record[0:4], "little") / 1048576
                lon = int.from_bytes(record[4:8], "little") / 1048576
                alt = int.from_bytes(record[8:10], "little") / 10
                out.write(f'<trkpt lat="{lat:.9f}" lon="{lon:.9f}"><ele>{alt:.1f}</ele></trkpt>\n')
        out.write("</trkseg></trk></gpx>\n")


# The runs that have a floor: the option of pathmend, the extension of the
# file it writes, and how many of that file's lines come before the first
# point's line (for the text exports).
EXPORTS = {"kml": ("/ok", ".kml", 1), "txt": ("/ox", ".txt", 5), "gpx": ("/og", ".gpx", 4)}


def floor_case(name, tools, track, work):
    """Runs pathmend once for the reference the floor replays, and returns
    (label, pathmend argv, floor argv, roles of the files for strace, console
    files of pathmend and the floor, files that must be equal)."""
    at = lambda file: os.path.join(work, file)
    pathmend = tools["pathmend"]
    consoles = (at("ours.console"), at("floor.console"))
    roles = {track: "input", at("ours.trk"): "output", at("floor.trk"): "output"}
    if name == "join":
        reference = [pathmend, track, track, at("ref.trk")]
    elif name == "verbose":
        reference = [pathmend, "/v", track, at("ref.trk")]
    else:
        reference = [pathmend, EXPORTS[name][0], track, at("ref.trk")]
    _, _, code = run_to(reference, at("ref.console"))
    assert code == 0, f"pathmend failed: {' '.join(reference)}"
    ours = reference[:-1] + [at("ours.trk")]
    if name == "join":
        label = "join to itself"
        floor = [tools["join_floor"], "--console", at("ref.console"), "--repaired", at("ref.trk"),
                 track, track, at("floor.trk")]
        equal = [(at("ours.trk"), at("floor.trk"))]
    elif name == "verbose":
        label = "verbose trace to a file"
        prepare = [tools["trace_floor"], "--pace", at("ref.console"), at("ref.pace")]
        floor = [tools["trace_floor"], track, at("floor.trk"), at("ref.console"), at("ref.pace")]
        equal = [(at("ours.trk"), at("floor.trk"))]
    else:
        flag, ext, prologue = EXPORTS[name]
        label = f"export {name}"
        prepare = [tools["export_floor"], "--pace", at("ref" + ext), str(prologue), at("ref.pace")]
        floor = [tools["export_floor"], track, at("ref" + ext), at("ref.pace"), at("floor" + ext),
                 at("ref.console")]
        roles = {track: "input", at("ours" + ext): "output", at("floor" + ext): "output"}
        equal = [(at("ours" + ext), at("floor" + ext))]
    if name != "join":
        # Where the program's lines end, found once before the timing.
        subprocess.run(prepare, check=True)
    equal.append(consoles)
    return label, ours, floor, roles, consoles, equal


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--points", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--only", default="join,memory,kml,txt,gpx,verbose,gpsbabel,svg")
    parser.add_argument("--no-strace", action="store_true",
                        help="skip the comparison of the system calls")
    parser.add_argument("--wine", action="append", default=[],
                        help="a Windows build tree whose join is timed under Wine")
    args = parser.parse_args()
    for tree in args.wine:
        for tool in ("app/pathmend.exe", "tools/join_floor.exe"):
            if not os.path.exists(os.path.join(tree, tool)):
                sys.exit(f"missing {os.path.join(tree, tool)}: build that Windows preset first")
    only = set(args.only.split(","))

    tools = {"pathmend": os.path.abspath(os.path.join(args.build, "app", "pathmend"))}
    for tool in ("make_track", "join_floor", "export_floor", "trace_floor"):
        tools[tool] = os.path.abspath(os.path.join(args.build, "tools", tool))
    for tool in tools.values():
        if not os.path.exists(tool):
            sys.exit(f"missing {tool}: build the release preset first")
    pathmend, make_track = tools["pathmend"], tools["make_track"]
    strace = None if args.no_strace else shutil.which("strace")

    work = tempfile.mkdtemp(prefix="pathmend-bench-")
    try:
        big = os.path.join(work, "big.trk")
        subprocess.run([make_track, big, str(args.points)], check=True)
        out = os.path.join(work, "out.trk")
        print(f"track log of {args.points} points, {os.path.getsize(big)} bytes; "
              f"{args.repeat} alternating pairs each")

        medians = {}
        failed = []  # the runs whose floor made other calls
        for name in ("join", "kml", "txt", "gpx", "verbose"):
            if name not in only:
                continue
            case_dir = os.path.join(work, name)
            os.mkdir(case_dir)
            label, ours, floor, _, consoles, equal = floor_case(name, tools, big, case_dir)
            medians[name] = time_pairs(label, ours, floor, args.repeat, consoles)
            same_files(equal)
            print(f"  the floor wrote the same bytes as pathmend (output and console text)")
            if strace is not None:
                small = os.path.join(case_dir, "small.trk")
                subprocess.run([make_track, small, "3000"], check=True)
                small_dir = os.path.join(case_dir, "small")
                os.mkdir(small_dir)
                _, ours, floor, roles, consoles, equal = floor_case(name, tools, small, small_dir)
                if not compare_calls("system calls on 3000 points", ours, floor, roles, consoles):
                    failed.append(name)
                same_files(equal)
            if name != "gpx":
                shutil.rmtree(case_dir, ignore_errors=True)
        if strace is None and not args.no_strace:
            print("strace not installed: the system calls were not compared")
        if failed:
            sys.exit(f"the floors of {', '.join(failed)} made other system calls than pathmend")

        for tree in args.wine:
            # Wine starts a process in both runs alike; the wineserver is kept
            # running (-p) so that its start is not counted.
            exe = os.path.abspath(os.path.join(tree, "app", "pathmend.exe"))
            wine_floor = os.path.abspath(os.path.join(tree, "tools", "join_floor.exe"))
            subprocess.call(["wineserver", "-p"], stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Windows paths: on Windows an argument beginning with "/" is an
            # option. Wine shows the Linux root as drive Z:.
            wine_path = lambda path: "Z:" + path.replace("/", "\\")
            wine_dir = os.path.join(work, "wine")
            os.makedirs(wine_dir, exist_ok=True)
            at = lambda file: os.path.join(wine_dir, file)
            # The reference the floor replays (and the warm-up): the console
            # text and the repaired header of pathmend.exe's own join.
            _, _, code = run_to(["wine", exe, wine_path(big), wine_path(big), wine_path(at("ref.trk"))],
                                at("ref.console"))
            assert code == 0, "pathmend.exe join failed"
            ours = ["wine", exe, wine_path(big), wine_path(big), wine_path(at("ours.trk"))]
            floor = ["wine", wine_floor, "--console", wine_path(at("ref.console")), "--repaired",
                     wine_path(at("ref.trk")), wine_path(big), wine_path(big), wine_path(at("floor.trk"))]
            time_pairs(f"join to itself under Wine ({tree})", ours, floor, args.repeat,
                       (at("ours.console"), at("floor.console")))
            same_files([(at("ours.trk"), at("floor.trk")), (at("ours.console"), at("floor.console"))])
            print("  the floor wrote the same bytes as pathmend.exe (output and console text)")
            shutil.rmtree(wine_dir, ignore_errors=True)

        if "memory" in only:
            for points in (10_000, args.points):
                small = os.path.join(work, f"m{points}.trk")
                subprocess.run([make_track, small, str(points)], check=True)
                _, rss, code = run([pathmend, small, small, out])
                assert code == 0
                print(f"peak RSS joining {points} points to themselves: {rss} KiB")

        if "gpx" in only and "gpx" in medians:
            gpsbabel = shutil.which("gpsbabel")
            gpx = os.path.join(work, "gpx", "ours.gpx")
            if gpsbabel is None:
                print("gpsbabel not installed: gpx comparison skipped")
            else:
                _, ours_rss, _ = run([pathmend, "/og", big, gpx])
                ours_wall = medians["gpx"]["pathmend"]
                walls, peak = [], 0
                for _ in range(max(1, args.repeat // 2)):
                    wall, rss, code = run([gpsbabel, "-t", "-i", "gpx", "-f", gpx, "-o", "gpx", "-F",
                                           os.path.join(work, "babel.gpx")])
                    assert code == 0, "gpsbabel failed"
                    walls.append(wall)
                    peak = max(peak, rss)
                print(f"gpsbabel gpx->gpx of the same file: median {median(walls):.3f} s, peak RSS {peak} KiB; "
                      f"pathmend /og takes {ours_wall / median(walls):.3f} of its time "
                      f"and {ours_rss / peak:.4f} of its memory (1/{peak / ours_rss:.0f})")
            shutil.rmtree(os.path.join(work, "gpx"), ignore_errors=True)

        if "svg" in only:
            svg = os.path.join(work, "export.svg")
            walls, peak = [], 0
            for _ in range(args.repeat):
                wall, rss, code = run([pathmend, "/os", big, svg])
                assert code == 0, "pathmend /os failed"
                walls.append(wall)
                peak = max(peak, rss)
            with open(svg, "rb") as f:
                vertices = sum(1 for line in f if line[:1] in (b"M", b"L"))
            print(f"export svg: pathmend median {median(walls):.3f} s (best {best(walls):.3f}), "
                  f"peak RSS {peak} KiB, file {os.path.getsize(svg)} bytes, {vertices} vertices drawn")
            for points in (10_000, 100_000):
                small = os.path.join(work, f"s{points}.trk")
                subprocess.run([make_track, small, str(points)], check=True)
                _, rss, code = run([pathmend, "/os", small, svg])
                assert code == 0
                print(f"  peak RSS of /os on {points} points: {rss} KiB, file {os.path.getsize(svg)} bytes")

        if "gpsbabel" in only:
            gpsbabel = shutil.which("gpsbabel")
            if gpsbabel is None:
                print("gpsbabel not installed: comparison skipped")
            else:
                gpx = os.path.join(work, "big.gpx")
                write_gpx(big, gpx)
                walls, peak = [], 0
                for _ in range(max(1, args.repeat // 2)):
                    wall, rss, code = run([gpsbabel, "-t", "-i", "gpx", "-f", gpx, "-o", "kml", "-F",
                                           os.path.join(work, "babel.kml")])
                    assert code == 0, "gpsbabel failed"
                    walls.append(wall)
                    peak = max(peak, rss)
                print(f"gpsbabel gpx->kml: median {median(walls):.3f} s, peak RSS {peak} KiB")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
