#!/usr/bin/env python3
"""The check of functions only the tests call: what counts as a caller, and what the list must say."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-test-only.py")

SHAPE_H = """\
class CShape {
public:
    virtual ~CShape();
    void Draw(int mode);
    CShape* MakeCopy() const;
    static BOOL IsFlat(const CShape& s);
};
"""
SHAPE_CPP = """\
void CShape::Draw(int mode)
{
}

CShape* CShape::MakeCopy() const
{
    return nullptr;
}

BOOL
CShape::IsFlat(const CShape& s)
{
    return TRUE;
}
"""


def run_check(files, listed=None):
    """Runs the check over a tree of the given files; returns (status, report)."""
    with tempfile.TemporaryDirectory() as root:
        files = dict(files)
        if listed is not None:
            files["scripts/test-only-names.txt"] = listed
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(textwrap.dedent(text))
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckTestOnlyTest(unittest.TestCase):
    def test_callers(self):
        base = {"shapes/shape.h": SHAPE_H, "shapes/shape.cpp": SHAPE_CPP}
        cases = [
            ("every kind of caller counts",
             {"view/view.cpp": "void CView::Paint(CShape& s)\n{\n    s.Draw(0);\n"
                               "    if (CShape::IsFlat(s))\n        delete s.MakeCopy();\n}\n",
              "view/view.h": "class CView { void Paint(CShape& s); };\n",
              "app/main.cpp": "int main() { CView v; auto f = &CView::Paint; return 0; }\n"},
             None, 0, []),
            ("a call only in the tests, or only in a comment or a message, is no caller",
             {"view/view.cpp": "void CView::Paint(CShape& s)\n{\n    // s.MakeCopy();\n"
                               "    s.Draw(0);\n    Log(\"IsFlat(s)\");\n}\n",
              "view/view.h": "class CView { void Paint(CShape& s); };\n",
              "app/main.cpp": "int main() { auto f = &CView::Paint; return 0; }\n",
              "tests/shape_test.cpp": "TEST(Shape, Copy) { CShape s; s.MakeCopy(); }\n"},
             None, 1, ["CShape::MakeCopy: only the tests call it", "CShape::IsFlat: nothing calls it"]),
            ("a listed name needs a reason, and stays listed only while nothing calls it",
             {"view/view.cpp": "void CView::Paint(CShape& s)\n{\n    s.Draw(0);\n}\n",
              "app/main.cpp": "int main() { auto f = &CView::Paint; return 0; }\n"},
             "# kept\nCShape::MakeCopy\nCShape::IsFlat  a query the tests look inside with\n"
             "CShape::Draw  drawn only by tests\nCShape::Gone  removed long ago\n",
             1, ["CShape::MakeCopy has no reason", "CShape::Draw is listed but the program now calls it",
                 "CShape::Gone is listed but no longer defined"]),
            ("a use inside a function of the same name is no use: an override calling its base, "
             "a list handing the call on to its members",
             {"shapes/group.h": "class CGroup : public CShape {\n"
                                "    void Draw(int mode) override { CShape::Draw(mode); }\n};\n",
              "shapes/list.cpp": "void CShapeList::MakeCopy() const\n{\n"
                                 "    for (auto* s : m_items) {\n        s->MakeCopy();\n    }\n}\n\n"
                                 "void CShapeList::Paint()\n{\n    if (CShape::IsFlat(*m_items[0]))\n"
                                 "        m_items[0]->Draw(0);\n}\n",
              "app/main.cpp": "int main() { CShapeList l; l.Paint(); return 0; }\n"},
             None, 1, ["CShape::MakeCopy: nothing calls it", "CShapeList::MakeCopy: nothing calls it"]),
            ("a file's own free function of a member's name is no caller of the member, but what it "
             "calls through an object is",
             {"shapes/chain.cpp": "namespace {\nvoid MakeCopy(Nodes& nodes)\n{\n}\n\n"
                                  "void Draw(CShape& s)\n{\n    s.Draw(0);\n}\n} // namespace\n\n"
                                  "void CChain::Run()\n{\n    MakeCopy(m_nodes);\n    Draw(m_shape);\n"
                                  "    if (CShape::IsFlat(m_shape))\n        return;\n}\n",
              "app/main.cpp": "int main() { CChain c; c.Run(); return 0; }\n"},
             None, 1, ["CShape::MakeCopy: nothing calls it"]),
            ("a listed name with a reason passes",
             {"view/view.cpp": "void CView::Paint(CShape& s)\n{\n    s.Draw(0);\n}\n",
              "app/main.cpp": "int main() { auto f = &CView::Paint; return 0; }\n"},
             "CShape::MakeCopy  a copy the tests compare against\nCShape::IsFlat  a query for the tests\n",
             0, []),
        ]
        for name, files, listed, status_expected, expected in cases:
            with self.subTest(name):
                status, report = run_check({**base, **files}, listed)
                self.assertEqual(status, status_expected, report)
                for text in expected:
                    self.assertIn(text, report)
                if not expected:
                    self.assertEqual(report, "")


if __name__ == "__main__":
    unittest.main()
