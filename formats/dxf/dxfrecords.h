#pragma once
// The records the DXF reader keeps while it reads a file: line types, layers, dimension styles,
// blocks with their nested inserts, and attribute definitions. They live for one import.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fills/shapepen.h"
#include "foundation/dpoint.h"
#include "foundation/dsize.h"
#include "shapes/core/shapelist.h"

struct CDXFLType {
    int m_id = 1;
    std::string m_name;
    double m_length = 1.0;
    bool m_used = false;
};

struct CDXFLayer {
    int m_id = 1;
    std::string m_name;
    std::string m_lineType;
    int m_colour = 7;
    // Its true colour (group 420) as red, green, blue; -1 when it has none.
    int m_trueColour = -1;
    bool m_used = false;
};

// One dimension style: six texts, seventeen reals and twenty integers, each with its group in
// a DIMSTYLE entry and its header variable.
struct CDXFDimStyle {
    enum Kind { kText, kReal, kInt };
    struct Field {
        const char* variable;   // the header variable
        int code;               // group in a DIMSTYLE entry, -1 for none
        int headerCode;         // group the header variable's value must have
        Kind kind;
        int index;              // into the array of its kind
    };
    static constexpr int kFieldCount = 43;
    static const std::array<Field, kFieldCount>& Fields();
    // The field of a header variable or of a DIMSTYLE group; null when there is none.
    static const Field* FieldOfVariable(const std::string& name);
    static const Field* FieldOfCode(int code);

    CDXFDimStyle();
    std::array<std::string, 6> m_texts;
    std::array<double, 17> m_reals{};
    std::array<int, 20> m_ints{};

    const std::string& Name() const { return m_texts[0]; }
    double Real(int code) const;
    int Int(int code) const;
    void SetReal(int code, double value);
    void SetInt(int code, int value);
};

// An INSERT inside a block definition, waiting for the blocks to be resolved.
struct CDXFInsert {
    std::string m_block;
    CDPoint m_point;
    CDSize m_scale{1.0, 1.0};
    double m_rotation = 0.0;
    int m_columns = 1;
    int m_rows = 1;
    double m_columnSpacing = 0.0;
    double m_rowSpacing = 0.0;
    // Its plane's axes in the drawing (m11, m12, m21, m22 of a transform): the block is placed
    // in that plane, mirrored when the plane is seen from below.
    std::array<double, 4> m_plane{1.0, 0.0, 0.0, 1.0};
    // Where it stands among the block's shapes: the number of shapes before it.
    int m_slot = 0;
    int m_layer = -1;
    CShapePen m_pen;
    // It would close a loop of blocks inserting themselves: left out.
    bool m_cut = false;
};

// The MTEXT of a dimension's block: the reader makes no text of an MTEXT, so the dimension's
// own text takes its place there.
struct CDXFBlockNote {
    CDPoint m_point;
    double m_height = 0.0;
    double m_rotation = 0.0;   // degrees
    int m_attachment = 1;      // 1..9: top left to bottom right
    int m_layer = 1;
    CShapePen m_pen;
};

struct CDXFBlock {
    std::string m_name;
    std::vector<CDXFBlockNote> m_notes;
    int m_flags = 0;
    CDPoint m_base;
    CShapeListD m_shapes{100};
    std::vector<CDXFInsert> m_inserts;
    // 0 unplanned, 1 being planned (a reference back to it closes a loop), 2 planned.
    int m_planned = 0;
    // 0 unresolved, 1 being resolved, 2 resolved.
    int m_state = 0;
    // What its list holds once resolved, counted as the insert limit counts it.
    std::uint64_t m_weight = 0;
    // How deep its inserts nest: 0 for a block without inserts.
    int m_level = 0;
    ~CDXFBlock() { m_shapes.DeleteAll(); }
};

struct CDXFAttDef {
    std::string m_tag;
    CDPoint m_point;
    double m_height = 5.0;
    std::string m_value;
    int m_flags = 0;
    double m_rotation = 0.0;
    double m_widthFactor = 1.0;
    double m_oblique = 0.0;
    int m_generation = 0;
    int m_hJust = 0;
    int m_vJust = 0;
    CDPoint m_point2;
    std::string m_style;
};
