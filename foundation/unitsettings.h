#pragma once
// The application's unit settings: which units the edition offers and the choices of a new
// drawing. They belong to the application object, which installs its record at start-up; the
// unit set reads them through UnitSettings().
#include "foundation/unitids.h"

struct CKVUnitSettings {
    // 1: millimetres and inches; 2: millimetres, centimetres and inches; other: every length unit.
    int m_lengthUnitSet = 0;
    // 1: degrees and degrees-minutes; 2: every angle unit but the bearing; other: all of them.
    int m_angleUnitSet = 0;
    int m_defaultLengthUnit = IDU_MILLIMETRES;
    int m_defaultLengthPrecision = IDP_DECIMALS_2;
    int m_defaultAngleUnit = IDU_DEGREES;
    int m_defaultOrientation = IDU_ORIENT_ANTICLOCKWISE;
    int m_defaultAnglePrecision = IDP_DECIMALS_2;
    int m_defaultFeedUnit = IDU_MM_PER_SECOND;
    int m_defaultFeedPrecision = IDP_DECIMALS_1;
    int m_defaultAreaUnit = IDU_SQ_MILLIMETRES;
    int m_defaultAreaPrecision = IDP_DECIMALS_2;
    char m_decimalPoint = '.';
};

// The settings of the running application (a default record when none is installed).
CKVUnitSettings& UnitSettings();
// Installs the application's record; nullptr goes back to the default record.
void InstallUnitSettings(CKVUnitSettings* settings);
