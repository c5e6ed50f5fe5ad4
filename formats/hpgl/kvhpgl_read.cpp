// The HP-GL reader: the command and parameter readers, the mapping of user units to the
// drawing, the polygon buffer and the main loop.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "formats/hpgl/kvhpgl.h"
#include "foundation/intersectparams.h"
#include "foundation/kvobject.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/curves/polycurve.h"
#include "shapes/core/singlepoint.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"

// Reads an HP-GL file byte by byte and turns it into shapes in a drawing. The main loop collects
// one command into a buffer and picks a method by its two letters, which takes its numbers from
// that buffer through a shared read position. The pen's place is held in user units for relative
// moves and in millimetres for shapes. Shapes go to the drawing or, while a polygon is defined,
// into a buffer that is copied to the drawing on request. Running totals of memory, polygon copies
// and hatch work end the import at a limit.
IMPLEMENT_DYNAMIC(CKVHPGL, CKVFileType)

namespace {
// The default plotting area: P1 at the origin, P2 here (plotter units).
constexpr double kDefaultP2X = 16800.0;
constexpr double kDefaultP2Y = 11880.0;
// Millimetres per plotter unit at 100 %.
constexpr double kMmPerUnitPerPercent = 0.00025;

// Lower-case letters do not start a command, so they stay among the parameters of the one being
// read.
bool IsCommandStart(char c) { return (c >= 'A' && c <= 'Z') || c == '!'; }
bool IsEndOfCommand(char c) { return c == ';' || c == '\r' || c == '\n'; }
bool IsSeparator(char c) { return c == ',' || c == ' ' || IsEndOfCommand(c); }
}  // namespace

CKVHPGL::CKVHPGL()
{
    m_pen.SetDefault();
    m_fillPen.SetInvisible();
    m_outlineBrush.SetNone();
    // P2 has to be set before SetDefaults, which copies P1 and P2 into the window.
    m_p2 = CDPoint(kDefaultP2X, kDefaultP2Y);
    m_window2 = m_p2;
    SetDefaults();
}

CKVHPGL::~CKVHPGL() = default;

CPlotterPenListD& CKVHPGL::Pens()
{
    // The pen table is built at its first use, so a file without pen commands does not pay for it.
    if (!m_pensMade) {
        m_pensMade = true;
        m_pens.BuildDefault256();
    }
    return m_pens;
}

// ---- characters and commands -------------------------------------------------------------

int CKVHPGL::ReadChar(char& c)
{
    if (m_bytesRead >= m_fileLength || !m_ar)
        return 0;
    // A failed read also ends the main loop, which runs while m_bytesRead is below m_fileLength.
    if (m_ar->Read(&c, 1) != 1) {
        // The file is shorter than it claimed: it ends here.
        m_fileLength = m_bytesRead;
        return 0;
    }
    ++m_bytesRead;
    return 1;
}

// Collects one command into m_command and returns 1 when the import is to stop. A command may lack
// an end character: in PU10,20PD30,40; the second P ends the first command, which becomes PU10,20;
// while that P waits in m_pending for the next call.
int CKVHPGL::ReadCommand()
{
    m_command.clear();
    m_parse = 0;
    m_cutShort = FALSE;
    char c = 0;
    if (m_pending) {
        c = m_pending;
        m_pending = 0;
    } else {
        // Skips to the next capital or exclamation mark, past line ends and also past the unread
        // rest of a command that was cut short.
        do {
            if (!ReadChar(c)) {
                c = 0;
                break;
            }
        } while (!IsCommandStart(c));
    }
    if (c) {
        m_command += c;
        for (;;) {
            // LB and BL are followed by text that may hold capitals and semicolons, so it is left
            // for ReadLabelText.
            if (m_command == "LB" || m_command == "BL")
                break;
            // Bounds the buffer. Plot fetches the rest through ContinueLongCommand, while for
            // other commands the rest is skipped by the next call.
            if (m_command.size() >= kMaxCommandLength) {
                m_cutShort = TRUE;
                break;
            }
            if (!ReadChar(c))
                break;
            if (m_command.size() >= 2 && IsCommandStart(c)) {
                m_pending = c;
                m_command += ';';
                break;
            }
            m_command += c;
            if (IsEndOfCommand(c))
                break;
        }
    }
    // RecalcPolling may have set m_aborted already, and then there is no need to poll.
    int flag = m_aborted;
    if (!flag && m_abortMode != kAbortNever)
        PollAbort(m_abortMode, &flag);
    m_aborted = flag;
    return flag ? 1 : 0;
}

// Tops up a command that was cut short with as many bytes as the caller has dropped, so the buffer
// fills again without growing and the next point is whole in it. An end character, the next
// command or the end of the file clears m_cutShort.
void CKVHPGL::ContinueLongCommand(std::size_t consumed)
{
    if (!m_cutShort || m_pending)
        return;
    for (std::size_t i = 0; i < consumed; ++i) {
        char c = 0;
        if (!ReadChar(c)) {
            m_cutShort = FALSE;
            return;
        }
        if (IsCommandStart(c)) {
            m_pending = c;
            m_command += ';';
            m_cutShort = FALSE;
            return;
        }
        m_command += c;
        if (IsEndOfCommand(c)) {
            m_cutShort = FALSE;
            return;
        }
    }
}

// The terminator is read and dropped. Without one the text runs to the end of the file.
void CKVHPGL::ReadLabelText(std::string& text)
{
    text.clear();
    char c = 0;
    while (ReadChar(c) && c != m_terminator)
        text += c;
}

// Takes the next number at m_parse and steps over one separator behind it. value is written only
// on success, so callers can put a default in it first. The end of the buffer gives kNoParameter,
// a separator with nothing before it kEmptyParameter.
int CKVHPGL::ReadNumber(double& value)
{
    while (m_parse < m_command.size() && m_command[m_parse] == ' ')
        ++m_parse;
    if (m_parse >= m_command.size())
        return kNoParameter;
    std::string number;
    while (m_parse < m_command.size()) {
        const char c = m_command[m_parse];
        if (IsSeparator(c)) {
            ++m_parse;
            break;
        }
        // A sign ends the number before it and is not consumed, so 10-20 is read as 10 and then
        // -20.
        if ((c == '+' || c == '-') && !number.empty())
            break;
        number += c;
        ++m_parse;
    }
    if (number.empty())
        return kEmptyParameter;
    int error = 0;
    const double v = m_units.ParseNumber(CString(number), &error);
    if (error != 0 || !std::isfinite(v))
        return kNotANumber;
    value = v;
    return kDone;
}

// Tells an absent pair from a half one: kFirstMissing lets InputPoints accept P1 alone, while
// kSecondMissing is an error there.
int CKVHPGL::ReadPair(double& u, double& v)
{
    int r = ReadNumber(u);
    if (r == kNoParameter || r == kEmptyParameter)
        return kFirstMissing;
    if (r != kDone)
        return r;
    r = ReadNumber(v);
    if (r == kNoParameter || r == kEmptyParameter)
        return kSecondMissing;
    return r;
}

// Reads a point into mm and makes it the user position. Relative values count from the old
// position: 10,-5 at (100, 100) gives (110, 95). Callers reading something other than a pen
// position put m_user back themselves.
int CKVHPGL::ReadPoint(BOOL relative, CDPoint& mm)
{
    double u = 0.0, v = 0.0;
    if (const int r = ReadPair(u, v); r != kDone)
        return r;
    if (relative) {
        u += m_user.x;
        v += m_user.y;
    }
    m_user = CDPoint(u, v);
    mm = ToMm(m_user);
    return kDone;
}

// Cuts off what has been read, so the next number starts at index 0 of m_command.
void CKVHPGL::DropConsumed()
{
    m_command.erase(0, std::min(m_parse, m_command.size()));
    m_parse = 0;
}

// ---- coordinates ------------------------------------------------------------------------

CDPoint CKVHPGL::ToMm(const CDPoint& user) const
{
    // Without scaling, user units are plotter units. With 0 to 100 on both axes over the default
    // area, (50, 50) becomes 50 * 168 = 8400 and 50 * 118.8 = 5940 units, or 210 by 148.5 mm at
    // 0.025 mm a unit.
    if (!m_scaling)
        return CDPoint(user.x * m_mmPerUnitX, user.y * m_mmPerUnitY);
    return CDPoint(((user.x - m_xmin) * m_xFactor + m_p1.x + m_offset.x) * m_mmPerUnitX,
                   ((user.y - m_ymin) * m_yFactor + m_p1.y + m_offset.y) * m_mmPerUnitY);
}

// The inverse of ToMm, for when the pen's place is found in millimetres, as after an arc. A factor
// of 0 has no inverse, and the user position then stays as it was.
CDPoint CKVHPGL::ToUser(const CDPoint& mm) const
{
    if (m_mmPerUnitX == 0.0 || m_mmPerUnitY == 0.0)
        return m_user;
    const CDPoint plotter(mm.x / m_mmPerUnitX, mm.y / m_mmPerUnitY);
    if (!m_scaling)
        return plotter;
    if (m_xFactor == 0.0 || m_yFactor == 0.0)
        return m_user;
    return CDPoint((plotter.x - m_p1.x - m_offset.x) / m_xFactor + m_xmin,
                   (plotter.y - m_p1.y - m_offset.y) / m_yFactor + m_ymin);
}

// For lengths without an axis. The sign is kept, so callers take the absolute value where they
// need a size.
double CKVHPGL::LengthToMm(double units) const { return units * (m_scaling ? m_factor : 1.0) * m_mmPerUnitX; }

// In plotter units: callers multiply by m_mmPerUnitX to get millimetres.
double CKVHPGL::Diagonal() const { return std::hypot(m_window2.x - m_window1.x, m_window2.y - m_window1.y); }

// True when the axes are scaled differently, signs included: factors of 2 and -2 count as
// different. The test of m_xFactor for 0 comes before the call to Stretch.
BOOL CKVHPGL::Anisotropic() const
{
    return m_scaling && !m_isotropic && m_xFactor != 0.0 && m_xFactor != m_yFactor && std::isfinite(Stretch());
}

// ---- shapes -----------------------------------------------------------------------------

std::uint64_t CKVHPGL::ShapeBytes(const CShape& shape)
{
    // An allocation's own overhead and a list entry's, beside the object.
    constexpr std::uint64_t kEntryBytes = 64;
    constexpr std::uint64_t kNodeBytes = sizeof(CDPointType) + kEntryBytes;
    // The runtime class gives the size of the object's real class. Compound shapes add their
    // members through the recursion, so a label is charged for its characters too.
    std::uint64_t bytes = static_cast<std::uint64_t>(shape.GetRuntimeClass()->m_nObjectSize) + kEntryBytes;
    const auto members = [&bytes](const CShapeList& list) {
        for (POSITION pos = list.GetHeadPosition(); pos;)
            if (const CShape* member = list.GetNextShape(pos))
                bytes += ShapeBytes(*member);
    };
    if (const auto* path = dynamic_cast<const CPath*>(&shape))
        members(path->Segments());
    else if (const auto* group = dynamic_cast<const CGroup*>(&shape))
        members(group->GetMembers());
    else if (const auto* curve = dynamic_cast<const CPolyCurve*>(&shape))
        bytes += static_cast<std::uint64_t>(curve->GetNodeCount()) * kNodeBytes;
    else if (const auto* text = dynamic_cast<const CText*>(&shape))
        members(text->Characters());
    return bytes;
}

// Takes ownership of the shape, charges its memory and stores it. With toTarget TRUE and polygon
// mode on it goes into the polygon, otherwise into the drawing. Rectangles, wedges, labels and
// polygon copies pass FALSE to reach the drawing in any mode. A refused shape is deleted here.
int CKVHPGL::Add(CShape* shape, BOOL toTarget)
{
    // The shape is ours from here on, also when a list that cannot grow throws.
    std::unique_ptr<CShape> owned(shape);
    if (!owned)
        return kNoMemory;
    // Past its memory the file is refused as one whose shapes could not be made.
    m_shapeBytes += ShapeBytes(*owned);
    if (m_shapeBytes > m_shapeBytesLimit)
        return kNoMemory;
    if (toTarget && m_polygonMode) {
        if (!m_polygon->AddSegment(owned.get()))
            return kNoMemory;
    } else {
        m_target->AddShape(owned.get());
    }
    // Let go after the list has taken the shape. Any earlier, an exception would leave it without
    // an owner.
    owned.release();
    return kDone;
}

// Stretches a shape along y about a point, as shapes built round need when the axes differ.
// Otherwise it comes back as it was.
std::unique_ptr<CShape> CKVHPGL::Stretched(std::unique_ptr<CShape> shape, const CDPoint& about) const
{
    if (!shape || !Anisotropic())
        return shape;
    CIntersectParams tolerances;
    CTransformParams params;
    ShapeResult code = kResultDone;
    CShape* stretched = shape->AlterSize(about, 1.0, Stretch(), nullptr, &tolerances, m_layer, &code, &params);
    // With no result, or the same object, shape stays the owner: a second unique_ptr on it would
    // delete it twice.
    if (!stretched || stretched == shape.get())
        return shape;
    return std::unique_ptr<CShape>(stretched);
}

int CKVHPGL::AddStretched(std::unique_ptr<CShape> shape, const CDPoint& about, CDPoint* end)
{
    shape = Stretched(std::move(shape), about);
    // Read before Add, which takes the shape and may delete it.
    if (shape && end)
        shape->GetEndPoint(end);
    return Add(shape.release());
}

CPath* CKVHPGL::NewPolygonBuffer() const { return new CPath(&m_pen, &m_outlineBrush, m_layer, kPathDrawing); }

void CKVHPGL::EmptyPolygonBuffer() { m_polygon.reset(NewPolygonBuffer()); }

// Stores a copy, so the caller still has its shape for the drawing: a polycurve where the
// conversion gives one, otherwise a duplicate.
int CKVHPGL::PutInPolygonBuffer(const CShape& shape)
{
    CShape& source = const_cast<CShape&>(shape);
    std::unique_ptr<CShape> curve(source.ConvertToPolyCurve(nullptr));
    if (!curve)
        curve.reset(static_cast<CShape*>(source.Duplicate()));
    if (!curve || !m_polygon->AddSegment(curve.get()))
        return kNoMemory;
    curve.release();
    return kDone;
}

// Draws the polygon buffer with the given pen and brush, outlined for EP and filled for FP. The
// drawing gets a copy and the buffer stays, so FP and EP can follow one another on one polygon.
int CKVHPGL::AddPolygonCopy(const CShapePen& pen, const CShapeBrush& brush)
{
    if (!m_polygon || !m_polygon->Segments().HasShapes())
        return kDone;
    // A copy costs what it holds: a curved segment carries the nodes of its curve.
    std::uint64_t nodes = 0;
    for (POSITION pos = m_polygon->Segments().GetHeadPosition(); pos;) {
        const CShape* segment = m_polygon->Segments().GetNextShape(pos);
        const bool straight = dynamic_cast<const CLine*>(segment) || dynamic_cast<const CSinglePoint*>(segment);
        nodes += straight ? 1 : kCurvedSegmentNodes;
    }
    // Compared by subtraction, since a sum could wrap round: with a limit of 100 and 90 used, 11
    // nodes are refused. The min keeps the unsigned difference from going below 0.
    if (nodes > m_polygonCopyLimit - std::min(m_polygonCopies, m_polygonCopyLimit))
        return kPastBound;
    m_polygonCopies += nodes;
    const auto segments = static_cast<double>(m_polygon->Segments().GetCount());
    m_polygon->Recalc();
    const CDRect extent = m_polygon->StoredExtent();
    if (const int r = ChargeHatch(brush, extent.Width(), extent.Height(), segments, 1.0, kPolygonUnitPrice);
        r != kDone)
        return r;
    CTransformParams params;
    std::unique_ptr<CShape> copy(m_polygon->MakeReplacement(m_layer, &params));
    if (!copy)
        copy.reset(static_cast<CShape*>(m_polygon->Duplicate()));
    if (!copy)
        return kNoMemory;
    copy->SetLayer(m_layer, nullptr);
    copy->SetPenAndBrush(pen, brush);
    if (const int r = RecalcPolling(*copy); r != kDone)
        return r;
    return Add(copy.release(), FALSE);
}

// Polls for an abort while the shape is laid out, so one slow shape can be stopped too. m_aborted
// carries the result to ReadCommand.
int CKVHPGL::RecalcPolling(CShape& shape)
{
    CTransformParams params;
    params.m_abortMode = m_abortMode;
    shape.ApplyTransformParams(&params);
    if (m_abortMode != kAbortNever && params.m_abortFlag) {
        m_aborted = 1;
        return kAborted;
    }
    return kDone;
}

// Adds the estimated cost of a hatch to a running total and refuses what would pass the limit. A
// box of 100 by 50 at a spacing of 5 has at most 31 lines, 62 for a cross hatch. A line costs a
// fixed start plus a price for the segments it is tested against.
int CKVHPGL::ChargeHatch(const CShapeBrush& brush, double width, double height, double segments, double count,
                         double unitPrice)
{
    if (!brush.IsHatch())
        return kDone;
    double spacing = 0.0;
    if (!brush.GetFillSpacing(&spacing) || !(spacing > 0.0))
        return kDone;
    // Lines at any angle across a width by height box: at most (width + height) / spacing + 1.
    const double lines = (std::fabs(width) + std::fabs(height)) / spacing + 1.0;
    const double passes = brush.GetOptionA() ? 2.0 : 1.0;
    const double work = count * lines * passes * (kHatchLineStart + std::max(segments, 1.0) * unitPrice);
    // A NaN compares false with the limit and would spoil the total from then on, so it is refused
    // first.
    if (!std::isfinite(work) || work > m_hatchWorkLimit - std::min(m_hatchWork, m_hatchWorkLimit))
        return kPastBound;
    m_hatchWork += work;
    return kDone;
}

// Adds a closing line behind a run of joined segments that does not end where it began: A to B, B
// to C, then D to E, E to F gain C to A and F to D. It works on copies and swaps them in last, so
// running out of memory while copying leaves the polygon as it was.
int CKVHPGL::ClosePolygonOutlines()
{
    if (!m_polygon)
        return kDone;
    // Whatever is still held here when the polygon has not taken it is deleted with the list.
    CShapeListD fresh;
    CDPoint chainStart, last;
    bool inChain = false;
    auto closeChain = [&]() -> bool {
        if (inChain && !chainStart.Equals(last)) {
            auto closing = std::make_unique<CLine>(last, chainStart, &m_pen, &m_outlineBrush, m_layer);
            fresh.AddShape(closing.get());
            closing.release();
        }
        return true;
    };
    for (POSITION pos = m_polygon->Segments().GetHeadPosition(); pos;) {
        CShape* segment = m_polygon->Segments().GetNextShape(pos);
        if (!segment)
            continue;
        CDPoint start, end;
        const BOOL hasStart = segment->GetStartPoint(&start);
        const BOOL hasEnd = segment->GetEndPoint(&end);
        // A segment that is closed in itself or has no end points cannot belong to a run. It ends
        // the run before it and is copied as it is.
        if (!hasStart || !hasEnd || segment->IsClosed()) {
            closeChain();
            inChain = false;
        } else if (!inChain || !start.Equals(last)) {
            closeChain();
            chainStart = start;
            inChain = true;
        }
        std::unique_ptr<CShape> copy(static_cast<CShape*>(segment->Duplicate()));
        if (!copy)
            return kNoMemory;
        fresh.AddShape(copy.get());
        copy.release();
        if (inChain)
            last = end;
    }
    closeChain();
    return m_polygon->ReplaceSegments(fresh) ? kDone : kNoMemory;
}

// ---- the main loop ----------------------------------------------------------------------

int CKVHPGL::Import(CArchive& ar, std::uint64_t fileLength, double scalePercent, CDrawing* target, int layerId,
                    const CShapePen& pen, const CShapeBrush& brush, BOOL ignorePenWidths)
{
    if (!target)
        return kHpglNoObject;
    m_ar = &ar;
    m_target = target;
    m_layer = layerId;
    m_pen = pen;
    m_lineStyle = pen.m_style;
    m_fillBrush = brush;
    m_ignoreWidths = ignorePenWidths;
    m_fileLength = fileLength;
    // At 100 percent this is 0.025 mm a plotter unit on both axes.
    m_mmPerUnitX = m_mmPerUnitY = scalePercent * kMmPerUnitPerPercent;
    m_bytesRead = 0;
    m_pending = 0;
    m_error = 0;
    m_aborted = 0;
    m_polygonCopies = 0;
    m_hatchWork = 0.0;
    m_shapeBytes = 0;
    m_skippedDrawing = FALSE;
    // Counted before anything is added, so that running out of memory can be undone below.
    const int shapesBefore = target->m_shapes.CountShapes();
    try {
        // The buffer is made with the pen and layer set above, so it cannot come earlier.
        EmptyPolygonBuffer();
        PlaceLabel();
        // Bad data does not stop the loop: the error is kept and the next command read. Running
        // out of memory, an abort and a passed limit do.
        while (m_bytesRead < m_fileLength && m_error != kHpglNoObject && m_error != kHpglImportAborted &&
               m_error != kHpglTooMany) {
            if (ReadCommand()) {
                m_error = kHpglImportAborted;
                break;
            }
            const std::string mnemonic = m_command.substr(0, 2);
            m_parse = 2;
            int r = kDone;
            if (mnemonic == "LB" || mnemonic == "BL")
                r = Label(mnemonic == "LB");
            else if (m_command.size() >= 2)
                r = Dispatch(mnemonic);
            if (r == kNoMemory)
                m_error = kHpglNoObject;
            else if (r == kPastBound)
                m_error = kHpglTooMany;
            else if (r == kAborted)
                m_error = kHpglImportAborted;
            else if (r != kDone)
                m_error = kHpglInvalidData;
        }
    } catch (const std::bad_alloc&) {
        m_error = kHpglNoObject;
    } catch (const CMemoryException&) {
        // A list that could not grow.
        m_error = kHpglNoObject;
    }
    // The drawing holds copies of the polygon, not the buffer itself, so the buffer can go.
    m_polygon.reset();
    m_ar = nullptr;
    // What was drawn but could not be read is told once, with the shapes read kept.
    if (m_error == 0 && m_skippedDrawing)
        m_error = kHpglInvalidData;
    // An abort or a passed limit keeps the shapes read so far. Here as many are taken off the end
    // of the list as were added since shapesBefore.
    if (m_error == kHpglNoObject) {
        // What the file holds could not be made: none of it stays.
        for (int extra = target->m_shapes.CountShapes() - shapesBefore; extra > 0; --extra)
            delete target->m_shapes.RemoveLastShape();
    }
    return m_error;
}

// Picks the method by two letters, which the caller has made sure are there. An unknown command
// returns kDone and is passed over without an error. Pairs such as AA and AR share a method, with
// an R in second place passed on as a flag.
int CKVHPGL::Dispatch(const std::string& m)
{
    const char a = m[0], b = m[1];
    switch (a) {
    case 'A':
        if (b == 'A' || b == 'R')
            return ArcAbsolute(b == 'R');
        if (b == 'T')
            return ArcThreePoint(FALSE);
        if (b == 'C')
            return FillOrigin();
        break;
    case 'B':
        // Bezier curves are not read; the import says so at its end.
        if (b == 'Z' || b == 'R')
            m_skippedDrawing = TRUE;
        break;
    case 'C':
        if (b == 'I')
            return Circle();
        if (b == 'P')
            return CharacterPlot();
        break;
    case 'D':
        if (b == 'F') {
            SetDefaults();
            return kDone;
        }
        if (b == 'I' || b == 'R')
            return Direction(b == 'R');
        if (b == 'T')
            return Terminator();
        if (b == 'V')
            return TextPath();
        break;
    case 'E':
        if (b == 'A' || b == 'R')
            return Rectangle(b == 'R', FALSE);
        if (b == 'P')
            return AddPolygonCopy(m_pen, m_outlineBrush);
        if (b == 'S')
            return ExtraSpace();
        if (b == 'W')
            return Wedge(FALSE);
        break;
    case 'F':
        // Unlike EP this passes the fill pen, which the constructor makes invisible, so the filled
        // copy gets no outline.
        if (b == 'P')
            return AddPolygonCopy(m_fillPen, m_fillBrush);
        if (b == 'T')
            return FillType();
        break;
    case 'I':
        if (b == 'N')
            return Initialise();
        if (b == 'P' || b == 'R')
            return InputPoints(b == 'R');
        break;
    case 'L':
        if (b == 'O')
            return LabelOrigin();
        if (b == 'T')
            return LineType();
        break;
    case 'P':
        if (b == 'U' || b == 'D' || b == 'A' || b == 'R')
            return Plot();
        // Draws the label stored by an earlier LB or BL and reads no text from the file.
        if (b == 'B')
            return Label(TRUE, TRUE);
        // Encoded polylines are not read; the import says so at its end.
        if (b == 'E')
            m_skippedDrawing = TRUE;
        if (b == 'M')
            return PolygonMode();
        if (b == 'T')
            return PenThickness();
        if (b == 'W')
            return PenWidth();
        break;
    case 'R':
        if (b == 'A' || b == 'R')
            return Rectangle(b == 'R', TRUE);
        if (b == 'T')
            return ArcThreePoint(TRUE);
        break;
    case 'S':
        if (b == 'C')
            return Scale();
        if (b == 'I' || b == 'R')
            return CharacterSize(b == 'R');
        if (b == 'L')
            return Slant();
        if (b == 'P')
            return SelectPen();
        break;
    case 'T':
        if (b == 'L')
            return TickLength();
        break;
    case 'W':
        if (b == 'G')
            return Wedge(TRUE);
        if (b == 'U')
            return WidthUnits();
        break;
    case 'X':
    case 'Y':
        if (b == 'T')
            return Tick(a == 'Y');
        break;
    default:
        break;
    }
    return kDone;
}
