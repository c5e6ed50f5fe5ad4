#pragma once
// The clipboard text of an outside board design program: blocks of "key=value" lines for pads,
// tracks, lines, rectangles, ellipses, text, groups and symbols, turned into the program's own
// board objects. The text's units are thousandths of an inch and its y axis points down from
// the top of the sheet.
//
// The text is distrusted: it is read only up to the size it came with, lines are cut at a fixed
// length, groups nest no deeper than a fixed bound, and a value that cannot be read stops the
// reader with its message.
#include <cstdint>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/dpoint.h"
#include "platform/base/cstring.h"
#include "shapes/core/kvfiletype.h"

class CArchive;
class CDrawing;
class CPath;
class CShape;
class CShapeList;

enum PcbWizMessageId : int {
    kPcbWizInvalidValue = IDS_INVALID_IMPORT_VALUE,
};

class CKVPCBWiz : public CKVFileType {
    DECLARE_DYNAMIC(CKVPCBWiz)
public:
    // A line keeps at most this many characters.
    static constexpr int kMaxLineLength = 4095;
    // Groups and symbols inside one another: deeper is refused as invalid.
    static constexpr int kMaxDepth = 32;

    CKVPCBWiz();
    ~CKVPCBWiz() override;

    // Reads the text (up to dataLength bytes, or its terminating NUL) into the target drawing's
    // shape list; scale is the percentage of a thousandth of an inch per unit, yReference the
    // height the text's y axis hangs from. 0, or kPcbWizInvalidValue (objects read before stay).
    int Read(CArchive& ar, std::uint64_t dataLength, int a, int b, double scale, CDrawing* target, int layerId,
             const CShapePen& pen, const CShapeBrush& brush, double yReference, int unused);

    // ---- reader state ----
    CString m_line;
    int m_endOfData = 0;
    int m_endOfObject = 0;
    int m_error = 0;
    CDrawing* m_pTarget = nullptr;
    int m_layer = 0;
    CShapePen m_pen;
    CShapeBrush m_brush;
    double m_lineWidth = 0.0;
    int m_lineStyle = 0;
    int m_fill = 0;
    double m_scale = 0.0254;
    CDPoint m_origin;

private:
    void NextLine(CArchive& ar);
    BOOL ParseAttribute();
    // The value after the key and one more character; FALSE when the line does not begin so.
    BOOL Value(const char* key, CString& value) const;
    BOOL KeyMatches(const char* key) const;
    int ParseInt(const CString& text);
    double ParseNumber(const CString& text);
    double X(const CString& text) { return ParseNumber(text) * m_scale + m_origin.x; }
    double Y(const CString& text) { return m_origin.y - ParseNumber(text) * m_scale; }
    double Length(const CString& text) { return ParseNumber(text) * m_scale; }
    BOOL ParsePoint(const char* key, CDPoint& point);
    // The placing keys of a boxed object (left, top, width, height); TRUE when the line was one.
    struct Box {
        double left = 0.0, top = 0.0, width = 0.0, height = 0.0;
    };
    BOOL BoxValue(Box& box, CString& value);
    void ReadDocument(CArchive& ar);
    // FALSE when the line is not an object.
    BOOL ReadObject(CArchive& ar, CShapeList& out);
    void SkipObject(CArchive& ar);
    void ReadPad(CArchive& ar, CShapeList& out);
    void ReadTrack(CArchive& ar, CShapeList& out);
    void ReadLineObject(CArchive& ar, CShapeList& out);
    void ReadRectangle(CArchive& ar, CShapeList& out);
    void ReadEllipse(CArchive& ar, CShapeList& out);
    void ReadText(CArchive& ar, CShapeList& out);
    void ReadGroup(CArchive& ar, CShapeList& out, BOOL symbol);
    void ReadNodes(CArchive& ar, CPath& path);
    void ApplyLineStyle(CShapePen& pen) const;
    void ApplyFill(CShapeBrush& brush) const;
    void AddPath(CPath* path, CShapeList& out);
    // TRUE while the current block goes on.
    BOOL BlockGoesOn(CArchive& ar);

    int m_depth = 0;
};
