#!/usr/bin/python3
"""Times the independent DXF reader and writer (ezdxf) on the file bench_dxf leaves behind.

Usage: bench/dxf_ezdxf.py [file] [repetitions]
(default: <temporary folder>/ostrela_dxf_bench.dxf, 3 repetitions; the medians are printed)
"""
import os
import statistics
import sys
import tempfile
import time

import ezdxf

path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(tempfile.gettempdir(), "ostrela_dxf_bench.dxf")
repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 3
out = path + ".ezdxf.dxf"
reads, writes = [], []
for _ in range(repetitions):
    start = time.perf_counter()
    doc = ezdxf.readfile(path)
    reads.append(time.perf_counter() - start)
    start = time.perf_counter()
    doc.saveas(out)
    writes.append(time.perf_counter() - start)
os.remove(out)
print(f"ezdxf read  {statistics.median(reads) * 1000:.0f} ms (median of {repetitions}) for {len(doc.modelspace())} entities")
print(f"ezdxf write {statistics.median(writes) * 1000:.0f} ms (median of {repetitions})")
