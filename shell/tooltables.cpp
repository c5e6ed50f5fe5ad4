/*
 * Serves the tool box tables in two forms: constant source data and writable copies that callers
 * may adjust. Lookups by box go through IndexOf, which picks the same position in the layouts, the
 * sources and the live copies. SetToolEntryWord and ParseToolTable walk the words they are given,
 * stepping over the header and then entry by entry to the end word.
 */
#include "shell/tooltables.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "shell/tooltables_p.h"

namespace {
constexpr int kNoChange = -1;

// The settings the frame gives each box before creating it.
constexpr std::array<CKVToolBoxLayout, kToolBoxCount> kLayouts = {{
    {kToolBoxDrawEdit, kBoxOneTool, 113, kNoChange, kNoChange, kNoChange, kNoChange, kBoxShown, 1},
    {kToolBoxDrawingAids, kBoxToggleButtons, 114, kNoChange, 1, kNoChange, kNoChange, kBoxShown, 0},
    {kToolBoxEditMode, kBoxMomentaryText, 116, 1, 3, 1, kNoChange, kBoxHidden, 0},
    {kToolBoxPathSegment, kBoxOneTool, 123, 1, 3, kNoChange, 1, kBoxHidden, 0},
    {kToolBoxPcbLayers, kBoxToggleText, 2097, 1, 2, 1, kNoChange, kBoxShownInBoardLayers, 0},
    {kToolBoxCharacterDesign, kBoxMomentaryText, 4049, 1, 3, 1, kNoChange, kBoxHidden, 0},
    {kToolBoxPrintAndCut, kBoxToggleText, 2097, 1, 2, 1, kNoChange, kBoxShownInPrintAndCutLayers, 0},
}};

using TableSource = std::span<const ToolWord> (*)();
// The order must follow KVToolBoxIndex, because the box number is used directly as the index.
constexpr std::array<TableSource, kToolBoxCount> kSources = {
    DrawEditToolTableData, DrawingAidsToolTableData, EditModeToolTableData, PathSegmentToolTableData,
    PcbLayersToolTableData, CharacterDesignToolTableData, PrintAndCutToolTableData,
};

// The copies are made on the first call and live until the program ends.
std::array<std::vector<ToolWord>, kToolBoxCount>& LiveTables()
{
    static std::array<std::vector<ToolWord>, kToolBoxCount> tables = [] {
        std::array<std::vector<ToolWord>, kToolBoxCount> t;
        for (std::size_t i = 0; i < t.size(); ++i) t[i].assign(kSources[i]().begin(), kSources[i]().end());
        return t;
    }();
    return tables;
}

std::size_t IndexOf(KVToolBoxIndex box)
{
    // A box number out of range is pulled to the nearest box: -1 gives 0 and 7 gives 6.
    return static_cast<std::size_t>(std::clamp(static_cast<int>(box), 0, kToolBoxCount - 1));
}
}

const CKVToolBoxLayout& ToolBoxLayout(KVToolBoxIndex box) { return kLayouts[IndexOf(box)]; }

std::span<ToolWord> ToolTable(KVToolBoxIndex box) { return LiveTables()[IndexOf(box)]; }

std::span<const ToolWord> PristineToolTable(KVToolBoxIndex box) { return kSources[IndexOf(box)](); }

void RestoreToolTables()
{
    auto& tables = LiveTables();
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const auto source = kSources[i]();
        // The words are overwritten in place, with no reallocation, so spans already handed out by
        // ToolTable stay valid.
        std::copy(source.begin(), source.end(), tables[i].begin());
    }
}

bool SetToolEntryWord(std::span<ToolWord> table, ToolWord command, int word, ToolWord value)
{
    if (word < 0 || word >= kToolEntryWords) return false;
    for (std::size_t i = kToolTableHeaderWords; i < table.size() && table[i] != kToolTableEnd; i += kToolEntryWords) {
        if (i + kToolEntryWords > table.size()) return false;
        // Command 0 is refused because it would match a group header. In a table whose first group
        // starts at word 6, its first tool starts at word 11, so word 1 of that tool is table word
        // 12.
        if (table[i] == command && command != kToolGroupHeader) {
            table[i + static_cast<std::size_t>(word)] = value;
            return true;
        }
    }
    return false;
}

bool ParseToolTable(std::span<const ToolWord> words, CKVToolTableHeader& header, std::vector<CKVToolGroup>& groups)
{
    groups.clear();
    // The shortest table is a header and the end word, 7 words in all; it parses to no groups.
    if (words.size() < kToolTableHeaderWords + 1) return false;
    header.blankBitmap = words[0];
    header.blankCursor = words[1];
    std::copy(words.begin() + 2, words.begin() + kToolTableHeaderWords, header.faces);
    std::size_t i = kToolTableHeaderWords;
    while (i < words.size()) {
        // The end word stands alone, so it is tested before the check that a full five-word entry
        // remains.
        if (words[i] == kToolTableEnd) return true;
        if (i + kToolEntryWords > words.size()) break;
        const auto e = words.subspan(i, kToolEntryWords);
        if (e[0] == kToolGroupHeader) {
            groups.push_back(CKVToolGroup{e[1], e[2], e[3], e[4], {}});
        } else {
            if (groups.empty()) break;
            groups.back().tools.push_back(CKVToolEntry{e[0], e[1], e[2], e[3], e[4]});
        }
        i += kToolEntryWords;
    }
    // Groups read before the fault are dropped, but the header keeps what was read.
    groups.clear();
    return false;
}
