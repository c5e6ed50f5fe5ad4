// The DXF reader's TABLES section and the layer, colour and line type of every entity.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "fills/fillids.h"
#include "formats/dxf/kvdxf.h"
#include <iterator>
#include "platform/base/stringtable.h"
#include "shapes/drawing/drawing.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/linetype.h"

namespace {
constexpr UINT kImportedLayerDescription = 18111;   // "Imported layer"
// Stands in as the pitch when a line type name is not in the tables, or when the computed pitch
// comes out zero or not finite.
constexpr double kDefaultPatternLength = 10.0;
constexpr int kMaxDashElements = 10;
// The colour number a layer not in the tables stands for: black.
constexpr int kNoLayerColourNumber = 7;
constexpr int kTrueColourBits = 0xFFFFFF;

}  // namespace

// Makes the key under which line types, layers and dimension styles are stored and looked up.
// Insertion and lookup must both go through it, or names differing only in case would miss each
// other: "Dashed" and "DASHED" both give "DASHED". Bytes outside a to z pass through unchanged.
std::string CKVDXF::NameKey(const std::string& name)
{
    // ASCII only: the locale must not change which names are one.
    std::string key = name;
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// Walks the section up to ENDSEC and leaves that group as the current one. Any non-zero result of
// ReadGroup or an entry reader ends the walk and is handed on unchanged. The order of the tables
// does not matter, because a layer keeps its line type by name and the name is looked up only when
// an entity needs it.
int CKVDXF::ReadTables(CArchive& ar)
{
    if (const int r = ReadGroup(ar); r != 0)
        return r;
    for (;;) {
        if (IsCode0("ENDSEC"))
            return 0;
        if (!IsCode0("TABLE")) {
            if (const int r = ReadGroup(ar); r != 0)
                return r;
            continue;
        }
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        // The table's name has to be in the group right after TABLE. Without it no entry reader
        // matches and the groups are skipped up to ENDTAB or ENDSEC.
        std::string table = m_code == 2 ? m_text : std::string();
        // Groups up to the table's first entry, then entries until ENDTAB.
        while (!(m_code == 0 && (m_text == "ENDTAB" || m_text == "ENDSEC"))) {
            if (m_code == 0 && m_text == table && (table == "LTYPE" || table == "LAYER" || table == "DIMSTYLE")) {
                const int r = table == "LTYPE" ? ReadLTypeEntry(ar)
                              : table == "LAYER" ? ReadLayerEntry(ar)
                                                 : ReadDimStyleEntry(ar);
                if (r != 0)
                    return r;
                continue;   // the entry ended at the group 0 that follows it
            }
            if (const int r = ReadGroup(ar); r != 0)
                return r;
        }
        // An ENDSEC that closes an unfinished table is not read past here, so the outer loop still
        // sees it and returns.
        if (IsCode0("ENDTAB")) {
            if (const int r = ReadGroup(ar); r != 0)
                return r;
        }
    }
}

// Turns one LTYPE entry into a line type whose element lengths are whole numbers summing to
// kLineTypePeriod, and records under its name the id it got and the pattern length from the file.
// Like the other entry readers, it stops on the next group 0 and leaves it for ReadTables.
int CKVDXF::ReadLTypeEntry(CArchive& ar)
{
    // One dash covering the period until the entry says otherwise.
    int firstIsGap = 0;
    int elementCount = 1;
    std::string name;
    bool named = false;
    double length = 1.0;
    // Stays 0 until a positive pattern length has been read. Elements scaled with 0 all become 0,
    // and the fill-up step below then gives the whole period to the last element.
    double factor = 0.0;
    double elements[kMaxDashElements] = {};
    int count = 0;
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        switch (m_code) {
        case 2:
            name = m_text;
            named = true;
            break;
        case 40:
            length = m_real;
            if (m_real > 0.0)
                factor = kLineTypePeriod / m_real;
            break;
        case 49:
            if (count < kMaxDashElements) {
                if (count == 0)
                    firstIsGap = m_real < 0.0;
                // Scales the element to the period and rounds to the nearest whole unit: with a
                // pattern length of 2.0, an element of -0.5 takes a quarter of the period. The
                // sign is dropped, since only the first element's sign is kept, in firstIsGap.
                const double e = std::floor(std::fabs(m_real) * factor + 0.5);
                // The cap keeps the later cast to int and the sum in range, however large the
                // quotient; a value that is not finite counts as 0.
                elements[count] = std::isfinite(e) ? std::min(e, 1.0e6) : 0.0;
                ++count;
            }
            break;
        case 73:
            elementCount = m_int;
            break;
        default:
            break;
        }
    }
    // count stops at kMaxDashElements, so a full array cannot be told from one that overflowed.
    // Such an entry is passed over like one without a name, and reading goes on.
    if (!named || count >= kMaxDashElements)
        return 0;
    auto* added = CLineTypeList::NewLineType();
    if (!added)
        return kDxfNoObject;
    added->m_firstIsGap = firstIsGap;
    added->m_count = std::clamp(elementCount, 1, kMaxDashElements);
    if (count > 0) {
        int lengths[kMaxDashElements] = {};
        long long sum = 0;
        for (int i = 0; i < count; ++i) {
            lengths[i] = static_cast<int>(elements[i]);
            sum += lengths[i];
        }
        // Bring the sum to one period, one unit at a time at the first largest element: a
        // shortfall all goes to that element; an excess levels the largest elements down
        // together, the earlier ones first.
        if (sum < kLineTypePeriod) {
            // The last element is the fallback when all lengths are 0. Otherwise the strict
            // comparison picks the first of equal ones: if the period were 20, then 3, 5, 5 would
            // become 3, 12, 5.
            int largest = count - 1;
            int best = 0;
            for (int i = 0; i < count; ++i)
                if (lengths[i] > best) {
                    best = lengths[i];
                    largest = i;
                }
            lengths[largest] += static_cast<int>(kLineTypePeriod - sum);
            sum = kLineTypePeriod;
        }
        // Each pass lowers all elements at the top to the next lower length, or shares out what is
        // left and ends. If the period were 20, then 15, 9, 4 would first become 9, 9, 4 and then
        // 8, 8, 4. Going level by level bounds the passes by the number of different lengths, not
        // by the size of the excess.
        while (sum > kLineTypePeriod) {
            const int top = *std::max_element(lengths, lengths + count);
            int next = 0, atTop = 0;
            for (int i = 0; i < count; ++i) {
                if (lengths[i] == top)
                    ++atTop;
                else
                    next = std::max(next, lengths[i]);
            }
            const long long excess = sum - kLineTypePeriod;
            // The units gained by lowering every top element to the next length. If no lower
            // length above zero exists, next is 0 and this is the whole sum, which exceeds the
            // excess, so the loop ends in the sharing step.
            const long long level = static_cast<long long>(atTop) * (top - next);
            if (excess >= level) {
                for (int i = 0; i < count; ++i)
                    if (lengths[i] == top)
                        lengths[i] = next;
                sum -= level;
                continue;
            }
            const int each = static_cast<int>(excess / atTop);
            // The remainder goes one unit each to the earlier top elements: an excess of 9 over
            // two elements takes 5 from the first and 4 from the second.
            int extra = static_cast<int>(excess % atTop);
            for (int i = 0; i < count; ++i)
                if (lengths[i] == top) {
                    lengths[i] -= each + (extra > 0 ? 1 : 0);
                    if (extra > 0)
                        --extra;
                }
            sum = kLineTypePeriod;
        }
        for (int i = 0; i < count; ++i)
            added->m_lengths[i] = lengths[i];
    }
    // The name decides here: whatever dashes the entry gave are replaced by one dash over the full
    // period.
    if (NameKey(name) == "CONTINUOUS") {
        added->m_firstIsGap = 0;
        added->m_count = 1;
        std::fill(std::begin(added->m_lengths), std::end(added->m_lengths), 0);
        added->m_lengths[0] = kLineTypePeriod;
    }
    const int id = m_target->m_lineTypes.AddOrFind(added);
    auto record = std::make_unique<CDXFLType>();
    record->m_id = id;
    record->m_name = name;
    record->m_length = length;
    // emplace keeps the first entry of a name, so a later duplicate is stored but not found by
    // name. The map holds a plain pointer; m_lineTypes owns the record, and moving the unique_ptr
    // into it leaves the address valid.
    m_lineTypeByName.emplace(NameKey(name), record.get());
    m_lineTypes.push_back(std::move(record));
    return 0;
}

int CKVDXF::ReadLayerEntry(CArchive& ar)
{
    std::string name;
    bool named = false;
    bool switchedOff = false;
    bool frozen = false;
    bool locked = false;
    // Local to the entry, so unlike the colour number and line type it is not carried over from
    // the layer before; -1 means none was given.
    int trueColour = -1;
    // A layer without its own line type and colour keeps the values read last.
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        if (m_code == 2) {
            name = m_text;
            named = true;
        } else if (m_code == 6) {
            m_layerLineType = m_text;
        } else if (m_code == 62) {
            m_layerColour = m_int;
            // A negative colour number marks the layer as off. The number is kept with its sign in
            // m_layerColour and so in the record.
            switchedOff = m_int < 0;
        } else if (m_code == 70) {
            frozen = (m_int & kLayerFrozen) != 0;
            locked = (m_int & kLayerLocked) != 0;
        } else if (m_code == 420) {
            trueColour = TrueColourOf(m_text);
        }
    }
    if (!named)
        return 0;
    CString description;
    LoadResourceString(kImportedLayerDescription, description);
    CLayer* layer = CLayerList::NewLayer(TextOf(name), description);
    if (!layer)
        return kDxfNoObject;
    // The file's own mark of a layer switched off; a layer of that name the drawing has already
    // keeps what its user set.
    // A frozen layer is not drawn either: it comes in as one switched off.
    if (switchedOff || frozen) {
        layer->m_visible = 0;
        layer->m_editable = 0;
    }
    // A locked layer stays shown but cannot be edited, as in the program it came from.
    if (locked)
        layer->m_editable = 0;
    const int id = m_target->m_layers.AddOrFindByName(layer);
    auto record = std::make_unique<CDXFLayer>();
    record->m_id = id;
    record->m_name = name;
    record->m_lineType = m_layerLineType;
    record->m_colour = m_layerColour;
    record->m_trueColour = trueColour;
    if (name == "0")
        m_layer0Id = id;
    m_layerByName.emplace(NameKey(name), record.get());
    m_layers.push_back(std::move(record));
    return 0;
}

int CKVDXF::ReadDimStyleEntry(CArchive& ar)
{
    auto style = std::make_unique<CDXFDimStyle>();
    bool named = false;
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        // The field table decides which codes are kept, as which type and at which index; codes it
        // does not know are skipped. The name is stored the same way, so the check for code 2
        // comes after the store.
        const CDXFDimStyle::Field* f = CDXFDimStyle::FieldOfCode(m_code);
        if (!f)
            continue;
        const auto i = static_cast<std::size_t>(f->index);
        if (f->kind == CDXFDimStyle::kText)
            style->m_texts[i] = m_text;
        else if (f->kind == CDXFDimStyle::kReal)
            style->m_reals[i] = m_real;
        else
            style->m_ints[i] = m_int;
        if (m_code == 2)
            named = true;
    }
    if (named) {
        // Of two entries of one name the later holds.
        m_dimStyleByName.insert_or_assign(NameKey(style->Name()), style.get());
        // An earlier style of the same name stays in this list although the map no longer points
        // to it.
        m_dimStyles.push_back(std::move(style));
    }
    return 0;
}

// Puts back the state that ReadCommonGroup fills and ApplyEntityAttributes evaluates, so it has to
// run before an entity's groups are read. Otherwise a layer or explicit colour would carry over
// from the entity before. The normal goes back to 0, 0, 1.
void CKVDXF::ResetEntity()
{
    m_layerId = 1;
    m_layerFound = false;
    m_explicitLineType = false;
    m_explicitColour = false;
    m_thicknessGiven = false;
    m_layerColour = 0;
    m_layerLineType.clear();
    m_layerIsZero = false;
    m_layerTrueColour = -1;
    m_trueColour = -1;
    m_pen.m_width = 0.0;
    m_pen.m_phase = 0;
    m_paperSpace = 0;
    m_extrusionGiven = false;
    m_nx = m_ny = 0.0;
    m_nz = 1.0;
}

void CKVDXF::ApplyLineTypeByName(const std::string& name)
{
    m_pen.m_style = kPenStylePlain;
    m_pen.m_pitch = kDefaultPatternLength;
    if (const auto it = m_lineTypeByName.find(NameKey(name)); it != m_lineTypeByName.end()) {
        CDXFLType* lt = it->second;
        m_pen.m_style = lt->m_id;
        // With m_unitFactor 25.4, a pattern length of 0.75 and both scales 1, the pitch is 19.05.
        m_pen.m_pitch = m_unitFactor * lt->m_length * m_scaleFactor * m_ltScale;
        if (m_pen.m_pitch == 0.0 || !std::isfinite(m_pen.m_pitch))
            m_pen.m_pitch = kDefaultPatternLength;
        lt->m_used = true;
    }
}

// Takes one group of an entity. Layer values are only noted here and weighed against the entity's
// own in ApplyEntityAttributes, so group 8 may come before or after groups 6 and 62. A layer name
// not in the tables leaves m_layerFound false.
void CKVDXF::ReadCommonGroup()
{
    switch (m_code) {
    case 8:
        if (const auto it = m_layerByName.find(NameKey(m_text)); it != m_layerByName.end()) {
            CDXFLayer* layer = it->second;
            m_layerId = layer->m_id;
            m_layerColour = layer->m_colour;
            m_layerLineType = layer->m_lineType;
            m_layerIsZero = layer->m_name == "0";
            m_layerTrueColour = layer->m_trueColour;
            layer->m_used = true;
            m_layerFound = true;
        }
        break;
    case 6: {
        const std::string key = NameKey(m_text);
        // Leaves m_explicitLineType unset, so the layer's line type is applied later.
        if (key == "BYLAYER")
            break;
        m_explicitLineType = true;
        if (key == "BYBLOCK") {
            if (m_inBlock)
                m_pen.m_style = kPenStyleFromLayer;
        } else {
            ApplyLineTypeByName(m_text);
        }
        break;
    }
    case 39:
        // Set even for a thickness of 0, and it keeps a later line weight out. A weight read
        // earlier is overwritten, so the thickness wins in either order.
        m_thicknessGiven = true;
        m_pen.m_width = m_viewportSeen ? 0.0 : std::fabs(Len(m_real));
        break;
    case 62:
        // 256 stands for the layer's colour and leaves the entity without one of its own; 0 stands
        // for the block's.
        if (m_int == 256)
            break;
        m_explicitColour = true;
        if (m_int != 0)
            SetPenColourFromIndex(m_int);
        else if (m_inBlock)
            m_pen.m_phase = kPenColourFromLayer;
        break;
    case 67:
        m_paperSpace = m_int;
        break;
    case 370:
        // A line weight in hundredths of a millimetre, whatever the file's unit, from the
        // format's fixed set; the marks below nothing (by layer, by block, the default) and a
        // value outside the set leave the pen as it is.
        if (const int weight = WholeNumberOf(m_text);
            weight > 0 && !m_thicknessGiven && std::find(std::begin(kLineWeights), std::end(kLineWeights), weight) != std::end(kLineWeights))
            m_pen.m_width = weight / kLineWeightsPerMillimetre;
        break;
    case 420:
        // A true colour holds over the colour number, whichever comes first.
        if (const int rgb = TrueColourOf(m_text); rgb >= 0) {
            m_trueColour = rgb;
            m_explicitColour = true;
        }
        break;
    default:
        break;
    }
}

// Settles line type and colour once all groups of the entity are read. The entity's own values
// come first, then the layer's, then plain defaults.
void CKVDXF::ApplyEntityAttributes()
{
    if (!m_explicitLineType) {
        if (m_layerFound) {
            if (m_inBlock) {
                m_pen.m_style = kPenStyleSpecial;
            } else {
                m_pen.m_style = kPenStylePlain;
                m_pen.m_pitch = kDefaultPatternLength;
            }
            // On layer "0" inside a block the special style set above stays. On other layers the
            // call overwrites it with the layer's line type.
            if (!(m_inBlock && m_layerIsZero))
                ApplyLineTypeByName(m_layerLineType);
        } else {
            m_pen.m_style = kPenStylePlain;
        }
    }
    if (m_trueColour >= 0) {
        m_pen.m_colour = FromTrueColour(m_trueColour);
        // Also clears a mark that colour number 0 may have left in a block, so the true colour
        // takes effect.
        m_pen.m_phase = 0;
        return;
    }
    if (m_explicitColour)
        return;
    if (!m_layerFound)
        m_pen.m_colour = 0;
    else if (m_inBlock && m_layerIsZero)
        m_pen.m_phase = kPenColourSpecial;
    else
        m_pen.m_colour = m_layerTrueColour >= 0 ? FromTrueColour(m_layerTrueColour) : ColourFromIndex(m_layerColour);
}

// Gives the colour of the entity's layer alone, without regard to a colour the entity has itself.
COLORREF CKVDXF::LayerColour() const
{
    if (!m_layerFound)
        return ColourFromIndexTable(kNoLayerColourNumber);
    if (m_layerTrueColour >= 0)
        return FromTrueColour(m_layerTrueColour);
    return ColourFromIndexTable(m_layerColour);
}

// Returns -1 for anything but a whole non-negative number that fits an int, so callers need only
// test the sign. Blanks and tabs around it are allowed; "25.0", "+25" and an overflowing number
// are refused because from_chars must consume the whole text.
int CKVDXF::WholeNumberOf(const std::string& text)
{
    std::string_view s(text);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 0)
        return -1;
    return v;
}

int CKVDXF::TrueColourOf(const std::string& text)
{
    // The bits above red, green and blue carry the peers' own marks.
    const int v = WholeNumberOf(text);
    return v < 0 ? -1 : v & kTrueColourBits;
}

COLORREF CKVDXF::FromTrueColour(int rgb)
{
    // The file's number has red in the high byte, while a COLORREF has it in the low one, so the
    // bytes must be taken apart: 0xFF8000 gives red 255, green 128, blue 0.
    return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

void CKVDXF::LineTypeName(int penStyle, CString& out)
{
    static const char* const kNames[] = {"DOT",     "HIDDEN", "KVLONGDASH", "KVDASHDOT", "KVCENTER", "KVPHANTOM",
                                         "DASHED",  "CENTER", "PHANTOM",    "DASHDOT",   "BORDER",   "DIVIDE"};
    // The names go by position, style 2 being the first, so their order must not change: style 8
    // gives "DASHED" and style 14 gives "IMPORT14". Styles below 2 count as continuous.
    if (penStyle >= 2 && penStyle <= 13)
        out = kNames[penStyle - 2];
    else if (penStyle > 13)
        out = CString("IMPORT") + CString(std::to_string(penStyle));
    else
        out = "CONTINUOUS";
}
