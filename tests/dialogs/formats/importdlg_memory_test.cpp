// The import options dialogs running out of memory while they are built, initialised and
// answered, one allocation after another refused: once, twice in a row (a first piece of the
// dialog's reserve given back was not enough) and ten times in a row. The dialog is taken down
// whole, tells the shortage as std::bad_alloc, gives the frame its tool boxes back, and can be
// run again afterwards. Memory that stays refused whatever the reserve gives back is beyond it:
// the toolkit cannot be unwound from inside a widget's constructor.
#include <QApplication>
#include <QWidget>

#include <functional>
#include <memory>
#include <new>
#include <string>

#include "dialogs/formats/dxfimpdlg.h"
#include "dialogs/formats/hpglimpdlg.h"
#include "dialogs/formats/wmfimpdlg.h"
#include "dialogtestenv.h"
#include "tests/shapes/compound/refusedallocation.h"

namespace {

class ImportDialogMemoryTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SetDecimalChar('.');
    }

    // Each dialog filled in as the document fills it before an import.
    std::unique_ptr<CDialog> Make(const std::string& kind)
    {
        if (kind == "dxf") {
            auto dlg = std::make_unique<CDXFImpDlg>();
            dlg->Units = &units;
            dlg->m_scale = 100.0;
            dlg->m_units = 1;
            dlg->m_positionMode = 0;
            dlg->m_dimensionMode = 1;
            return dlg;
        }
        if (kind == "hpgl") {
            auto dlg = std::make_unique<CHPGLImpDlg>();
            dlg->Units = &units;
            dlg->m_pens.ResetToGeneric();
            return dlg;
        }
        auto dlg = std::make_unique<CWMFImpDlg>();
        dlg->Units = &units;
        return dlg;
    }

    static int TopLevelWidgets() { return static_cast<int>(QApplication::topLevelWidgets().size()); }
};

struct Pattern {
    const char* name;
    std::function<void(long)> arm;
};

}  // namespace

TEST_F(ImportDialogMemoryTest, EveryRefusalWhileTheDialogIsUpTakesItDownWhole)
{
    CModalDialogHook answer([](CDialog&) { return IDOK; });
    const Pattern patterns[] = {
        {"once", [](long n) { refusal::Arm(n); }},
        {"twice", [](long n) { refusal::RefuseRun(n, 2); }},
        {"ten", [](long n) { refusal::RefuseRun(n, 10); }},
    };
    for (const std::string kind : {"dxf", "hpgl", "wmf"}) {
        const int widgets = TopLevelWidgets();
        for (const Pattern& pattern : patterns) {
            int refused = 0;
            for (long n = 0; n < 20000; ++n) {
                std::unique_ptr<CDialog> dlg = Make(kind);
                frame->toolboxChanges = 0;
                int result = 0;
                bool told = false;
                pattern.arm(n);
                try {
                    result = frame->RunModal(*dlg);
                } catch (const std::bad_alloc&) {
                    told = true;
                }
                const bool hit = refusal::Happened();
                refusal::Disarm();
                const std::string where = kind + " " + pattern.name + " at " + std::to_string(n);
                EXPECT_FALSE(dlg->IsWindow()) << where;
                EXPECT_EQ(TopLevelWidgets(), widgets) << where;
                EXPECT_EQ(frame->toolboxChanges, 2) << where;
                EXPECT_TRUE(frame->toolboxesEnabled) << where << ": the tool boxes stay disabled";
                if (!hit) {
                    EXPECT_FALSE(told) << where;
                    EXPECT_EQ(result, IDOK) << where;
                    break;
                }
                // A refusal is told, never taken as the user's answer.
                EXPECT_TRUE(told) << where;
                ++refused;
            }
            EXPECT_GT(refused, 0) << kind << " " << pattern.name;
        }
        std::unique_ptr<CDialog> again = Make(kind);
        EXPECT_EQ(frame->RunModal(*again), IDOK) << kind;
    }
}
