#pragma once
// The group's kinds, mask senses and the words of its records.
#include "platform/base/wintypes.h"

// What a group is: a plain group, or a board component carrying its name.
enum GroupKind : int {
    kGroupPlain = 0,
    kGroupComponent = 1,
};

// Which side of the mask path shows: "Mask outside" hides what lies outside the mask (the
// members show inside it), "Mask inside" hides what lies inside.
enum MaskSense : int {
    kMaskOutside = 0,
    kMaskInside = 1,
};

// The class records of the group and of the component information.
inline constexpr UINT kGroupClassSchema = 1;
inline constexpr UINT kGroupComponentClassSchema = 1;

// The group's own record schemas, by what they carry after the shape part:
// 1 the members only; 2 a spare word, the kind and the component name; 3 as 2 with the mask;
// 4 the kind, the component record and the mask. 3 is only read.
inline constexpr WORD kGroupSchemaMembersOnly = 1;
inline constexpr WORD kGroupSchemaKindAndName = 2;
inline constexpr WORD kGroupSchemaNameAndMask = 3;
inline constexpr WORD kGroupSchemaCurrent = 4;
// The spare word of schemas 2 and 3, written as 1 and skipped on reading.
inline constexpr WORD kGroupSpareWordValue = 1;
// The component record's own schema.
inline constexpr WORD kGroupComponentSchema = 1;
// The byte that says a mask path follows.
inline constexpr BYTE kGroupMaskPresent = 1;
inline constexpr BYTE kGroupMaskAbsent = 0;

// Members grow a hundred nodes at a time.
inline constexpr int kGroupMemberBlock = 100;
// How far beyond the members the outside of a "Mask inside" clip region reaches, in device
// units (scaled by the drawing context's scale factors).
inline constexpr double kMaskInsideMargin = 10.0;
// Delete Part widens the pick by this much on every side so that a pick on an edge holds.
inline constexpr double kGroupPickWidening = 1e-6;
// The transform parameters' option that asks a masked object to rebuild its visible pieces
// (the second of their flags, set by default).
inline constexpr int kRebuildPiecesOption = 1;
// The locate switches a group answers to: plain groups, components, masked objects, and the
// search for masks, in which a masked object is found by its pieces with the default switches.
inline constexpr int kLocateModeGroups = 13;
inline constexpr int kLocateModeComponents = 19;
inline constexpr int kLocateModeMaskedObjects = 18;
inline constexpr int kLocateModeMaskSearch = 20;
