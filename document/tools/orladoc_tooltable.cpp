// The drawing tools' command table: each tool command re-enters its handler.
#include "document/core/orladoc.h"
#include "dialogs/tools/toolids.h"
#include "shell/commandids.h"
#include "document/core/cmdstateids.h"   // the select objects tool

void COrlaDoc::InstallToolCommands()
{
    // >>> line tools: one OnCommandId line per tool command >>>
    OnCommandId(kToolSingleLine, [this] { OnDrawSingleLine(); });
    OnCommandId(kToolSingleLineMenu, [this] { OnDrawSingleLine(); });
    OnCommandId(kToolConnectedLines, [this] { OnDrawConnectedLines(); });
    OnCommandId(kToolConnectedLinesMenu, [this] { OnDrawConnectedLines(); });
    OnCommandId(kToolLinePointAngleLength, [this] { OnDrawLinePointAngleLength(); });
    OnCommandId(kToolAngleToLine, [this] { OnDrawLineAngleToLine(); });
    OnCommandId(kToolNormalOnObject, [this] { OnDrawLineOnObject(FALSE); });
    OnCommandId(kToolTangentOnObject, [this] { OnDrawLineOnObject(TRUE); });
    OnCommandId(kToolNormalFromPoint, [this] { OnDrawLineFromPoint(FALSE); });
    OnCommandId(kToolTangentFromPoint, [this] { OnDrawLineFromPoint(TRUE); });
    OnCommandId(kToolNormalAngleLength, [this] { OnDrawLineAtAngleOnObject(FALSE); });
    OnCommandId(kToolTangentAngleLength, [this] { OnDrawLineAtAngleOnObject(TRUE); });
    InstallToolDialogCommands();
    // <<< end of the line tools <<<
    // >>> text tools: one OnCommandId line per tool command >>>
    OnCommandId(kToolTextByVariable, [this] { OnPlaceText(FALSE); });
    OnCommandId(kCmdDrawText, [this] { OnPlaceText(FALSE); });
    OnCommandId(kToolBoardText, [this] { OnPlaceText(TRUE); });
    OnCommandId(kToolTextBox, [this] { OnDrawTextBox(); });
    OnCommandId(kToolTextAlongPath, [this] { PlaceTextAlongPath(m_eventDrawParams, CDRect(), FALSE); });
    OnCommandId(kToolFitTextAlongPath, [this] { PlaceTextAlongPath(m_eventDrawParams, CDRect(), TRUE); });
    // <<< end of the text tools <<<
    // >>> select objects tool: the resting tool, its frame buttons and node-edit mode >>>
    OnCommandId(kCmdSelectObjects, [this] { OnSelectObjects(); });
    OnCommandId(kCmdStartEdit, [this] { OnStartEdit(); });
    OnCommandId(kCmdNodeEditLast, [this] { OnEndEdit(); });
    OnCommandId(cmdstate::kDuplicateSelection, [this] { OnDuplicate(); });
    OnCommandId(cmdstate::kFlipHorizontal, [this] { OnFlipHorizontal(); });
    OnCommandId(cmdstate::kFlipVertical, [this] { OnFlipVertical(); });
    // <<< end of the select objects tool <<<
}
