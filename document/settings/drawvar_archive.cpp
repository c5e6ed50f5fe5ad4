// The stored form of the tool variables. One version covers the whole record; each later
// version appends or inserts fields, and fields an older record lacks keep the defaults of a
// new document.
#include <algorithm>

#include "document/settings/drawvar.h"
#include "document/settings/drawvar_io.h"
#include "document/settings/settingsconst.h"
#include "document/settings/settingsenv.h"
#include "foundation/recordschema.h"
#include "shell/kvproginfo.h"

namespace {

// Text kinds the path and envelope templates carry in memory; both are stored as linear text.
constexpr int kPathTextKind = 2;
// Store and Load write these kinds back as fixed numbers, so they must match what SetDefaults
// gives the two templates.
constexpr int kEnvelopeTextKind = 1;
constexpr int kStoredTextKind = 0;

// Versions at which fields appeared (or, for the obsolete ones, the last that held them).
enum DrawVarVersion : WORD {
    // Versions 27 and 29 have no name because Exchange tests for neither: it treats a record of
    // version 27 like 26 and one of 29 like 28.
    kV1 = 1, kV2 = 2, kV3 = 3, kV4 = 4, kV5 = 5, kV6 = 6, kV7 = 7, kV8 = 8, kV9 = 9, kV10 = 10,
    kV11 = 11, kV12 = 12, kV13 = 13, kV14 = 14, kV15 = 15, kV16 = 16, kV17 = 17, kV18 = 18,
    kV19 = 19, kV20 = 20, kV21 = 21, kV22 = 22, kV23 = 23, kV24 = 24, kV25 = 25, kV26 = 26,
    kV28 = 28, kV30 = 30, kV31 = 31,
};

// Exchange passes this limit to CheckStoredIndex with 0 as the lowest kind, so a new arc kind
// needs it raised; the limit for arrows works the same way.
constexpr int kArcKindLast = 2;
constexpr int kDimArrowKindLast = 2;

// The inline vectorisation presets of versions 19 and 20 and their present numbers.
int MapOldVectorisePreset(int preset)
{
    // Old 2 and 3 change places, 4 becomes 1, and 5 and 6 move down by one; other numbers pass
    // unchanged. It must be applied only once, since a second pass would turn an old 2, by then 3,
    // back into 2.
    switch (preset) {
    case 2: return 3;
    case 3: return 2;
    case 4: return 1;
    case 5: return 4;
    case 6: return 5;
    default: return preset;
    }
}

}  // namespace

void CDrawVar::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // Each lambda works on the flag pointer that ArchiveRecord hands it and not on abortFlag, so
    // an abort inside Store or Load is noted where ArchiveRecord asked for it.
    ArchiveRecord(ar, abortMode, abortFlag, [&](int* flag) { Store(ar, abortMode, flag); },
                  [&](int* flag) { Load(ar, abortMode, flag); });
}

void CDrawVar::Store(CArchive& ar, int abortMode, int* abortFlag)
{
    // The save level picks the version from a table. Exchange then leaves out the members that
    // version does not have, and they come back as defaults when the file is loaded.
    const WORD version = kDrawVarVersionByLevel[CurrentSaveLevel()];
    ar << version;
    // The path and envelope templates are written as linear text and get their kinds back.
    m_pathText.m_kind = kStoredTextKind;
    m_envelopeText.m_kind = kStoredTextKind;
    // A destructor puts the kinds back, so it also happens when Exchange stops early or an
    // exception leaves Store. Until then the two templates of the live drawing count as linear
    // text, so nothing that runs during the save may rely on their kinds.
    struct KindRestorer {
        CDrawVar& v;
        ~KindRestorer()
        {
            v.m_pathText.m_kind = kPathTextKind;
            v.m_envelopeText.m_kind = kEnvelopeTextKind;
        }
    } restore{*this};
    CRecordIo io(ar, abortMode, abortFlag);
    if (!Exchange(io, version))
        return;
    PollAbort(abortMode, abortFlag);
}

void CDrawVar::Load(CArchive& ar, int abortMode, int* abortFlag)
{
    // Runs before any field is read, because Exchange does not touch a member that the stored
    // version lacks. Passing 1 gives such members the edition's values.
    SetDefaults(1);
    const WORD version = ReadSchema(ar, kV1, kDrawVarVersionNewest, this);
    CRecordIo io(ar, abortMode, abortFlag);
    // Kept in a variable so that both kinds are put back before the return below. The templates
    // were stored as linear text, and an aborted load would otherwise leave them so.
    const bool complete = Exchange(io, version);
    m_pathText.m_kind = kPathTextKind;
    m_envelopeText.m_kind = kEnvelopeTextKind;
    // After an abort the object holds a mixture of read values and defaults, and the edition
    // limits have not been applied to it.
    if (!complete)
        return;
    // Has to wait until the stored values are in place, because the limits overrule the record,
    // for instance where it names a drawing layer outside the edition's range.
    ApplyEditionLimits();
    PollAbort(abortMode, abortFlag);
}

// Rows in stored order; FALSE when an abort stopped the record at a check point.
bool CDrawVar::Exchange(CRecordIo& io, WORD v)
{
    // One list of rows serves both directions. The order, width and version test of each row are
    // the file format, so swapping two rows would misread existing files. Steps under loading
    // adjust values that came from a file and are passed over on a save.
    const bool loading = io.Loading();

    // A nonzero result from Object ends the record. Since || works from left to right, the objects
    // lie in the file in the order of the condition.
    if (io.Object(m_locate) || io.Object(m_pen))
        return false;
    io.Double(m_thickWidth);
    if (io.Object(m_brush) || io.Object(m_solidBrush) || io.Object(m_hatchBrush))
        return false;
    // Version 25 brought the graduated and pattern brushes and version 26 put the texture brush
    // between them, so the three tests cannot be merged. Older records leave these brushes as
    // SetDefaults made them. The text, boundary fill and dimension brushes follow the same scheme.
    if (v >= kV25 && io.Object(m_gradBrush))
        return false;
    if (v >= kV26 && io.Object(m_textureBrush))
        return false;
    if (v >= kV25 && io.Object(m_patternBrush))
        return false;
    io.Double(m_fillDlgWidth);
    // Records up to version 13 hold five bytes here that no member takes; without the skip the
    // line length would be read from the wrong place.
    if (v <= kV13)
        io.SkipBytes(5);
    io.Double(m_lineLength);
    io.Double(m_lineAngle);
    io.Double(m_angleLineLength);
    io.Double(m_angleLineAngle);
    io.Double(m_dividerLength);
    io.Word(m_dividerCount);
    io.Double(m_chamfer1);
    io.Double(m_chamfer2);
    io.Double(m_circleRadius);
    io.Double(m_circleStart);
    io.Byte(m_circleClockwise);
    io.Double(m_arcRadius);
    io.Double(m_arcStart);
    io.Double(m_arcIncluded);
    io.Byte(m_arcClockwise);
    io.Byte(m_arcMinor);
    io.Word(m_arcOutlineKind);
    io.Word(m_arcFilledKind);
    // m_arcKind has no place in the record. It is worked out here because m_brush and both kinds
    // have been read by now: a filled brush with a filled kind of 1 gives 1.
    if (loading) {
        CheckStoredIndex(m_arcOutlineKind, 0, kArcKindLast);
        CheckStoredIndex(m_arcFilledKind, 0, kArcKindLast);
        UpdateArcKind();
    }
    // Declared beside the arc radius but stored after the arc kinds. Records before version 11
    // keep the default fillet radius.
    if (v >= kV11)
        io.Double(m_filletRadius);
    io.Word(m_polySides);
    io.Double(m_polyStart);
    io.Double(m_polySide);
    io.Double(m_polyInner);
    io.Double(m_polyOuter);
    io.Byte(m_polyClockwise);

    io.Double(m_textThickWidth);
    if (io.Object(m_textBrush) || io.Object(m_textHatchBrush))
        return false;
    if (v >= kV25 && io.Object(m_textGradBrush))
        return false;
    if (v >= kV26 && io.Object(m_textTextureBrush))
        return false;
    if (v >= kV25 && io.Object(m_textPatternBrush))
        return false;
    io.Double(m_textFillDlgWidth);
    // The path and envelope templates pass through as linear text, and Store and Load give them
    // their kinds back. m_boardText is not in the record, so after a load it comes from
    // SetDefaults.
    if (io.Object(m_text) || io.Object(m_boxText) || io.Object(m_pathText) || io.Object(m_envelopeText))
        return false;

    if (io.Object(m_bfillPen))
        return false;
    io.Double(m_bfillThickWidth);
    if (io.Object(m_bfillBrush) || io.Object(m_bfillSolidBrush) || io.Object(m_bfillHatchBrush))
        return false;
    if (v >= kV25 && io.Object(m_bfillGradBrush))
        return false;
    if (v >= kV26 && io.Object(m_bfillTextureBrush))
        return false;
    if (v >= kV25 && io.Object(m_bfillPatternBrush))
        return false;
    io.Double(m_bfillDlgWidth);
    io.Byte(m_bfillLocateOrigin);
    io.Word(m_bfillReserved1);
    // A stored 0 is taken as 1, the value SetDefaults gives.
    if (loading && m_bfillReserved1 == 0)
        m_bfillReserved1 = 1;
    io.Byte(m_bfillReserved2);
    io.Double(m_bfillReserved3);
    io.Byte(m_bfillReserved4);
    io.Byte(m_bfillReserved5);
    if (v >= kV12)
        io.Byte(m_bfillReserved6);
    // Records before version 26 keep the edition's default, and ApplyEditionLimits may put that
    // default back for later ones too.
    if (v >= kV26)
        io.Byte(m_lockFill);

    io.Byte(m_moveRepeat);
    io.Word(m_moveCount);
    io.Byte(m_mirrorRepeat);
    io.Byte(m_rotateRepeat);
    io.Word(m_rotateCount);
    io.Double(m_rotateAngle);
    io.Byte(m_sizeRepeat);
    io.Word(m_sizeCount);
    io.Double(m_sizeX);
    io.Double(m_sizeY);
    if (v >= kV8 && v <= kV11) {
        int first = 0;
        io.Byte(first);
        m_sizeOptions.m_options[0] = first;
    }
    // From version 12 the whole options object takes the place of the single byte of versions 8 to
    // 11. Records before version 8 hold neither.
    if (v >= kV12 && io.Object(m_sizeOptions))
        return false;
    io.Byte(m_stretchRepeat);
    io.Word(m_stretchCount);
    io.Double(m_stretchFactor);
    io.Byte(m_shearRepeat);
    io.Word(m_shearCount);
    io.Double(m_shearAngle);
    // An angle from a file is pulled to the nearer limit and not refused.
    if (loading)
        m_shearAngle = std::clamp(m_shearAngle, -kShearLimit, kShearLimit);
    io.Byte(m_distortRepeat);
    io.Word(m_distortCount);
    io.Word(m_arrayColumns);
    io.Word(m_arrayRows);
    io.Double(m_arrayDX);
    io.Double(m_arrayDY);
    io.Byte(m_circArrayRepeat);
    io.Word(m_circArrayCount);
    io.Double(m_circArrayAngle);
    if (v >= kV6)
        io.Byte(m_mouldRepeat);
    // These three came together in version 20; with an older record the matrix stays the identity.
    if (v >= kV20) {
        io.Byte(m_matrixRepeat);
        io.Word(m_matrixCount);
        if (io.Object(m_matrix))
            return false;
    }

    if (v >= kV7)
        io.Byte(m_extrudeRetain);
    io.Byte(m_extrudeJoin);
    io.Double(m_extrudeArcAngle);
    io.Double(m_isoStart);
    io.Double(m_isoFinish);
    io.Byte(m_isoRetain);
    io.Byte(m_isoRightHand);
    io.Byte(m_isoJoin);
    io.Double(m_isoArcAngle);
    if (v >= kV7) {
        io.Byte(m_isoHavePoints);
        io.Byte(m_isoUseLast);
        // The point is in the record only when the flag before it is set, so the flag has to come
        // first and the record varies in length. With the flag clear, a load leaves the point at
        // 0, 0. The perspective points below follow the same rule.
        if (m_isoUseLast && io.Object(m_isoRefPoint))
            return false;
    }
    io.Double(m_oblStart);
    io.Double(m_oblFinish);
    io.Byte(m_oblRetain);
    io.Byte(m_oblRightHand);
    io.Byte(m_oblJoin);
    io.Double(m_oblArcAngle);
    io.Double(m_persp1Start);
    io.Double(m_persp1Finish);
    io.Byte(m_persp1Retain);
    io.Byte(m_persp1RightHand);
    io.Byte(m_persp1Join);
    io.Double(m_persp1ArcAngle);
    if (v >= kV7) {
        io.Byte(m_persp1HavePoints);
        io.Byte(m_persp1UseLast);
        if (m_persp1UseLast && (io.Object(m_persp1Point1) || io.Object(m_persp1Point2)))
            return false;
    }
    io.Double(m_persp2Start);
    io.Double(m_persp2Finish);
    io.Byte(m_persp2Retain);
    io.Byte(m_persp2RightHand);
    io.Byte(m_persp2Join);
    io.Double(m_persp2ArcAngle);
    if (v >= kV7) {
        io.Byte(m_persp2HavePoints);
        io.Byte(m_persp2UseLast);
        if (m_persp2UseLast &&
            (io.Object(m_persp2Point1) || io.Object(m_persp2Point2) || io.Object(m_persp2Point3)))
            return false;
    }
    io.Double(m_revolveStep);
    io.Byte(m_revolveEllipses);
    // Older records have a byte in this place that is not taken as the retain choice. The member
    // keeps its default 0, and the rows after it stay aligned.
    if (v >= kV7) {
        io.Byte(m_revolveRetain);
    } else {
        io.SkipBytes(1);
    }
    io.Byte(m_revolveJoin);
    io.Double(m_revolveArcAngle);

    io.Double(m_reserved1);
    io.Byte(m_printPageChoice);
    if (v >= kV11)
        io.Byte(m_outputFit);
    io.Byte(m_sheetFlag);
    if (v == kV1)
        io.SkipWord();
    if (v >= kV10)
        io.Byte(m_outputToFile);
    if (v >= kV28)
        io.Byte(m_deviceFlag);

    // Later versions inserted fields inside the contour groups and not behind them. The closed
    // group has three fields from version 2, four from 25 and five from 30, which is why each
    // group is split over several tests.
    if (v >= kV2) {
        io.Double(m_contClosedSpacing);
        io.Word(m_contClosedMax);
        io.Word(m_contClosedPath);
    }
    if (v >= kV25)
        io.Byte(m_contClosedCompensate);
    if (v >= kV30)
        io.Byte(m_contClosedManual);
    if (v >= kV2) {
        io.Double(m_contSelSpacing);
        io.Word(m_contSelMax);
        io.Word(m_contSelPath);
    }
    if (v >= kV4)
        io.Word(m_contSelOutside);
    if (v >= kV25)
        io.Byte(m_contSelCompensate);
    if (v >= kV30)
        io.Byte(m_contSelManual);
    if (v >= kV2) {
        io.Double(m_contSingleSpacing);
        io.Word(m_contSingleMax);
        io.Word(m_contSinglePath);
    }
    if (v >= kV25)
        io.Byte(m_contSingleCompensate);
    if (v >= kV4) {
        io.Double(m_contTextSpacing);
        io.Word(m_contTextMax);
        io.Word(m_contTextPath);
        io.Word(m_contTextOutside);
    }
    if (v >= kV25)
        io.Byte(m_contTextCompensate);
    if (v >= kV30)
        io.Byte(m_contTextManual);
    if (v >= kV19) {
        io.Double(m_contBmpSpacing);
        io.Word(m_contBmpMax);
        io.Word(m_contBmpPath);
        io.Word(m_contBmpOutside);
    }
    if (v >= kV21)
        io.Byte(m_contBmpExcludeBg);
    if (v >= kV30)
        io.Byte(m_contBmpManual);
    // Version 3 alone holds a word and a double here; from version 4 they are gone.
    if (v == kV3) {
        io.SkipWord();
        io.SkipDouble();
    }

    // The kind is declared first in CDrawExplodeOptions but stored last. Version 3 holds the
    // remove fills choice and the kind; version 12 put the line styles in front, and version 13
    // the separate fills between the two.
    if (v >= kV12)
        io.Byte(m_explodeLineStyles);
    if (v >= kV3)
        io.Byte(m_explodeRemoveFills);
    if (v >= kV13)
        io.Byte(m_explodeSeparateFills);
    if (v >= kV3)
        io.Word(m_explodeKind);

    if (v >= kV5) {
        io.Double(m_dimThickWidth);
        if (io.Object(m_dimBrush) || io.Object(m_dimHatchBrush))
            return false;
    }
    if (v >= kV25 && io.Object(m_dimGradBrush))
        return false;
    if (v >= kV26 && io.Object(m_dimTextureBrush))
        return false;
    if (v >= kV25 && io.Object(m_dimPatternBrush))
        return false;
    if (v >= kV5) {
        io.Double(m_dimFillDlgWidth);
        io.Word(m_dimArrowKind);
        if (loading)
            CheckStoredIndex(m_dimArrowKind, 0, kDimArrowKindLast);
        io.Double(m_dimArrowLength);
        io.Double(m_dimArrowAngle);
        io.Double(m_dimGap);
        io.Byte(m_dimProjFixed);
        io.Double(m_dimProjLength);
        io.Byte(m_dimAutoMeasure);
        io.Byte(m_dimAutoUnits);
        io.Double(m_dimScaleWorld);
        io.Double(m_dimScaleDim);
    }
    if (v >= kV14) {
        io.Byte(m_dimMatchColours);
        if (io.Object(m_dimPen))
            return false;
    } else if (v >= kV5 && loading) {
        // Versions 5 to 13 hold dimension settings but no colour choice, and a load sets it to 0
        // in place of the default 1. Below version 5 there is no dimension group at all, so the
        // default 1 stays.
        m_dimMatchColours = 0;
    }
    if (v >= kV5) {
        io.Word(m_dimLengthUnit);
        io.Word(m_dimLengthPrec);
        io.Word(m_dimAngleUnit);
        io.Word(m_dimAnglePrec);
        // The old unit number is turned into degrees, so a load never leaves it in the member.
        if (loading && m_dimAngleUnit == kDimAngleUnitOld)
            m_dimAngleUnit = kDimAngleUnitDegrees;
    }
    // Older records keep the diameter sign and the R of SetDefaults.
    if (v >= kV26) {
        io.String(m_dimDiaPrefix);
        io.String(m_dimRadPrefix);
    }
    if (v >= kV5 && io.Object(m_dimNumberDisplay))
        return false;
    if (v >= kV12 && io.Object(m_dimTextOffset))
        return false;
    if (v >= kV5 && io.Object(m_dimText))
        return false;

    if (v >= kV6) {
        io.Byte(m_delPartSingle);
        io.Double(m_dupOffsetX);
        io.Double(m_dupOffsetY);
    }
    if (v >= kV8 && v <= kV11) {
        int first = 0;
        io.Byte(first);
        m_selSizeOptions.m_options[0] = first;
    }
    if (v >= kV12 && io.Object(m_selSizeOptions))
        return false;
    if (v >= kV6)
        io.Byte(m_reserved4);
    if (v >= kV7) {
        io.Double(m_ptDistDistance);
        io.Word(m_ptDistCount);
        io.Byte(m_ptDistPaths);
        // Kept as a double although it is a count; reading it as a word would shift the rows after
        // it.
        io.Double(m_ptDivCount);
        io.Byte(m_ptDivPaths);
        io.Double(m_ptAngAngle);
        io.Word(m_ptAngCount);
    }
    if (v >= kV9)
        io.Word(m_redrawMode);
    if (v >= kV12) {
        io.Word(m_dblPlacement);
        io.Double(m_dblWidth);
        io.Word(m_dblCorner);
        io.Word(m_dblStartCap);
        io.Double(m_dblStartCapWidth);
        io.Double(m_dblStartCapHeight);
        io.Word(m_dblEndCap);
        io.Double(m_dblEndCapWidth);
        io.Double(m_dblEndCapHeight);
    }

    if (v >= kV15) {
        io.Word(m_padLayer);
        // The array size decides how many pads are in the record, so changing kPadTemplateCount
        // would change the layout from version 15 on. The filter flags below depend on
        // kPadFilterCount in the same way.
        for (CPad& pad : m_pads)
            if (io.Object(pad))
                return false;
    }
    if (v >= kV17)
        for (int& f : m_padFilter)
            io.Byte(f);
    if (v >= kV15) {
        io.Word(m_boardLayer);
        io.Double(m_trackWidth);
        io.Double(m_trackWidth2);
        io.Word(m_drawingLayer);
        if (io.Object(m_drawingPen) || io.Object(m_drawingBrush))
            return false;
        // A save writes the constant; a load reads the word into this local and drops it, which
        // only keeps the position right.
        int obsoleteLayer = kObsoleteLayerWritten;
        io.Word(obsoleteLayer);
        io.Word(m_foregroundSide);
        if (loading && m_foregroundSide == 0) {
            // A drawing saved without a side takes the edition's output pass order, not the
            // side a new drawing starts with.
            const int edition = EditionProfile().OutputPassMode;
            // The views know no sides but 1 and 2, so any other mode leaves the 0 in place.
            if (edition == 1 || edition == 2)
                m_foregroundSide = edition;
        }
    } else if (loading) {
        // Records before version 15 have no separate drawing pen and brush, so both start from the
        // general ones, which were read at the head of the record.
        m_drawingPen = m_pen;
        m_drawingBrush.CopyFrom(m_brush);
    }
    // Versions 16 and 17 hold one unused byte where version 18 and later hold the word of
    // m_reserved5.
    if (v == kV16 || v == kV17)
        io.SkipBytes(1);
    if (v >= kV18)
        io.Word(m_reserved5);
    if (v >= kV16) {
        io.Byte(m_boardOption);
        io.Double(m_printPercent);
        // The byte of versions 16 and 17 is read but its value is replaced by 1, which
        // ApplyEditionLimits sets to 0 in an edition without BoardSwitchA.
        if (loading && v <= kV17)
            m_boardOption = 1;
    }
    if (v >= kV15) {
        io.Word(m_reserved6);
        io.Byte(m_pcbMakeOption);
        io.Byte(m_savedMarker);
    }

    // Comes before the versioned rows so that records before version 19, which hold no
    // vectorisation values, end with the default preset.
    if (loading)
        InitVectorise(kVectoriseDefault);
    if (v >= kV19 && v <= kV21) {
        int preset = 0;
        io.Word(preset);
        // Versions 19 and 20 number the presets the old way, so a stored 4 loads as 1, and they
        // hold two more fields that no member takes. Version 21 already has the present numbers.
        if (v <= kV20) {
            preset = MapOldVectorisePreset(preset);
            io.SkipBytes(2);
            io.SkipDWord();
        }
        m_vectorise.m_preset = preset;
        m_vectorise.LoadOptions(io.Archive());
    }
    if (v >= kV22) {
        if (io.Object(m_vectorise))
            return false;
        io.Word(m_saveOption);
    }
    if (v >= kV23)
        io.Byte(m_clipRetain);
    // Version 23 has an unused word where version 24 and later hold m_clipMask, so a record of
    // version 23 keeps the default mask 0 but brings its own side.
    if (v == kV23)
        io.SkipWord();
    if (v >= kV24)
        io.Word(m_clipMask);
    if (v >= kV23)
        io.Word(m_clipInside);
    if (v >= kV24) {
        io.Word(m_deleteEnclosure);
        io.Word(m_selectEnclosure);
    }
    // Options and values alternate in the file, as in the class declaration, while SetDefaults
    // sets them in two groups.
    if (v >= kV26) {
        io.Byte(m_addCharsOption);
        io.Word(m_cellKind);
        io.Byte(m_cellOpt1);
        io.Double(m_cellVal1);
        io.Byte(m_cellOpt2);
        io.Double(m_cellVal2);
        io.Byte(m_cellOpt3);
        io.Double(m_cellVal3);
        io.Byte(m_cellOpt4);
        io.Double(m_cellVal4);
    }
    if (v >= kV30) {
        // The export option comes first in the file although it is declared after the resolution
        // and background.
        io.Word(m_exportOption);
        io.Word(m_exportDpi);
        io.DWord(m_exportBackground);
        io.Word(m_exportDpi2);
        io.DWord(m_exportBackground2);
        io.Byte(m_silhOption);
        io.DWord(m_silhColour);
        io.DWord(m_silhValue);
    }
    // Older records keep the defaults, which are 0 apart from an m_spaceLocation of 1.
    if (v >= kV31) {
        io.Word(m_alignKind);
        io.Word(m_alignLocation);
        io.Word(m_matchKind);
        io.Word(m_matchLocation);
        io.Word(m_spaceKind);
        io.Word(m_spaceLocation);
    }
    // Reached only when no object stopped the record. The callers make the closing abort poll
    // themselves.
    return true;
}
