// The program frames of the Denford keyword language and the G-code languages.
#include <algorithm>

#include "output/millersetups.h"
#include "output/odevice.h"
#include "output/plotterlanguage.h"

using namespace writer;

namespace {

// Stands in for a replaced character one for one, so a cleaned name keeps the length of its
// machine text.
constexpr char kSafeChar = '_';

// A name placed inside a program field: a line break would start a machine command of its
// own and the field's closing delimiter would end the field early, so both become harmless.
CString SafeField(const CString& utf8, char delimiter)
{
    const CString text = CPlotterLanguage::MachineText(utf8);
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        // The cast matters where char is signed: a byte above 0x7F would be negative there, pass
        // the test for less than 0x20 and be replaced. With '"' as delimiter, A"B becomes A_B.
        const auto c = static_cast<unsigned char>(text[i]);
        out += (c < 0x20 || c == 0x7F || c == static_cast<unsigned char>(delimiter)) ? kSafeChar : static_cast<char>(c);
    }
    return out;
}

// Comment lines run to the end of the line: only control characters are dangerous there.
constexpr char kNoDelimiter = '\n';

}  // namespace

// Gives the depth as a positive number from final depths that are negative below the surface. A
// missing setup fails the cast too, so it gets kPlotterSetupDepth like a plotter's.
double CPlotterLanguage::ProgramDepth() const
{
    const CODeviceSetup* setup = DrawingSetup();
    const auto* miller = dynamic_cast<const CMillerMultiSetup*>(setup);
    if (!miller)
        return kPlotterSetupDepth;
    if (miller->m_bMultiTool == 1) {
        // Starting from 0 keeps the result from going negative and covers an empty step list.
        // Final depths of -2 and -5 give 5.
        double depth = 0;
        POSITION pos = miller->m_steps.GetHeadPosition();
        while (pos)
            depth = std::max(depth, -miller->m_steps.GetStep(pos)->m_dFinalDepth);
        return depth;
    }
    if (miller->m_bMultiTool == 0)
        return -miller->m_singleStep.m_dFinalDepth;
    return 0;
}

void CPlotterLanguage::WriteDenfordProgramHeader(double sheetWidth, double sheetHeight, const CString& documentName)
{
    const double units = Units();
    // The material is a margin thicker than the deepest cut, but not thicker than the machine's Z
    // travel.
    const double z = std::min(ProgramDepth() + kMaterialMargin, m_pDevice->m_dMaxZTravel);
    const CODeviceSetup* setup = DrawingSetup();
    Line("string machine_type (4)=\"MILL\"");
    Line("repeat");
    Line(units == 1.0 ? "metric=TRUE" : "metric=FALSE");
    Line("real x_datum=0");
    Line("real y_datum=0");
    Line("real z_datum=0");
    // A rotated job swaps the sheet sides: a sheet of 300 by 200 with units of 1 gives x 200 and y
    // 300.
    Line("real x_dimension=" + N(units * (m_bRotate ? sheetHeight : sheetWidth)));
    Line("real y_dimension=" + N(units * (m_bRotate ? sheetWidth : sheetHeight)));
    Line("real z_dimension=" + N(units * z));
    Line(CString("PROJECT=\"") + kProgramTitle + SafeField(documentName, '"') + "\"");
    Line("DATE=\"" + FormatTime(JobTime(), "%d.%m.%Y") + "\"");
    Line("PROGID=99");
    Line("PROLOGUE");
    Line("no_of_tools=" + N(setup ? setup->GetToolCount() : 1));
    auto defineTool = [&](const CMillerTool& tool) {
        Line("tool=" + Nr(tool.GetNumber()));
        Line("tool_diam=" + N(units * tool.m_dDiameter));
        Line("tool_length=0");
        Line("DEFINE_TOOL");
    };
    const auto* miller = dynamic_cast<const CMillerMultiSetup*>(setup);
    // A multi-tool job defines its whole tool list and a single-tool job its one tool. Without a
    // miller setup, tool 1 gets a default diameter in the unit declared above.
    if (miller && miller->m_bMultiTool) {
        POSITION pos = miller->m_tools.GetHeadPosition();
        while (pos)
            defineTool(*miller->m_tools.GetTool(pos));
    } else if (miller) {
        defineTool(miller->m_singleTool);
    } else {
        Line("tool=1");
        Line(CString("tool_diam=") + (units == 1.0 ? kMetricToolDiameter : kInchToolDiameter));
        Line("tool_length=0");
        Line("DEFINE_TOOL");
    }
    Line("tools_defined");
    // No move is written here. The tracked height and position are set to the park values, and
    // WriteMillChange later compares that height with the tool change height.
    m_dZ = m_dZPark;
    m_ptPos = m_ptPark;
    // SetSpindle writes only when the state changes, so a 1 left from before would suppress the
    // first start.
    m_nSpindle = 0;
}

// Writes no line: only the tracked height and position are set, and the spindle state is left
// alone.
void CPlotterLanguage::WriteEmcoHeader()
{
    m_dZ = m_dZPark;
    m_ptPos = m_ptPark;
}

void CPlotterLanguage::WriteRoradeDizHeader(double sheetWidth, double sheetHeight, const CString& documentName,
                                            const CString& fileName)
{
    const double units = Units();
    Line("%");
    Line(units == 1.0 ? "G21" : "G20");
    Line(CString("* ") + kProgramTitle + SafeField(documentName, kNoDelimiter) + " " +
         FormatTime(JobTime(), "%A, %B %d, %Y, %X"));
    // The extent swaps its sides for a rotated job, as the Denford headers do.
    Line("* extent: 0, 0, " + N(units * (m_bRotate ? sheetHeight : sheetWidth)) + ", " +
         N(units * (m_bRotate ? sheetWidth : sheetHeight)));
    Line("* output file: " + SafeField(fileName, kNoDelimiter));
    Line("M11");
    m_dZ = m_dZPark;
    m_ptPos = m_ptPark;
}

void CPlotterLanguage::WriteDenfordFncHeader(double sheetWidth, double sheetHeight, const CString& documentName)
{
    const double units = Units();
    const double z = std::min(ProgramDepth() + kMaterialMargin, m_pDevice->m_dMaxZTravel);
    Line(units == 1.0 ? "G21" : "G20");
    Line("G90");
    Line("(Date: " + FormatTime(JobTime(), "%A, %B, %d, %Y"));
    Line("(Time: " + FormatTime(JobTime(), "%X"));
    Line(CString("(Source File: ") + kProgramTitle + SafeField(documentName, ')'));
    Line("[BILLET X" + N(units * (m_bRotate ? sheetHeight : sheetWidth)) + " Y" +
         N(units * (m_bRotate ? sheetWidth : sheetHeight)) + " Z" + N(units * z));
    Line("[EDGEMOVE X0 Y0");
    // G91 makes the home return relative. The G90 after the tool definitions restores absolute
    // coordinates, without which later positions would be read as increments.
    Line("G91 G28 X0 Y0 M05");
    auto defineTool = [&](const CMillerTool& tool) {
        CString t = Nr(tool.GetNumber());
        // The number is padded to two digits and written twice, so tool 3 becomes T0303 and tool
        // 12 becomes T1212. WriteToolChange builds the same form, and the two must stay alike.
        if (t.GetLength() == 1)
            t = "0" + t;
        Line("[TOOLDEF T" + t + t + " D" + N(units * tool.m_dDiameter));
    };
    if (const auto* miller = MillerSetupOf()) {
        if (miller->m_bMultiTool) {
            POSITION pos = miller->m_tools.GetHeadPosition();
            while (pos)
                defineTool(*miller->m_tools.GetTool(pos));
        } else {
            defineTool(miller->m_singleTool);
        }
    }
    Line("G90");
    Line("G17");
    m_nSpindle = 0;
    m_dZ = m_dZPark;
    m_ptPos = m_ptPark;
}

void CPlotterLanguage::WriteFanucHeader()
{
    // The opening lines come from WriteProgramStart, which WriteToolChange also calls when a walk
    // begins at a tool change.
    WriteProgramStart();
    m_dZ = m_dZPark;
    m_ptPos = m_ptPark;
}

void CPlotterLanguage::WritePlasmaHeader()
{
    Line("%");
    m_dZ = m_dZPark;
    m_ptPos = m_ptPark;
}
