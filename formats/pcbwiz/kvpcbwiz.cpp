// The outside board program's clipboard text: lines, keys, blocks and the objects they make.
#include "formats/pcbwiz/kvpcbwiz.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>

#include "board/pad.h"
#include "foundation/parsevalue.h"
#include "foundation/units.h"
#include "platform/base/carchive.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "text/text.h"

// Turns the text into shapes by recursive descent, with the current line in m_line as the only
// lookahead. Read resets the state and hands the document block to ReadDocument, which passes each
// object header to ReadObject and so to the reader for that kind. The readers loop on BlockGoesOn,
// which fetches a line, takes the layer, line and fill attributes itself and stops at the block's
// end. Those attributes are members that carry over from one object to the next. The first error
// is kept in m_error and ends the loops.
IMPLEMENT_DYNAMIC(CKVPCBWiz, CKVFileType)

namespace {
// The result is in millimetres: a scale of 100 per cent gives 0.0254 mm for each unit.
constexpr double kInchPerUnit = 0.0254 / 100.0;   // mm per unit at scale 1 per cent
constexpr char kQuote = '\'';
constexpr char kBlank = ' ';
constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr const char* kDocument = "objectdocument";
constexpr const char* kEnd = "end";
constexpr const char* kObjectPrefix = "object";
constexpr const char* kNodes = "objectnodes";
constexpr UINT kCustomSizeName = 18421;   // "Custom"
constexpr double kMmPerPoint = 25.4 / 72.0;
constexpr LONG kBoldWeight = 700;
constexpr int kFaceLength = 31;            // the face field keeps its terminating NUL
constexpr double kPlainPatternLength = 10.0;
constexpr double kDashPatternUnits = 12.0;

struct LayerCode {
    int code;
    int layer;
};
constexpr LayerCode kLayers[] = {{0, kLayerSolderSide}, {1, kLayerComponentSide}, {2, kLayerBothSides}};

struct StyleCode {
    int code;
    int penStyle;
};
// Codes pair with pen styles. The plain and invisible codes are handled separately in
// ApplyLineStyle, as is 0.
constexpr StyleCode kDashedStyles[] = {{1, 3}, {2, 2}, {3, 6}, {4, 7}};
constexpr int kStyleInvisible = 5;
constexpr int kStylePlain = 6;

// Pad types and edge connector directions.
struct PadType {
    int code;
    int kind;
};
constexpr PadType kPadTypes[] = {{0, kPadCircular}, {1, kPadRect}, {2, kPadRoundRect}, {3, kPadEdgeConnector}, {4, kPadRect}};
constexpr int kPadTypeUndrilled = 4;
// Indexed by the edge type code, so the order matters: code 2 gives 0 degrees. ReadPad compares
// the angle with these exact values later.
constexpr double kEdgeAngles[] = {90.0, 270.0, 0.0, 180.0};
}  // namespace

CKVPCBWiz::CKVPCBWiz() = default;
CKVPCBWiz::~CKVPCBWiz() = default;

// ---- lines and values --------------------------------------------------------------------

void CKVPCBWiz::NextLine(CArchive& ar)
{
    std::string line;
    // Once the data has ended, further calls yield empty lines, which lets the block loops run
    // out.
    if (m_endOfData) {
        m_line.Empty();
        return;
    }
    bool quoted = false;
    bool pendingCR = false;
    for (;;) {
        // The limit is tested before each byte is read. Characters already gathered are still
        // delivered as a last line, which is why callers test m_endOfData together with an empty
        // m_line.
        if (m_readPosition >= m_readLimit) {
            m_endOfData = 1;   // the data ends where its size says, NUL or not
            break;
        }
        BYTE c = 0;
        ReadByte(ar, c);
        if (m_nReadError) {
            m_endOfData = 1;
            break;
        }
        if (c == 0) {
            m_endOfData = 1;
            break;
        }
        // Only CR followed directly by LF ends a line. A CR before anything else is dropped and
        // the character after it is handled as usual; a lone LF is dropped too.
        if (pendingCR) {
            pendingCR = false;
            if (c == kLF)
                break;
        }
        if (c == kCR) {
            pendingCR = true;
            continue;
        }
        if (c == kLF)
            continue;
        // Quotes are removed but switch the mode: inside them blanks and capitals survive, outside
        // them blanks go and letters become lower case. Keys can therefore be compared in lower
        // case.
        if (c == kQuote) {
            quoted = !quoted;
            continue;
        }
        if (c == kBlank && !quoted)
            continue;
        // An overlong line loses its excess, but reading goes on to the line break so that the
        // next call starts on a fresh line.
        if (static_cast<int>(line.size()) >= kMaxLineLength)
            continue;
        line += quoted ? static_cast<char>(c) : static_cast<char>(std::tolower(c));
    }
    const std::size_t semicolon = line.find(';');
    const std::size_t slashes = line.find("//");
    // When neither mark is found both positions are npos, and the whole line is kept.
    line = line.substr(0, std::min(semicolon, slashes));
    m_line = CString(line);
}

// This is a prefix test, so a key also matches a longer word that begins with it.
BOOL CKVPCBWiz::KeyMatches(const char* key) const { return m_line.str().rfind(key, 0) == 0; }

BOOL CKVPCBWiz::Value(const char* key, CString& value) const
{
    if (!KeyMatches(key))
        return FALSE;
    const std::string& s = m_line.str();
    // One separator character after the key is skipped, whatever it is: for the key "width" and
    // the line "width=40" the value starts at index 6 and is "40". A line with nothing after the
    // key gives an empty value.
    const std::size_t from = std::char_traits<char>::length(key) + 1;
    value = CString(from < s.size() ? s.substr(from) : std::string());
    return TRUE;
}

int CKVPCBWiz::ParseInt(const CString& text)
{
    int error = kParseOk;
    const int v = CUnits().ParseInt(text, &error);
    if (error != kParseOk) {
        // An earlier error is not overwritten, so Read reports the first one. The caller gets 0
        // and carries on until its loop tests m_error.
        if (!m_error)
            m_error = kPcbWizInvalidValue;
        return 0;
    }
    return v;
}

double CKVPCBWiz::ParseNumber(const CString& text)
{
    int error = kParseOk;
    const double v = ParseMixedNumber(text, &error);
    if (error != kParseOk) {
        if (!m_error)
            m_error = kPcbWizInvalidValue;
        return 0.0;
    }
    return v;
}

// TRUE means that the key matched, not that the point was good. On a malformed value the point is
// left untouched and m_error is set, so callers must look at both.
BOOL CKVPCBWiz::ParsePoint(const char* key, CDPoint& point)
{
    CString value;
    if (!Value(key, value))
        return FALSE;
    // The brackets go: one character after the value's start and the line's last.
    const std::string& v = value.str();
    // A value "(10,20)" becomes "10,20" here and is then split at the comma.
    const std::string inner = v.size() >= 2 ? v.substr(1, v.size() - 2) : std::string();
    const std::size_t comma = inner.find(',');
    if (inner.empty() || comma == std::string::npos) {
        if (!m_error)
            m_error = kPcbWizInvalidValue;
        return TRUE;
    }
    point = CDPoint(X(CString(inner.substr(0, comma))), Y(CString(inner.substr(comma + 1))));
    return TRUE;
}

BOOL CKVPCBWiz::ParseAttribute()
{
    CString value;
    if (Value("layer", value)) {
        const int code = ParseInt(value);
        // A code that is not in the table leaves the current layer as it was.
        for (const LayerCode& entry : kLayers)
            if (entry.code == code)
                m_layer = entry.layer;
    } else if (Value("line.width", value)) {
        m_lineWidth = Length(value);
    } else if (Value("line.style", value)) {
        m_lineStyle = ParseInt(value);
    } else if (Value("shape.fill", value)) {
        m_fill = ParseInt(value);
    } else if (KeyMatches(kEnd)) {
        // Only a flag is raised here; BlockGoesOn turns it into the end of the loop.
        m_endOfObject = 1;
    } else {
        return FALSE;
    }
    return TRUE;
}

// Advances to the next line and tells whether the block still has something to look at. Lines
// taken as common attributes come back as TRUE with m_line empty, so a reader must put up with
// empty lines. Since this runs before the reader's own tests, a reader never sees the keys handled
// by ParseAttribute.
BOOL CKVPCBWiz::BlockGoesOn(CArchive& ar)
{
    if (m_error || (m_endOfData && m_line.IsEmpty()))
        return FALSE;
    NextLine(ar);
    if (m_error)
        return FALSE;
    if (ParseAttribute()) {
        m_line.Empty();
        if (m_endOfObject) {
            // The flag is cleared at once, so one end line closes only the innermost block and the
            // enclosing loop goes on.
            m_endOfObject = 0;
            return FALSE;
        }
        return !m_error;
    }
    return !(m_endOfData && m_line.IsEmpty());
}

// ---- blocks ------------------------------------------------------------------------------

int CKVPCBWiz::Read(CArchive& ar, std::uint64_t dataLength, int a, int b, double scale, CDrawing* target, int layerId,
                    const CShapePen& pen, const CShapeBrush& brush, double yReference, int)
{
    m_nDriverState1 = a;
    m_nDriverState2 = b;
    m_readPosition = 0;
    m_readLimit = dataLength;
    m_nReadError = 0;
    m_error = 0;
    m_endOfData = 0;
    m_endOfObject = 0;
    m_pTarget = target;
    m_layer = layerId;
    m_pen = pen;
    m_brush = brush;
    m_lineWidth = 0.0;
    m_lineStyle = 0;
    m_fill = 0;
    m_scale = scale * kInchPerUnit;
    m_origin = CDPoint(0.0, yReference);
    m_depth = 0;
    // The state is already reset at this point, but nothing is read without a target and the
    // result is 0.
    if (!target)
        return 0;
    // Shapes go straight into the target as they are completed, so those read before an error stay
    // there when the error code is returned.
    while (!m_endOfData && !m_error) {
        NextLine(ar);
        if (m_line == CString(kDocument))
            ReadDocument(ar);
        else if (!m_line.IsEmpty() && m_line != CString(kEnd))
            SkipObject(ar);
    }
    return m_error;
}

void CKVPCBWiz::SkipObject(CArchive& ar)
{
    // The current line is the object's own header, so a new line is fetched before the first test.
    do
        NextLine(ar);
    while (!m_endOfData && m_line != CString(kEnd));
}

void CKVPCBWiz::ReadDocument(CArchive& ar)
{
    while (BlockGoesOn(ar)) {
        if (m_line.IsEmpty())
            continue;
        if (KeyMatches("origin")) {
            // The old origin is cleared before the new one is parsed, so that the point is not
            // measured from it. If the value is malformed, the origin stays at zero.
            m_origin = CDPoint();
            CDPoint origin;
            ParsePoint("origin", origin);
            m_origin = origin;
            continue;
        }
        ReadObject(ar, m_pTarget->m_shapes);
    }
}

BOOL CKVPCBWiz::ReadObject(CArchive& ar, CShapeList& out)
{
    // This refers to the text of m_line itself, which the readers replace. The chain calls at most
    // one reader and does not look at the text afterwards.
    const std::string& s = m_line.str();
    if (s == "objectellipse")
        ReadEllipse(ar, out);
    else if (s == "objectgroup")
        ReadGroup(ar, out, FALSE);
    else if (s == "objectline")
        ReadLineObject(ar, out);
    else if (s == "objectpad")
        ReadPad(ar, out);
    else if (s == "objectrectangle")
        ReadRectangle(ar, out);
    else if (s == "objectsymbol")
        ReadGroup(ar, out, TRUE);
    else if (s == "objecttext")
        ReadText(ar, out);
    else if (s == "objecttrack")
        ReadTrack(ar, out);
    else if (s.rfind(kObjectPrefix, 0) == 0)
        SkipObject(ar);
    else
        return FALSE;
    return TRUE;
}

// FALSE means that the line is not one of the four box keys, which leaves it for the caller to
// test.
BOOL CKVPCBWiz::BoxValue(Box& box, CString& value)
{
    if (Value("left", value))
        box.left = X(value);
    else if (Value("top", value))
        box.top = Y(value);
    else if (Value("width", value))
        box.width = Length(value);
    else if (Value("height", value))
        box.height = Length(value);
    else
        return FALSE;
    return TRUE;
}

void CKVPCBWiz::ReadPad(CArchive& ar, CShapeList& out)
{
    auto pad = std::make_unique<CPad>();
    pad->m_drilled = 0;
    pad->m_sizeX = pad->m_sizeY = 0.0;
    pad->SetSizeName(kCustomSizeName);
    double left = 0.0, top = 0.0;
    CString value;
    while (BlockGoesOn(ar)) {
        if (Value("left", value)) {
            left = X(value);
        } else if (Value("top", value)) {
            top = Y(value);
        } else if (Value("width", value)) {
            pad->m_sizeX = Length(value);
        } else if (Value("height", value)) {
            pad->m_sizeY = Length(value);
        } else if (Value("pad.type", value)) {
            const int code = ParseInt(value);
            for (const PadType& t : kPadTypes)
                if (t.code == code)
                    pad->m_kind = t.kind;
            if (code == kPadTypeUndrilled)
                pad->m_drilled = 0;
        } else if (Value("pad.hole", value)) {
            pad->m_holeDiameter = Length(value);
            // A hole of zero does not mark the pad as drilled.
            if (pad->m_holeDiameter > 0.0)
                pad->m_drilled = 1;
        } else if (Value("pad.edgetype", value)) {
            const int code = ParseInt(value);
            if (code >= 0 && code < static_cast<int>(std::size(kEdgeAngles)))
                pad->m_angle = kEdgeAngles[code];
        }
    }
    if (m_error)
        return;
    // The centre is worked out after the loop because it needs position, size, kind and angle
    // together, and the keys may come in any order.
    const double w = pad->m_sizeX, h = pad->m_sizeY;
    CDPoint centre(left + w / 2.0, top - h / 2.0);
    // An edge connector is placed half its short side from one end of its box, not in the middle.
    // With left 0, top 0, width 100 and height 20, angle 0 gives (90, -10) and angle 180 gives
    // (10, -10); the angles 90 and 270 do the same with the bottom and top ends.
    if (pad->m_kind == kPadEdgeConnector) {
        if (pad->m_angle == 0.0)
            centre = CDPoint(left + w - h / 2.0, top - h / 2.0);
        else if (pad->m_angle == 90.0)
            centre = CDPoint(left + w / 2.0, top - h + w / 2.0);
        else if (pad->m_angle == 180.0)
            centre = CDPoint(left + h / 2.0, top - h / 2.0);
        else if (pad->m_angle == 270.0)
            centre = CDPoint(left + w / 2.0, top - w / 2.0);
    }
    pad->m_centre = centre;
    pad->SetLayer(m_layer, nullptr);
    pad->Recalc();
    out.AddShape(pad.release());
}

// Joins successive nodes with straight lines. The first node becomes a single point, so that a
// list with just one node still leaves a shape in the path.
void CKVPCBWiz::ReadNodes(CArchive& ar, CPath& path)
{
    CDPoint last;
    bool any = false;
    while (BlockGoesOn(ar)) {
        CDPoint node;
        if (!KeyMatches("node") || !ParsePoint("node", node) || m_error)
            continue;
        CShapeBrush none;
        none.SetNone();
        CShape* segment = nullptr;
        if (!any) {
            segment = new (std::nothrow) CSinglePoint(node, path.GetPen(), none, path.GetLayer(), 0);
        } else {
            // The placeholder point goes as soon as there is a line to take its place. Nodes A, B,
            // C thus end as the lines AB and BC.
            if (dynamic_cast<CSinglePoint*>(path.Segments().GetLastShape()))
                path.Segments().DeleteTail();
            segment = new (std::nothrow) CLine(last, node, &path.GetPen(), &none, path.GetLayer());
        }
        // The path owns a segment it accepts; a refused one has to be deleted here.
        if (segment && !path.AddSegment(segment, FALSE))
            delete segment;
        last = node;
        any = true;
    }
}

void CKVPCBWiz::ReadTrack(CArchive& ar, CShapeList& out)
{
    double width = 0.0;
    CShapePen pen;
    pen.SetDefault();
    auto path = std::make_unique<CPath>(&pen, nullptr, m_layer, kPathTrack);
    CString value;
    while (BlockGoesOn(ar)) {
        if (Value("track.width", value))
            width = Length(value);
        else if (m_line == CString(kNodes))
            ReadNodes(ar, *path);
    }
    if (m_error || !path->Segments().HasShapes())
        return;
    // Width and layer are applied after the loop, because their keys may follow the nodes the path
    // was built from.
    pen.m_width = width;
    path->SetLayer(m_layer, nullptr);
    path->SetPenAndBrushRecalc(pen, CShapeBrush());
    AddPath(path.release(), out);
}

void CKVPCBWiz::ApplyLineStyle(CShapePen& pen) const
{
    pen.m_width = m_lineWidth;
    auto plain = [&pen]() {
        pen.m_style = kPenStylePlain;
        pen.m_pitch = kPlainPatternLength;
    };
    // Besides the explicit plain code, 0 counts as plain; it is also the value Read starts with.
    if (m_lineStyle == 0 || m_lineStyle == kStylePlain) {
        plain();
        return;
    }
    if (m_lineStyle == kStyleInvisible) {
        pen.SetInvisible();
        return;
    }
    // An unlisted style code changes only the width, and the pen keeps the style and pitch it came
    // with.
    for (const StyleCode& s : kDashedStyles)
        if (s.code == m_lineStyle) {
            // Dashes are kept only for lines no wider than one file unit; wider ones are drawn
            // plain. At 100 per cent the limit is 0.0254 mm and the dash pitch 12 * 0.0254 =
            // 0.3048 mm.
            if (m_lineWidth <= m_scale) {
                pen.m_style = s.penStyle;
                pen.m_pitch = kDashPatternUnits * m_scale;
            } else {
                plain();
            }
        }
}

// Fill codes other than 0 and 1 leave the brush as it came from Read's caller.
void CKVPCBWiz::ApplyFill(CShapeBrush& brush) const
{
    if (m_fill == 0)
        brush.SetNone();
    else if (m_fill == 1)
        brush.SetSolid();
}

// Takes ownership of the path and passes it to the list. A path on both sides is stored as two
// shapes, one for each side; if the duplicate cannot be made, only the solder side is added.
void CKVPCBWiz::AddPath(CPath* path, CShapeList& out)
{
    if (path->GetLayer() != kLayerBothSides) {
        out.AddShape(path);
        return;
    }
    path->SetLayer(kLayerSolderSide, nullptr);
    out.AddShape(path);
    if (auto* copy = static_cast<CShape*>(path->Duplicate())) {
        copy->SetLayer(kLayerComponentSide, nullptr);
        out.AddShape(copy);
    }
}

void CKVPCBWiz::ReadLineObject(CArchive& ar, CShapeList& out)
{
    CShapePen pen = m_pen;
    CShapeBrush brush = m_brush;
    auto path = std::make_unique<CPath>(&pen, &brush, m_layer, kPathTrackArea);
    while (BlockGoesOn(ar))
        if (m_line == CString(kNodes))
            ReadNodes(ar, *path);
    if (m_error || !path->Segments().HasShapes())
        return;
    // Line and fill attributes are read from the members only now, since the block may have
    // changed them after the path was created.
    ApplyLineStyle(pen);
    ApplyFill(brush);
    path->SetLayer(m_layer, nullptr);
    path->SetPenAndBrushRecalc(pen, brush);
    path->OutlineTrackArea();
    AddPath(path.release(), out);
}

void CKVPCBWiz::ReadRectangle(CArchive& ar, CShapeList& out)
{
    Box box;
    int type = 0;
    CString value;
    while (BlockGoesOn(ar)) {
        if (BoxValue(box, value))
            continue;
        if (Value("type", value))
            type = ParseInt(value);
    }
    if (m_error)
        return;
    const auto [left, top, width, height] = box;
    CShapePen pen = m_pen;
    CShapeBrush brush = m_brush;
    ApplyLineStyle(pen);
    ApplyFill(brush);
    auto path = std::make_unique<CPath>(&pen, &brush, m_layer, kPathTrackArea);
    const double radius = type == 1 ? std::min(width, height) : 0.0;
    // Y grows upwards, so the lower edge is top minus height.
    path->SetRoundedRect(CDRect(left, top, left + width, top - height), radius, radius);
    path->SetLayer(m_layer, nullptr);
    path->SetPenAndBrushRecalc(pen, brush);
    path->OutlineTrackArea();
    AddPath(path.release(), out);
}

void CKVPCBWiz::ReadEllipse(CArchive& ar, CShapeList& out)
{
    Box box;
    CString value;
    while (BlockGoesOn(ar)) {
        BoxValue(box, value);
    }
    if (m_error)
        return;
    const auto [left, top, width, height] = box;
    CShapePen pen = m_pen;
    CShapeBrush brush = m_brush;
    ApplyLineStyle(pen);
    ApplyFill(brush);
    CPolyCurve ellipse(pen, brush, m_layer);
    // The two corners are the lower left and upper right of the box.
    ellipse.SetEllipse(CDPoint(left, top - height), CDPoint(left + width, top));
    ellipse.Recalc();
    auto path = std::make_unique<CPath>(&pen, &brush, m_layer, kPathTrackArea);
    CShapeList pieces;
    ellipse.AppendPathSegments(&pieces, nullptr, 1, 0, 2, 0, nullptr);
    // Each piece moves from the temporary list to the path, and a refused one is deleted. The list
    // is then emptied without deleting, because the path now owns the rest.
    for (POSITION pos = pieces.GetHeadPosition(); pos;)
        if (CShape* piece = pieces.GetNextShape(pos); piece && !path->AddSegment(piece, FALSE))
            delete piece;
    pieces.RemoveAll();
    if (!path->Segments().HasShapes())
        return;
    path->SetLayer(m_layer, nullptr);
    path->SetPenAndBrushRecalc(pen, brush);
    path->OutlineTrackArea();
    AddPath(path.release(), out);
}

void CKVPCBWiz::ReadText(CArchive& ar, CShapeList& out)
{
    Box box;
    double size = 0.0;
    int mirror = 0, style = 0;
    CString face, text, value;
    while (BlockGoesOn(ar)) {
        if (BoxValue(box, value))
            continue;
        if (Value("font.name", value))
            face = value;
        else if (Value("mirror", value))
            mirror = ParseInt(value);
        else if (Value("font.size", value))
            size = ParseNumber(value);
        else if (Value("font.style", value))
            style = ParseInt(value);
        else if (Value("text", value))
            text = value;
    }
    if (m_error)
        return;
    const auto [left, top, width, height] = box;
    auto shape = std::make_unique<CText>();
    shape->m_string = text;
    shape->SetLayer(m_layer, nullptr);
    CKVLogFont& font = shape->m_style.EditStyle().m_logFont;
    font.SetFaceName(face.GetLength() > kFaceLength ? face.Left(kFaceLength) : face);
    // Style 1 is bold, 2 italic and 3 both; other codes give neither.
    font.lfWeight = style == 1 || style == 3 ? kBoldWeight : 0;
    font.lfItalic = style == 2 || style == 3 ? 1 : 0;
    shape->m_style.EditStyle().m_ownFont = 0;
    shape->m_style.EditStyle().m_heightMode = 1;
    // Points become millimetres: 12 points give 12 * 25.4 / 72, about 4.23 mm. With a missing or
    // zero size the style keeps its own height.
    if (size > 0.0)
        shape->m_style.EditStyle().m_height = size * kMmPerPoint;
    shape->m_insertion = CDPoint(left, top - height);
    // Mirrored text runs leftwards through a negative width factor, so it has to start from the
    // right edge of the box.
    if (mirror) {
        shape->m_insertion = CDPoint(left + width, top - height);
        shape->m_style.EditStyle().m_widthFactor = -1.0;
    }
    shape->Recalc();
    // The box's lower edge is where the lowest ink sits.
    CDRect extent;
    if (shape->GetExtent(&extent)) {
        // The insertion point stands on the box's lower edge at first. If that is y 10 and the ink
        // reaches down to 8, the text is raised by 2 and its ink ends at 10. The extent depends on
        // the first Recalc, and the move needs another.
        const double raise = shape->m_insertion.y - extent.bottom;
        if (raise != 0.0) {
            shape->m_insertion.y += raise;
            shape->Recalc();
        }
    }
    out.AddShape(shape.release());
}

void CKVPCBWiz::ReadGroup(CArchive& ar, CShapeList& out, BOOL)
{
    // Groups can nest, and each level is a recursive call through ReadObject. The limit bounds the
    // stack, and exceeding it sets an error that stops the whole read.
    if (m_depth >= kMaxDepth) {
        m_error = kPcbWizInvalidValue;
        return;
    }
    ++m_depth;
    CShapeList members;
    while (BlockGoesOn(ar)) {
        // A symbol's name, id and value are passed over with every other key.
        if (!m_line.IsEmpty())
            ReadObject(ar, members);
    }
    --m_depth;
    // Until they are handed to a group the members belong to this function, so after an error they
    // are deleted here. An empty group is dropped without an error.
    if (m_error || !members.HasShapes()) {
        for (POSITION pos = members.GetHeadPosition(); pos;)
            delete members.GetNextShape(pos);
        members.RemoveAll();
        return;
    }
    auto* group = new CGroup();
    // The shapes now belong to the group; emptying the temporary list afterwards only forgets
    // them.
    for (POSITION pos = members.GetHeadPosition(); pos;)
        group->GetMembers().AddShape(members.GetNextShape(pos));
    members.RemoveAll();
    group->Recalc();
    out.AddShape(group);
}
