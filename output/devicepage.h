#pragma once
// The page fields that a device reads and fills: the part of the page set-up's sheet preset
// that describes the sheet, the plot area on it and the registration marks. The document's
// sheet preset carries these fields and hands them to the device operations.
#include "foundation/sheetkind.h"
#include "platform/base/cstring.h"

class CDevicePage {
public:
    int m_nType = kSheetUser;
    CString m_strName;
    double m_dSheetWidth = 0, m_dSheetHeight = 0;
    double m_dPlotWidth = 0, m_dPlotHeight = 0;
    double m_dPlotX = 0, m_dPlotY = 0;
    BOOL m_bOffsetsNegative = FALSE;
    BOOL m_bRotated = FALSE;
    BOOL m_bOrigin9 = FALSE;
    BOOL m_bUseMarks = FALSE;
    int m_nMarkType = 0;
    double m_dMarkDistanceX = 0, m_dMarkDistanceY = 0;
    double m_dMarkPositionX = 0, m_dMarkPositionY = 0;
    double m_dMarkLength = 0, m_dMarkLineWidth = 0;
};
