// The DXF writer: header, tables, and every shape as lines, arcs, circles, point lists and points.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <memory>
#include <vector>

#include "formats/dxf/kvdxf.h"
#include "platform/base/codepage.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcconst.h"
#include "shapes/arcs/circle.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {
constexpr const char* kEol = "\r\n";
// WriteGroup tests this size only after adding a group, so the buffer passes it by up to one group
// before it goes out.
constexpr std::size_t kFlushSize = 60000;
// Applied to x and y separately, not to the distance between the two points.
constexpr double kClosedTolerance = 1e-6;
// Below this size the general form turns to an exponent (0.00005 becomes 5e-05), so FormatReal
// asks for the fixed form there.
constexpr double kTinyReal = 0.0001;
// Lengths are written a thousand times finer than the curve tightness of the export: far below
// what the flattened curves hold, and a fraction of the digits of a double.
constexpr double kLengthStepsPerTightness = 1000.0;
// With lengths kept under kLargestFixedLength this gives at most some 27 characters, sign and
// point included, well within the 64 of FormatLength's buffer.
constexpr int kMostLengthDecimals = 12;
// Past this size a fixed form has more digits than the shortest one.
constexpr double kLargestFixedLength = 1e12;
// The 128 bit lets the line pattern run on through the vertices instead of starting afresh at
// each; kPolylineClosedFlag adds bit 1, which joins the last vertex to the first.
constexpr int kPolylineOpen = 128;
constexpr int kPolylineClosedFlag = 129;
constexpr double kImportedPatternTotal = 1.28;
// Every layer is written white on black (colour number 7), whatever its own colour.
constexpr int kLayerColourNumber = 7;

// One pattern of the LTYPE table. A positive element is a dash, a negative one a gap and zero a
// dot; total is the sum of their sizes without sign, as 0.25 and -0.125 give 0.375 for HIDDEN.
struct LineTypeRow {
    const char* name;
    const char* description;
    double total;
    std::vector<double> elements;
};

// The place of a row is its meaning: line type id n takes row n - 1, so id 1 is CONTINUOUS and id
// 13 is DIVIDE. A row put in or moved changes the pattern of the ids after it. The names must also
// agree with what LineTypeName gives for the same id, since entities refer to their line type by
// that name.
const std::vector<LineTypeRow>& LineTypeRows()
{
    static const std::vector<LineTypeRow> rows = {
        {"CONTINUOUS", "Solid line", 0.0, {}},
        {"DOT", "............................................", 0.25, {0.0, -0.25}},
        {"HIDDEN", "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ ", 0.375, {0.25, -0.125}},
        {"KVLONGDASH", "__ __ __ __ __ __ __ __ __ __ __ __ __ __ _ ", 1.28, {1.0, -0.28}},
        {"KVDASHDOT", "______ . ______ . ______ . ______ . ______ .", 1.28, {1.0, -0.14, 0.0, -0.14}},
        {"KVCENTER", "______ _ ______ _ ______ _ ______ _ ______ _", 2.0, {1.5, -0.18, 0.14, -0.18}},
        {"KVPHANTOM", "_____ _ _ _____ _ _ _____ _ _ _____ _ _ ____", 2.5, {1.63, -0.19, 0.15, -0.19, 0.15, -0.19}},
        {"DASHED", "__ __ __ __ __ __ __ __ __ __ __ __ __ __ __", 0.75, {0.5, -0.25}},
        {"CENTER", "____ _ ____ _ ____ _ ____ _ ____ _ ____ _ __", 2.0, {1.25, -0.25, 0.25, -0.25}},
        {"PHANTOM", "_____ _ _ _____ _ _ _____ _ _ _____ _ _ ____", 2.5, {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
        {"DASHDOT", "__ . __ . __ . __ . __ . __ . __ . __ . __ .", 1.0, {0.5, -0.25, 0.0, -0.25}},
        {"BORDER", "__ __ . __ __ . __ __ . __ __ . __ __ . __ _", 1.75, {0.5, -0.25, 0.5, -0.25, 0.0, -0.25}},
        {"DIVIDE", "__ . . __ . . __ . . __ . . __ . . __ . . __", 1.25, {0.5, -0.25, 0.0, -0.25, 0.0, -0.25}},
    };
    return rows;
}

// Used directly for values that are not coordinates or radii, such as angles, bulges and pen
// widths, and by FormatLength when a fixed number of decimals does not suit.
std::string FormatReal(double v)
{
    char buffer[128];
    // The fewest digits that read back as the same value: digits past a double's precision
    // say nothing, and a file of many points would be several times its size with them. Small
    // values go without an exponent, which some readers do not take there.
    const bool tiny = v != 0.0 && std::fabs(v) < kTinyReal;
    auto [end, ec] = tiny ? std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed)
                          : std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general);
    // A tiny value whose fixed form is longer than the buffer ends here: 1e-200 would need about
    // 200 characters and is written as 0.
    if (ec != std::errc())
        return "0";
    std::string s(buffer, end);
    if (!tiny) {
        // "%g" drops trailing zeros of the fraction and the point itself.
        const auto e = s.find('e');
        std::string mantissa = s.substr(0, e), exponent = e == std::string::npos ? "" : s.substr(e);
        // Zeros are cut only behind a point; without this test 100 would shrink to 1.
        if (mantissa.find('.') != std::string::npos) {
            while (!mantissa.empty() && mantissa.back() == '0')
                mantissa.pop_back();
            if (!mantissa.empty() && mantissa.back() == '.')
                mantissa.pop_back();
        }
        if (!exponent.empty()) {
            // Two exponent digits at least, with a sign, as printf writes them.
            const char sign = exponent.size() > 1 && exponent[1] == '-' ? '-' : '+';
            std::string digits = exponent.substr(exponent[1] == '-' || exponent[1] == '+' ? 2 : 1);
            if (digits.size() < 2)
                digits = "0" + digits;
            exponent = std::string("e") + sign + digits;
        }
        s = mantissa + exponent;
    }
    return s;
}

// A length to a number of decimals, without the zeros that end its fraction.
std::string FormatLength(double v, int decimals)
{
    // A negative count of decimals means that no tightness was set for the export, and the value
    // then keeps its shortest exact form. Very large and non-finite values take the same way out.
    if (decimals < 0 || !std::isfinite(v) || std::fabs(v) >= kLargestFixedLength)
        return FormatReal(v);
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return FormatReal(v);
    std::string s(buffer, end);
    // With 0 decimals there is no point in the text, and the zeros of 100 belong to the number.
    // With 4 decimals 12.5 is first 12.5000 and then 12.5 again.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    // A small negative length can round to nothing: -0.00001 at 4 decimals is -0.0000, is cut to
    // -0 and leaves as 0.
    return s == "-0" ? std::string("0") : s;
}
}  // namespace

// Goes through the UTF-8 text one character at a time: ASCII stays as it is, what code page 1252
// holds becomes its single byte, and the rest is written as a \U+ escape with the hexadecimal code
// point.
std::string CKVDXF::EncodeText(const CString& text)
{
    const std::string& utf8 = text.str();
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The high bits of the lead byte tell the length: 110 starts two bytes, 1110 three and
        // 11110 four. A byte that can start nothing is taken alone, so the loop moves on whatever
        // the input.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the text is taken byte by byte, so that the loop below
        // does not read past it.
        if (i + n > utf8.size())
            n = 1;
        const std::string one = utf8.substr(i, n);
        i += n;
        if (n == 1) {
            out += c < 0x80 ? one : Utf8ToCp1252(one);
            continue;
        }
        const std::string back = Utf8ToCp1252(one);
        // A real question mark is ASCII and was dealt with above, so this answer for a longer
        // sequence can only mean that the code page lacks the character.
        if (back != "?") {
            out += back;
            continue;
        }
        // The lead byte gives its low bits and each following byte six more. For the bytes CE A9,
        // 0x0E moved up six places and joined with 0x29 is 0x3A9, written as \U+03A9.
        unsigned cp = n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(one[k]) & 0x3F);
        char hex[16];
        std::snprintf(hex, sizeof hex, cp > 0xFFFF ? "\\U+%X" : "\\U+%04X", cp);
        out += hex;
    }
    return out;
}

// Hands the collected text to WriteRaw and empties the buffer. WriteGroup calls it as the buffer
// fills, and FinishExport once more for the remainder.
void CKVDXF::Flush()
{
    if (m_out.empty())
        return;
    WriteRaw(m_out.data(), static_cast<UINT>(m_out.size()));
    m_out.clear();
}

// Every item of the file is such a pair of lines, the group code and then its value. The number
// overloads below turn their value into text and end here, so this is the one place where the
// buffer grows.
void CKVDXF::WriteGroup(int code, const std::string& text)
{
    m_out += std::to_string(code);
    m_out += kEol;
    m_out += text;
    m_out += kEol;
    if (m_out.size() > kFlushSize)
        Flush();
}

void CKVDXF::WriteGroup(int code, double value) { WriteGroup(code, FormatReal(value)); }
void CKVDXF::WriteGroup(int code, int value) { WriteGroup(code, std::to_string(value)); }

// For coordinates and radii, which are rounded to m_lengthDecimals. ExportDrawing sets that count
// before it writes its first length.
void CKVDXF::WriteLength(int code, double value) { WriteGroup(code, FormatLength(value, m_lengthDecimals)); }

// Groups 10 and 20 are an entity's first point; callers with a second point write groups 11 and 21
// themselves.
void CKVDXF::WritePoint(double x, double y)
{
    WriteLength(10, x);
    WriteLength(20, y);
}

// Exact arcs are asked for in the same mode, zero, in which OutputArc writes ARC entities. The two
// tests have to stay in step.
void CKVDXF::PrepareContext(CDrawParams* ctx, double scale, int flag)
{
    CKVFileType::PrepareContext(ctx, scale, flag);
    if (ctx)
        ctx->m_exactArcs = m_arcMode == 0 ? 1 : 0;
}

// Needs m_pExportDrawing, which ExportDrawing checks before the call. Ids with a row in
// LineTypeRows are written from it; higher ones are imported types, written from their own
// lengths.
void CKVDXF::WriteLineTypeTable()
{
    CLineTypeList& list = m_pExportDrawing->m_lineTypes;
    WriteGroup(0, std::string("TABLE"));
    WriteGroup(2, std::string("LTYPE"));
    // This group is the most entries a reader has to expect, so the whole list may be counted
    // although null entries and id 0 are passed over below.
    WriteGroup(70, static_cast<int>(list.GetCount()));
    const auto& rows = LineTypeRows();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* type = static_cast<CLineType*>(list.GetNextObject(pos));
        if (!type || type->m_id == 0)
            continue;
        WriteGroup(0, std::string("LTYPE"));
        if (type->m_id >= 1 && type->m_id <= static_cast<int>(rows.size())) {
            const LineTypeRow& row = rows[static_cast<std::size_t>(type->m_id - 1)];
            WriteGroup(2, std::string(row.name));
            WriteGroup(70, 0);
            WriteGroup(3, std::string(row.description));
            WriteGroup(72, 65);
            WriteGroup(73, static_cast<int>(row.elements.size()));
            WriteGroup(40, row.total);
            for (double e : row.elements)
                WriteGroup(49, e);
            continue;
        }
        CString name;
        LineTypeName(type->m_id, name);
        WriteGroup(2, name.str());
        WriteGroup(70, 0);
        WriteGroup(3, "Imported line type" + std::to_string(type->m_id));
        WriteGroup(72, 65);
        // Keeps at least one element and holds the index of the loop below within the largest
        // element count.
        const int count = std::clamp(type->m_count, 1, kLineTypeMaxElements);
        WriteGroup(73, count);
        WriteGroup(40, kImportedPatternTotal);
        for (int i = 0; i < count; ++i) {
            // Dashes and gaps alternate, and m_firstIsGap says which comes first. When it is set,
            // elements 0, 2, 4 are gaps; otherwise 1, 3, 5 are.
            const bool gap = (i % 2 == 0) == (type->m_firstIsGap != 0);
            // The lengths are kept in hundredths: 25 is written as 0.25 for a dash and as -0.25
            // for a gap.
            const double v = type->m_lengths[i] / 100.0;
            WriteGroup(49, gap ? -v : v);
        }
    }
    WriteGroup(0, std::string("ENDTAB"));
}

// Starts the file: resets the state of the last export, writes the header and the tables, and
// opens the ENTITIES section without closing it. The Output methods then add their entities to
// that section, and FinishExport must end it.
int CKVDXF::ExportDrawing(CDrawParams*)
{
    m_out.clear();
    m_entitiesWritten = 0;
    m_lengthDecimals = -1;
    // Picks the decimals whose step is no coarser than a thousandth of the tightness. For 0.01 the
    // step is 0.00001, so 5 decimals; 0.02 gives 4.7, rounded up to 5. The 1e-9 keeps rounding
    // noise in the logarithm from turning an exact 5 into 6.
    if (m_useTightness && m_tightness > 0.0 && std::isfinite(m_tightness))
        m_lengthDecimals = std::clamp(
            static_cast<int>(std::ceil(-std::log10(m_tightness / kLengthStepsPerTightness) - 1e-9)), 0, kMostLengthDecimals);
    CDrawing* d = m_pExportDrawing;
    CDRect extent = d ? d->m_extent : CDRect();
    CDRect limits = extent;
    // The limits take in the page as well as the drawing; a page without size leaves them equal to
    // the extent.
    if (m_head.page.Width() != 0.0 || m_head.page.Height() != 0.0)
        limits.UnionWith(m_head.page);
    auto var = [&](const char* name) { WriteGroup(9, std::string(name)); };
    WriteGroup(0, std::string("SECTION"));
    WriteGroup(2, std::string("HEADER"));
    var("$ANGDIR");
    WriteGroup(70, 0);
    var("$CHAMFERA");
    WriteGroup(40, m_head.chamferA);
    var("$CHAMFERB");
    WriteGroup(40, m_head.chamferB);
    var("$CLAYER");
    const CString* current = d ? d->GetCurrentLayerName() : nullptr;
    std::string layerName = current ? EncodeText(*current) : std::string("0");
    // Spaces become underscores here, in the layer table and in WriteEntityAttributes alike. All
    // three must change a name in the same way, or entities would refer to a layer the table does
    // not list.
    std::replace(layerName.begin(), layerName.end(), ' ', '_');
    WriteGroup(8, layerName.empty() ? std::string("0") : layerName);
    var("$EXTMAX");
    WritePoint(extent.right, extent.top);
    var("$EXTMIN");
    WritePoint(extent.left, extent.bottom);
    // Every length is written in millimetres as the drawing keeps them: the unit says so, so
    // that a reader need not guess inches.
    var("$INSUNITS");
    WriteGroup(70, kUnitsMillimetres);
    var("$LIMMAX");
    WritePoint(limits.right, limits.top);
    var("$LIMMIN");
    WritePoint(limits.left, limits.bottom);
    var("$LTSCALE");
    // Multiplies the patterns of the line type table: a dash of 0.25 there is drawn 2.5 long.
    WriteGroup(40, 10.0);
    var("$PLINEGEN");
    WriteGroup(70, 1);
    var("$TEXTSIZE");
    WriteGroup(40, m_head.textHeight);
    var("$GRIDUNIT");
    WritePoint(m_head.grid.x, m_head.grid.y);
    var("$SNAPUNIT");
    WritePoint(m_head.step.x, m_head.step.y);
    WriteGroup(0, std::string("ENDSEC"));
    WriteGroup(0, std::string("SECTION"));
    WriteGroup(2, std::string("TABLES"));
    WriteGroup(0, std::string("TABLE"));
    WriteGroup(2, std::string("STYLE"));
    WriteGroup(70, 1);
    WriteGroup(0, std::string("STYLE"));
    WriteGroup(2, std::string("STANDARD"));
    WriteGroup(70, 0);
    WriteGroup(40, 0.0);
    WriteGroup(41, 1.0);
    WriteGroup(50, 0.0);
    WriteGroup(71, 0);
    WriteGroup(42, 0.2);
    WriteGroup(3, std::string("txt"));
    WriteGroup(4, std::string());
    WriteGroup(0, std::string("ENDTAB"));
    // Without a drawing the line type table is left out and the layer table stays empty, but the
    // sections are still opened and closed in order.
    if (d)
        WriteLineTypeTable();
    WriteGroup(0, std::string("TABLE"));
    WriteGroup(2, std::string("LAYER"));
    WriteGroup(70, d ? static_cast<int>(d->m_layers.GetCount()) : 0);
    if (d) {
        for (POSITION pos = d->m_layers.GetHeadPosition(); pos;) {
            const CLayer* layer = d->m_layers.GetNextLayer(pos);
            if (!layer)
                continue;
            std::string name = EncodeText(layer->m_name);
            std::replace(name.begin(), name.end(), ' ', '_');
            WriteGroup(0, std::string("LAYER"));
            WriteGroup(2, name);
            // A layer that cannot be edited is locked; hidden as well, it is frozen, which
            // keeps it from being drawn and picked alike.
            int flags = 0;
            // A hidden layer that can still be edited gets no flag at all; only the negative
            // colour below hides it.
            if (!layer->m_editable)
                flags = layer->m_visible ? kLayerLocked : kLayerFrozen;
            WriteGroup(70, flags);
            // A negative colour number is the format's mark of a layer switched off: a layer
            // hidden here (the tool paths on the make layers) stays hidden where the file goes.
            WriteGroup(62, layer->m_visible ? kLayerColourNumber : -kLayerColourNumber);
            WriteGroup(6, std::string("CONTINUOUS"));
        }
    }
    WriteGroup(0, std::string("ENDTAB"));
    WriteGroup(0, std::string("ENDSEC"));
    WriteGroup(0, std::string("SECTION"));
    WriteGroup(2, std::string("ENTITIES"));
    return 1;
}

// Writes the layer, line type and colour groups, so it is called straight after the group that
// names the entity and before its geometry. Each call counts one entity, vertices and the sides of
// an arc included: a narrow pie adds three, its ARC and two LINEs.
void CKVDXF::WriteEntityAttributes(const CShape* shape)
{
    ++m_entitiesWritten;
    const CString* name = m_pExportDrawing ? m_pExportDrawing->m_layers.GetLayerName(shape->GetLayer()) : nullptr;
    std::string layer = name ? EncodeText(*name) : std::string();
    std::replace(layer.begin(), layer.end(), ' ', '_');
    WriteGroup(8, layer.empty() ? std::string("0") : layer);
    const CShapePen& pen = shape->GetPen();
    COLORREF colour = pen.m_colour;
    // A shape without an outline still needs a line type and a colour in the file, so it gets a
    // solid line in the colour the header settings keep for this case.
    if (pen.IsNone()) {
        WriteGroup(6, std::string("CONTINUOUS"));
        colour = m_head.noPenColour;
    } else {
        CString type;
        LineTypeName(pen.m_style, type);
        WriteGroup(6, type.str());
    }
    WriteGroup(62, IndexFromColour(colour));
}

// Decides whether lines, circles and arcs go out as a POLYLINE, which can carry a width, or as
// their own plain entity. A width that is not a number fails the comparison with zero, and an
// infinite one is ruled out separately.
bool CKVDXF::IsWide(const CShape* shape)
{
    const CShapePen& pen = shape->GetPen();
    return !pen.IsNone() && pen.m_width > 0.0 && std::isfinite(pen.m_width);
}

// Only opens the polyline. Group 66 promises that vertices follow, so the caller has to write them
// and end with SEQEND. The point at the origin is the format's dummy for the polyline itself, and
// the equal start and end widths keep the line even.
void CKVDXF::WritePolylineHead(const CShape* shape, bool closed)
{
    WriteGroup(0, std::string("POLYLINE"));
    WriteEntityAttributes(shape);
    WriteGroup(66, 1);
    WritePoint(0.0, 0.0);
    WriteGroup(70, closed ? kPolylineClosedFlag : kPolylineOpen);
    WriteGroup(40, shape->GetPen().m_width);
    WriteGroup(41, shape->GetPen().m_width);
}

void CKVDXF::WriteWidePolyline(const CShape* shape, const std::vector<WideVertex>& vertices, bool closed)
{
    // A pen's width is the polyline's own (groups 40 and 41), exact; a line weight (group 370)
    // is a later version's, and a thickness (group 39) stands out of the plane, which readers in
    // three dimensions take for walls.
    WritePolylineHead(shape, closed);
    for (const WideVertex& v : vertices) {
        WriteGroup(0, std::string("VERTEX"));
        WriteEntityAttributes(shape);
        WritePoint(v.point.x, v.point.y);
        // A bulge belongs to the segment from its vertex to the next, and a vertex without one
        // starts a straight segment.
        if (v.bulge != 0.0)
            WriteGroup(42, v.bulge);
    }
    WriteGroup(0, std::string("SEQEND"));
}

int CKVDXF::OutputLine(CLine* line, CDrawParams*)
{
    CDPoint a, b;
    line->GetStartPoint(&a);
    line->GetEndPoint(&b);
    if (IsWide(line)) {
        WriteWidePolyline(line, {{a, 0.0}, {b, 0.0}}, false);
        return 1;
    }
    WriteGroup(0, std::string("LINE"));
    WriteEntityAttributes(line);
    WritePoint(a.x, a.y);
    WriteLength(11, b.x);
    WriteLength(21, b.y);
    return 1;
}

int CKVDXF::OutputCircle(CCircle* circle, CDrawParams*)
{
    // A wide circle is two half turns between its rightmost and leftmost points: centre (10, 5)
    // and radius 3 give the vertices (13, 5) and (7, 5). The closed flag supplies the way back.
    if (IsWide(circle)) {
        const CDPoint c = circle->Centre();
        const double r = circle->Radius();
        WriteWidePolyline(circle, {{CDPoint(c.x + r, c.y), kHalfTurnBulge}, {CDPoint(c.x - r, c.y), kHalfTurnBulge}},
                          true);
        return 1;
    }
    WriteGroup(0, std::string("CIRCLE"));
    WriteEntityAttributes(circle);
    WritePoint(circle->Centre().x, circle->Centre().y);
    WriteLength(40, circle->Radius());
    return 1;
}

// Returns 0 without writing anything when arcs are not wanted as such or no reversed copy can be
// had. Layer and pen are read from the arc itself, geometry from a, which may be the copy.
int CKVDXF::OutputArc(CArc* arc, CDrawParams*)
{
    if (m_arcMode != 0)
        return 0;
    std::unique_ptr<CShape> reversed;
    const CArc* a = arc;
    // An ARC entity runs anticlockwise from its start angle to its end angle. An arc of the other
    // direction is therefore turned round in a copy, which leaves the drawing's own shape
    // untouched.
    if (arc->Direction() != 0) {
        reversed.reset(arc->CreateCopy(FALSE));
        if (!reversed)
            return 0;
        reversed->ReverseDirection(1);
        reversed->Recalc();
        a = dynamic_cast<const CArc*>(reversed.get());
        if (!a)
            return 0;
    }
    // The angles of the arc's own end points: exact for the geometry that is drawn.
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    const CDPoint& c = a->Centre();
    double start = std::atan2(a->Start().y - c.y, a->Start().x - c.x) * kDegrees;
    double end = std::atan2(a->End().y - c.y, a->End().x - c.x) * kDegrees;
    // The arctangent gives -180 to 180 degrees, so the lower half is moved up: -90 becomes 270.
    if (start < 0.0)
        start += 360.0;
    if (end < 0.0)
        end += 360.0;
    // A tiny negative angle plus 360 can round to 360 itself, which is the same as 0.
    if (end >= 360.0)
        end -= 360.0;
    // A chord or pie is closed by its straight sides: from the arc's end (to the centre) back
    // to its start.
    const int kind = arc->Kind();
    if (IsWide(arc)) {
        // The bulge is the tangent of a quarter of the anticlockwise sweep.
        double sweep = end - start;
        // The arc passes the zero direction when its end angle is the smaller: from 270 to 90
        // gives -180, thus a sweep of 180 and a bulge of tan 45 degrees, which is 1.
        if (sweep <= 0.0)
            sweep += 360.0;
        // The end point has no bulge, as what follows it is straight. For a chord the closed flag
        // draws that side; for a pie the centre comes in between and the flag draws the last side
        // from there to the start.
        std::vector<WideVertex> vertices = {{a->Start(), std::tan(sweep / kDegrees / 4.0)}, {a->End(), 0.0}};
        if (kind == kArcPie)
            vertices.push_back({c, 0.0});
        WriteWidePolyline(arc, vertices, kind != kArcOpen);
        return 1;
    }
    WriteGroup(0, std::string("ARC"));
    WriteEntityAttributes(arc);
    WritePoint(a->Centre().x, a->Centre().y);
    WriteLength(40, a->Radius());
    WriteGroup(50, start);
    WriteGroup(51, end);
    // A narrow ARC cannot be closed, so its sides become LINE entities of their own, with the
    // arc's layer and pen.
    auto side = [&](const CDPoint& from, const CDPoint& to) {
        WriteGroup(0, std::string("LINE"));
        WriteEntityAttributes(arc);
        WritePoint(from.x, from.y);
        WriteLength(11, to.x);
        WriteLength(21, to.y);
    };
    if (kind == kArcChord) {
        side(a->End(), a->Start());
    } else if (kind == kArcPie) {
        side(a->End(), c);
        side(c, a->Start());
    }
    return 1;
}

int CKVDXF::OutputPoint(CSinglePoint* point, CDrawParams*)
{
    WriteGroup(0, std::string("POINT"));
    WriteEntityAttributes(point);
    CDPoint p;
    point->GetEndPoint(&p);
    WritePoint(p.x, p.y);
    return 1;
}

// Writes any outline as point lists, one POLYLINE for each. StepAlongOutline runs twice, first
// only to count and then to fill arrays of that size; the file takes the world points, not the
// integer ones.
int CKVDXF::OutputPolyline(CShape* shape, CDrawParams* ctx)
{
    CDPoint work1, work2;
    int pointCount = 0, polyCount = 0;
    std::vector<int> countOnly(2, 0);
    shape->StepAlongOutline(TRUE, &work1, &work2, nullptr, &pointCount, countOnly.data(), &polyCount, ctx, TRUE,
                            nullptr);
    // An outline without points is no failure: nothing is written and the export goes on.
    if (pointCount <= 0)
        return 1;
    std::vector<POINT> points(static_cast<std::size_t>(pointCount) + 1);
    std::vector<int> counts(static_cast<std::size_t>(std::max(polyCount, pointCount)) + 1, 0);
    std::vector<CDPoint> world(static_cast<std::size_t>(pointCount) + 1);
    const int expected = pointCount;
    pointCount = polyCount = 0;
    shape->StepAlongOutline(TRUE, &work1, &work2, points.data(), &pointCount, counts.data(), &polyCount, ctx, FALSE,
                            world.data());
    // More points than were counted would not fit the arrays' size, so such a result is not used.
    if (pointCount <= 0 || pointCount > expected)
        return 1;
    // When no separate lists are reported, all the points form a single one.
    if (polyCount <= 0) {
        polyCount = 1;
        counts[0] = pointCount;
    }
    int at = 0;
    for (int list = 0; list < polyCount && at < pointCount; ++list) {
        // Limits a list to the points that are left. With counts of 4 and 3 the lists take the
        // points 0 to 3 and 4 to 6.
        const int n = std::min(counts[static_cast<std::size_t>(list)], pointCount - at);
        if (n <= 0)
            continue;
        const CDPoint& first = world[static_cast<std::size_t>(at)];
        const CDPoint& last = world[static_cast<std::size_t>(at + n - 1)];
        // The end point that repeats the start is still written as a vertex; the flag only marks
        // the outline as closed.
        const bool closed = std::fabs(first.x - last.x) <= kClosedTolerance && std::fabs(first.y - last.y) <= kClosedTolerance;
        // A point list keeps its width as the polyline's own (groups 40 and 41), exact.
        WritePolylineHead(shape, closed);
        for (int i = 0; i < n; ++i) {
            WriteGroup(0, std::string("VERTEX"));
            WriteEntityAttributes(shape);
            WritePoint(world[static_cast<std::size_t>(at + i)].x, world[static_cast<std::size_t>(at + i)].y);
        }
        WriteGroup(0, std::string("SEQEND"));
        at += n;
    }
    return 1;
}

// Closes the section that ExportDrawing left open and marks the end of the file. The flush must
// come last, since whatever is still in the buffer reaches the file only through it.
int CKVDXF::FinishExport(CDrawParams*)
{
    WriteGroup(0, std::string("ENDSEC"));
    WriteGroup(0, std::string("EOF"));
    Flush();
    return 1;
}

// Fills are not written, so a shape that has a fill but no outline would lose its colour. It gets
// a default pen in the fill colour instead, which has to be read before the brush is cleared.
int CKVDXF::AdjustPenAndBrush(const CDRect&, CDrawParams*, CShapePen& pen, CShapeBrush& brush)
{
    if (pen.IsNone() && !brush.IsEmpty()) {
        pen.SetDefault();
        pen.m_colour = brush.GetFillColour();
    }
    brush.SetNone();
    return 1;
}

int CKVDXF::AdjustBrush(CShapeBrush& brush)
{
    brush.SetNone();
    return 1;
}
