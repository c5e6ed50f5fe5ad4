#pragma once
// Which menu and tool commands an edition lacks, and which can never be hidden by the
// user's menu customisation. The main frame copies these lists into its frame base.
#include <vector>

#include "platform/base/wintypes.h"

struct CEditionCommandLists {
    std::vector<WORD> EditionExcluded;   // commands absent from the edition (an id may repeat)
    std::vector<WORD> FixedCommands;     // commands taken out of the user's hidden list
};

// The lists of an edition, before the make-layer adjustment; numbers outside 0..9 give the
// lists of edition 1.
CEditionCommandLists BuildEditionCommandLists(int edition);

// Adjusts the make-layer visibility commands to the application's make-layer setting:
// with 0 (make layers are not drawing layers) they leave the edition; with 1 they come back,
// also out of the user's hidden commands. Nothing happens outside the board layer scheme.
// TRUE when the frame must apply the excluded list to its menus again.
BOOL UpdateMakeLayerCommands(CEditionCommandLists& lists, std::vector<WORD>& hiddenCommands,
                             BOOL boardLayers, int makeLayerSetting);

// FALSE when the command is in the excluded list.
BOOL IsCommandInEdition(const CEditionCommandLists& lists, WORD command);
