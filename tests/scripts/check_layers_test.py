#!/usr/bin/env python3
"""The layering check refuses what breaks the layers and lets the rest through."""
import contextlib
import io
import os
import runpy
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
check_main = runpy.run_path(os.path.join(HERE, "..", "..", "scripts", "check-layers.py"))["main"]


def run_on(files):
    """Runs the check over a tree of the given files; returns its exit code and report."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = check_main(["check-layers.py", root])
        return code, out.getvalue()


class CheckLayers(unittest.TestCase):
    def test_cases(self):
        # (what, files, the offence reported or None when the tree passes)
        cases = [
            ("include of a lower folder",
             {"shapes/core/shape.h": '#include "fills/shapepen.h"\n', "fills/shapepen.h": ""}, None),
            ("include within the folder",
             {"fills/a.cpp": '#include "fills/b.h"\n', "fills/b.h": ""}, None),
            ("system and Qt headers in platform/",
             {"platform/ui/a.cpp": "#include <vector>\n#include <QWidget>\n"}, None),
            ("include of a higher folder",
             {"fills/solid.cpp": '#include "shapes/core/shape.h"\n', "shapes/core/shape.h": ""},
             "fills/solid.cpp:1: fills reaches up to shapes/core"),
            ("shape core reaching the drawing",
             {"shapes/core/kvfiletype.cpp": '#include "shapes/drawing/drawing.h"\n', "shapes/drawing/drawing.h": ""},
             "shapes/core/kvfiletype.cpp:1: shapes/core reaches up to shapes/drawing"),
            ("drawing and kinds building on the shape core",
             {"shapes/drawing/drawing.h": '#include "shapes/core/shapelist.h"\n',
              "shapes/lines/line_edit.cpp": '#include "shapes/drawing/drawing.h"\n',
              "shapes/core/shapelist.h": ""}, None),
            ("include of a sibling on the same row",
             {"dialogs/setup/a.h": '\n#include "dialogs/tools/b.h"\n', "dialogs/tools/b.h": ""},
             "dialogs/setup/a.h:2: dialogs/setup reaches sideways to dialogs/tools"),
            ("shape core reaching a port, the spooler or a file",
             {"shapes/core/a.cpp": '#include "platform/io/rawprinter.h"\n#include "platform/base/cfile.h"\n',
              "platform/io/rawprinter.h": "", "platform/base/cfile.h": ""},
             "shapes/core/a.cpp:2: shapes/core may not reach platform/base/cfile.h"),
            ("shape core linking the port library",
             {"shapes/core/CMakeLists.txt": "ostrela_library(shapes_core SOURCES b.cpp DEPENDS platform_io)\n",
              "platform/io/CMakeLists.txt": "ostrela_library(platform_io SOURCES p.cpp)\n"},
             "shapes_core may not link platform_io"),
            ("Qt header outside platform/ and app/",
             {"view/a.cpp": "#include <QtCore/QString>\n"}, "view/a.cpp:1: Qt header"),
            ("source folder missing from the table",
             {"shapes/polygons/polygon.cpp": ""}, "shapes/polygons/polygon.cpp: its folder has no row"),
            ("library linking a library above it",
             {"fills/CMakeLists.txt": "ostrela_library(fills SOURCES a.cpp DEPENDS foundation\n"
                                      "  $<TARGET_NAME_IF_EXISTS:shapes_core>)\n",
              "shapes/core/CMakeLists.txt": "ostrela_library(shapes_core SOURCES b.cpp DEPENDS fills)\n"},
             "fills links shapes_core: fills reaches up to shapes/core"),
            ("executable linking the libraries below it",
             {"app/CMakeLists.txt": "target_link_libraries(prog PRIVATE view Qt6::Widgets)\n",
              "view/CMakeLists.txt": "# ostrela_library(app)\nostrela_library(view SOURCES v.cpp DEPENDS shell)\n"},
             None),
            ("library including a folder it links no library of",
             {"output/CMakeLists.txt": "ostrela_library(output SOURCES slots.cpp DEPENDS shapes_core)\n",
              "output/slots.cpp": '#include "shapes/lines/line.h"\n',
              "shapes/lines/CMakeLists.txt": "ostrela_library(shapes_lines SOURCES line.cpp)\n",
              "shapes/lines/line.h": "",
              "shapes/core/CMakeLists.txt": "ostrela_library(shapes_core SOURCES shape.cpp)\n"},
             "output includes shapes/lines but links no library of it"),
            ("header named after a source counts for its library",
             {"text/CMakeLists.txt": "ostrela_library(text SOURCES text_draw.cpp DEPENDS foundation)\n",
              "text/text_draw.cpp": '#include "text/text.h"\n',
              "text/text.h": '#include "shapes/core/shape.h"\n',
              "shapes/core/CMakeLists.txt": "ostrela_library(shapes_core SOURCES shape.cpp)\n",
              "shapes/core/shape.h": "",
              "foundation/CMakeLists.txt": "ostrela_library(foundation SOURCES f.cpp)\n"},
             "text includes shapes/core but links no library of it"),
            ("sources and dependencies kept in variables",
             {"view/CMakeLists.txt": "set(view_depends shell)\nlist(APPEND view_depends platform_ui)\n"
                                     "set(view_sources ${CMAKE_CURRENT_SOURCE_DIR}/v.cpp)\n"
                                     "ostrela_library(view SOURCES ${view_sources} DEPENDS ${view_depends})\n",
              "view/v.cpp": '#include "shell/a.h"\n#include "platform/ui/b.h"\n',
              "shell/CMakeLists.txt": "ostrela_library(shell SOURCES a.cpp)\n", "shell/a.h": "",
              "platform/ui/CMakeLists.txt": "ostrela_library(platform_ui SOURCES b.cpp)\n", "platform/ui/b.h": ""},
             None),
        ]
        for what, files, offence in cases:
            with self.subTest(what):
                code, report = run_on(files)
                if offence is None:
                    self.assertEqual((code, report), (0, ""))
                else:
                    self.assertEqual(code, 1, report)
                    self.assertIn(offence, report)


if __name__ == "__main__":
    unittest.main()
