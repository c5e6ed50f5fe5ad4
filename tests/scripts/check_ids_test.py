#!/usr/bin/env python3
"""The id check reports second definitions and lets single ones, aliases and scoped names be."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-ids.py")

STRINGS = "18007\tTangent to a line can not be defined\n20032\t \n33156\tOutput to a machine\n"


def run_check(files):
    """Runs the check over a tree of the given files; returns (status, report)."""
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "resources"))
        with open(os.path.join(root, "resources", "strings.txt"), "w", encoding="utf-8") as f:
            f.write(STRINGS)
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(textwrap.dedent(text))
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckIdsTest(unittest.TestCase):
    def test_reports(self):
        cases = [
            ("one name in two headers",
             {"a/one.h": "enum AStringId : unsigned { IDS_TANGENT_TO_LINE = 18007, };\n",
              "b/two.h": "enum BStringId : unsigned { IDS_TANGENT_TO_LINE = 18007, };\n"},
             "IDS_TANGENT_TO_LINE is defined 2 times"),
            ("one string under two names",
             {"a/one.h": "enum AStringId : unsigned { IDS_TANGENT_TO_LINE = 18007, };\n",
              "b/two.h": "enum BMessage : int { kMsgTangentToLine = 18007, };\n"},
             "string id 18007"),
            ("one string under two names, one in a source file",
             {"a/one.h": "inline constexpr unsigned IDS_EMPTY_PROMPT = 20032;\n",
              "b/two.cpp": "namespace {\nconstexpr int kStrBlank = 20032;\n}\n"},
             "string id 20032"),
            ("one command under two names, one by its enum's name",
             {"a/one.h": "enum : unsigned { ID_FILE_CNC_OUTPUT = 33156, };\n",
              "b/two.h": "enum ViewCommandId : int { kOutputToMachine = 33156, };\n"},
             "command id 33156"),
            ("one command under two names, one counted on from the name before it",
             {"a/one.h": "enum : unsigned { ID_FILE_CNC_OUTPUT = 33156, };\n",
              "b/two.h": "enum ViewCommandId : int { kCmdZoomOut = 33155, kCmdToMachine, };\n"},
             "command id 33156"),
            ("a quoted text that is not the number's string",
             {"a/one.h": 'enum AStringId : unsigned {\n    IDS_TANGENT = 18007,   // "Normal to a point"\n};\n'},
             "quotes \"Normal to a point\""),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                status, report = run_check(files)
                self.assertEqual(status, 1, report)
                self.assertIn(expected, report)

    def test_accepts(self):
        cases = [
            ("a second name by reference",
             {"a/one.h": "enum AStringId : unsigned { IDS_TANGENT_TO_LINE = 18007, };\n",
              "b/two.h": '#include "a/one.h"\nenum BStringId : unsigned { IDS_B = IDS_TANGENT_TO_LINE, };\n'}),
            ("one name in two classes",
             {"a/one.h": "class A { enum { IDD_SETUP = 100 }; };\nclass B { enum { IDD_SETUP = 101 }; };\n"}),
            ("a number with no string under two string names",
             {"a/one.h": "enum AStringId : unsigned { IDS_NONE = 0, };\n",
              "b/two.h": "enum BStringId : unsigned { IDS_NOTHING = 0, };\n"}),
            ("a function's own constant",
             {"a/one.h": "inline constexpr unsigned IDS_EMPTY_PROMPT = 20032;\n",
              "b/two.cpp": "int f()\n{\n    constexpr int kStrBlank = 20032;\n    return kStrBlank;\n}\n"}),
            ("a quoted text shortened with dots",
             {"a/one.h": 'enum AStringId : unsigned {\n    IDS_TANGENT = 18007,   // "Tangent ... defined"\n};\n'}),
        ]
        for name, files in cases:
            with self.subTest(name):
                status, report = run_check(files)
                self.assertEqual(status, 0, report)
                self.assertEqual(report, "")


if __name__ == "__main__":
    unittest.main()
