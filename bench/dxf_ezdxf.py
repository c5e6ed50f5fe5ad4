#!/usr/bin/python3
"""Times the independent DXF reader and writer (ezdxf) on the file bench_dxf leaves behind.

Usage: bench/dxf_ezdxf.py [file]   (default: <temporary folder>/ostrela_dxf_bench.dxf)
"""
import os
import sys
import tempfile
import time

import ezdxf

path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(tempfile.gettempdir(), "ostrela_dxf_bench.dxf")
start = time.perf_counter()
doc = ezdxf.readfile(path)
read = time.perf_counter() - start
out = path + ".ezdxf.dxf"
start = time.perf_counter()
doc.saveas(out)
write = time.perf_counter() - start
os.remove(out)
print(f"ezdxf read  {read * 1000:.0f} ms for {len(doc.modelspace())} entities")
print(f"ezdxf write {write * 1000:.0f} ms")
