/*
 * Checks the record in which CDrawVar keeps its tool settings, together with its defaults, its
 * limits per edition and its rescaling. Hand builds the bytes of a chosen record version
 * independently of the class, and the tests compare them with what Store writes or feed them to
 * Load and look at the resulting fields. Distinct moves many fields to values of their own first,
 * so a row that is missing or out of order shows up as a wrong number. Defaults and limits come
 * from the shared edition profile and from m_app, so a test sets those up before it calls
 * SetDefaults(1), Load or ApplyEditionLimits.
 */
#include <memory>

#include "document/settings/drawvar.h"
#include "settingstest.h"
#include "shell/kvproginfo.h"
#include "tests/support/mutation.h"

using namespace settingstest;

namespace {

// Fixture that builds expected records. E produces the bytes of one embedded object, and Hand
// strings those together with plain fields in stored order.
class ToolVariablesTest : public SettingsTest {
protected:
    // Records of other classes embedded in the tool variables, as those classes write them.
    template <typename T>
    Bytes E(T& object, int level)
    {
        // The save level is an application-wide setting, so it is noted before the embedded object
        // is stored and put back afterwards. Hand calls E many times in one record, and none of
        // those calls may leave a different level behind for the code that runs next.
        const WORD keep = m_app.Settings.m_saveAsVersion;
        Bytes b = Store(object, level);
        m_app.Settings.m_saveAsVersion = keep;
        return b;
    }

    // The record of a version, written row by row in the order and widths of the stored
    // layout, from the values of the object. Embedded records are written at `level`.
    Bytes Hand(CDrawVar& d, unsigned v, int level)
    {
        // The version `v` decides which rows appear, while `level` decides how the embedded
        // objects are written. The two are independent: Hand(d, 14, 2) gives a version 14 layout
        // holding embedded records in their level 2 form.
        Rec r;
        // Shorthand for an embedded record. It takes a non-const reference because E and Store do,
        // which is one reason why Hand cannot accept a const CDrawVar.
        auto obj = [&](auto& o) { r.Raw(E(o, level)); };
        r.W(v);                                                        // 1
        obj(d.m_locate);                                               // 2
        obj(d.m_pen);
        r.D(d.m_thickWidth);                                           // 3
        obj(d.m_brush); obj(d.m_solidBrush); obj(d.m_hatchBrush);      // 4
        // Gradient and pattern brushes arrived together in version 25, and version 26 put the
        // texture brush between them. The conditions must stay in this order: a version 25 record
        // has gradient then pattern, a version 26 record gradient, texture, pattern. The text,
        // boundary fill and dimension brushes below follow the same scheme.
        if (v >= 25) obj(d.m_gradBrush);                               // 5
        if (v >= 26) obj(d.m_textureBrush);                            // 6
        if (v >= 25) obj(d.m_patternBrush);                            // 7
        r.D(d.m_fillDlgWidth);                                         // 8
        // Up to version 13 these five bytes come before the line length. A loader that failed to
        // skip them would read m_lineLength from the wrong place, which is why the version 13
        // check looks at that field.
        if (v <= 13) r.Zeros(5);                                       // 9 obsolete
        r.D(d.m_lineLength).D(d.m_lineAngle).D(d.m_angleLineLength).D(d.m_angleLineAngle).D(d.m_dividerLength);  // 10
        r.W(d.m_dividerCount);                                         // 11
        r.D(d.m_chamfer1).D(d.m_chamfer2).D(d.m_circleRadius).D(d.m_circleStart);   // 12
        r.B(d.m_circleClockwise);                                      // 13
        r.D(d.m_arcRadius).D(d.m_arcStart).D(d.m_arcIncluded);         // 14
        r.B(d.m_arcClockwise).B(d.m_arcMinor);                         // 15
        // Both arc kinds are stored, but m_arcKind itself has no row. After a load it is worked
        // out from these two, depending on whether the brush fills.
        r.W(d.m_arcOutlineKind).W(d.m_arcFilledKind);                  // 16
        if (v >= 11) r.D(d.m_filletRadius);                            // 17
        r.W(d.m_polySides);                                            // 18
        r.D(d.m_polyStart).D(d.m_polySide).D(d.m_polyInner).D(d.m_polyOuter);   // 19
        r.B(d.m_polyClockwise);                                        // 20
        r.D(d.m_textThickWidth);                                       // 21
        obj(d.m_textBrush); obj(d.m_textHatchBrush);                   // 22
        if (v >= 25) obj(d.m_textGradBrush);                           // 23
        if (v >= 26) obj(d.m_textTextureBrush);
        if (v >= 25) obj(d.m_textPatternBrush);
        r.D(d.m_textFillDlgWidth);                                     // 24
        obj(d.m_text); obj(d.m_boxText);                               // 25
        {
            // Path and envelope text go into the record with kind 0, so the kinds are cleared just
            // for these two writes and then restored. Without the restore, the caller's object
            // would come back changed and later comparisons against it would fail.
            const int pathKind = d.m_pathText.m_kind;                  // stored as linear text
            const int envelopeKind = d.m_envelopeText.m_kind;
            d.m_pathText.m_kind = d.m_envelopeText.m_kind = 0;
            obj(d.m_pathText); obj(d.m_envelopeText);
            d.m_pathText.m_kind = pathKind;
            d.m_envelopeText.m_kind = envelopeKind;
        }
        obj(d.m_bfillPen);                                             // 26
        r.D(d.m_bfillThickWidth);                                      // 27
        obj(d.m_bfillBrush); obj(d.m_bfillSolidBrush); obj(d.m_bfillHatchBrush);   // 28
        if (v >= 25) obj(d.m_bfillGradBrush);                          // 29
        if (v >= 26) obj(d.m_bfillTextureBrush);
        if (v >= 25) obj(d.m_bfillPatternBrush);
        r.D(d.m_bfillDlgWidth);                                        // 30
        r.B(d.m_bfillLocateOrigin);                                    // 31
        r.W(d.m_bfillReserved1);                                       // 32
        r.B(d.m_bfillReserved2);                                       // 33
        r.D(d.m_bfillReserved3);                                       // 34
        r.B(d.m_bfillReserved4).B(d.m_bfillReserved5);                 // 35
        // A row that starts at version 12, so a version 11 record goes straight from the two bytes
        // above to the repeat settings.
        if (v >= 12) r.B(d.m_bfillReserved6);                          // 36
        if (v >= 26) r.B(d.m_lockFill);                                // 37
        r.B(d.m_moveRepeat).W(d.m_moveCount).B(d.m_mirrorRepeat).B(d.m_rotateRepeat).W(d.m_rotateCount)
            .D(d.m_rotateAngle);                                       // 38
        r.B(d.m_sizeRepeat).W(d.m_sizeCount).D(d.m_sizeX).D(d.m_sizeY);   // 39
        // Sizing options have three forms: nothing below version 8, a single byte for the first
        // option in versions 8 to 11, and the whole embedded record from version 12. The selection
        // sizing options in rows 97 and 98 change at the same versions.
        if (v >= 8 && v <= 11) r.B(d.m_sizeOptions.m_options[0]);      // 40
        if (v >= 12) obj(d.m_sizeOptions);                             // 41
        r.B(d.m_stretchRepeat).W(d.m_stretchCount).D(d.m_stretchFactor);   // 42
        r.B(d.m_shearRepeat).W(d.m_shearCount).D(d.m_shearAngle);      // 43
        r.B(d.m_distortRepeat).W(d.m_distortCount);                    // 44
        r.W(d.m_arrayColumns).W(d.m_arrayRows).D(d.m_arrayDX).D(d.m_arrayDY);   // 45
        r.B(d.m_circArrayRepeat).W(d.m_circArrayCount).D(d.m_circArrayAngle);   // 46
        if (v >= 6) r.B(d.m_mouldRepeat);                              // 47
        if (v >= 20) { r.B(d.m_matrixRepeat).W(d.m_matrixCount); obj(d.m_matrix); }   // 48
        if (v >= 7) r.B(d.m_extrudeRetain);                            // 49
        r.B(d.m_extrudeJoin).D(d.m_extrudeArcAngle);                   // 50
        r.D(d.m_isoStart).D(d.m_isoFinish).B(d.m_isoRetain).B(d.m_isoRightHand).B(d.m_isoJoin)
            .D(d.m_isoArcAngle);                                       // 51
        // From version 7 two flags follow the projection values, and the reference point is
        // written just when the second flag is set. The record length therefore depends on the
        // data as well as on the version. Both perspective blocks below work the same way, with
        // two and three points.
        if (v >= 7) {
            r.B(d.m_isoHavePoints).B(d.m_isoUseLast);                  // 52
            if (d.m_isoUseLast) r.D(d.m_isoRefPoint.x).D(d.m_isoRefPoint.y);   // 53 a bare point
        }
        r.D(d.m_oblStart).D(d.m_oblFinish).B(d.m_oblRetain).B(d.m_oblRightHand).B(d.m_oblJoin)
            .D(d.m_oblArcAngle);                                       // 54
        r.D(d.m_persp1Start).D(d.m_persp1Finish).B(d.m_persp1Retain).B(d.m_persp1RightHand)
            .B(d.m_persp1Join).D(d.m_persp1ArcAngle);                  // 55
        if (v >= 7) {
            r.B(d.m_persp1HavePoints).B(d.m_persp1UseLast);            // 56
            if (d.m_persp1UseLast)                                     // 57
                r.D(d.m_persp1Point1.x).D(d.m_persp1Point1.y).D(d.m_persp1Point2.x).D(d.m_persp1Point2.y);
        }
        r.D(d.m_persp2Start).D(d.m_persp2Finish).B(d.m_persp2Retain).B(d.m_persp2RightHand)
            .B(d.m_persp2Join).D(d.m_persp2ArcAngle);                  // 58
        if (v >= 7) {
            r.B(d.m_persp2HavePoints).B(d.m_persp2UseLast);            // 59
            if (d.m_persp2UseLast)                                     // 60
                r.D(d.m_persp2Point1.x).D(d.m_persp2Point1.y).D(d.m_persp2Point2.x).D(d.m_persp2Point2.y)
                    .D(d.m_persp2Point3.x).D(d.m_persp2Point3.y);
        }
        r.D(d.m_revolveStep).B(d.m_revolveEllipses);                   // 61
        r.B(d.m_revolveRetain);                                        // 62
        r.B(d.m_revolveJoin).D(d.m_revolveArcAngle);                   // 63
        r.D(d.m_reserved1).B(d.m_printPageChoice);                     // 64
        if (v >= 11) r.B(d.m_outputFit);                               // 65
        r.B(d.m_sheetFlag);                                            // 66
        // Version 1 alone has this word. The filler is not zero, so it would be noticed if it were
        // taken for a real field.
        if (v == 1) r.W(0x7777);                                       // 67 obsolete
        if (v >= 10) r.B(d.m_outputToFile);                            // 68
        if (v >= 28) r.B(d.m_deviceFlag);                              // 69
        if (v >= 2) r.D(d.m_contClosedSpacing).W(d.m_contClosedMax).W(d.m_contClosedPath);   // 70
        if (v >= 25) r.B(d.m_contClosedCompensate);                    // 71
        if (v >= 30) r.B(d.m_contClosedManual);                        // 72
        if (v >= 2) r.D(d.m_contSelSpacing).W(d.m_contSelMax).W(d.m_contSelPath);   // 73
        // The outside setting joined the selection contour in version 4, two versions after the
        // spacing, count and path written just above. Versions 2 and 3 thus have a shorter
        // selection block.
        if (v >= 4) r.W(d.m_contSelOutside);                           // 74
        if (v >= 25) r.B(d.m_contSelCompensate);                       // 75
        if (v >= 30) r.B(d.m_contSelManual);
        if (v >= 2) r.D(d.m_contSingleSpacing).W(d.m_contSingleMax).W(d.m_contSinglePath);   // 76
        if (v >= 25) r.B(d.m_contSingleCompensate);                    // 77
        if (v >= 4)
            r.D(d.m_contTextSpacing).W(d.m_contTextMax).W(d.m_contTextPath).W(d.m_contTextOutside);   // 78
        if (v >= 25) r.B(d.m_contTextCompensate);                      // 79
        if (v >= 30) r.B(d.m_contTextManual);
        if (v >= 19) r.D(d.m_contBmpSpacing).W(d.m_contBmpMax).W(d.m_contBmpPath).W(d.m_contBmpOutside);   // 80
        if (v >= 21) r.B(d.m_contBmpExcludeBg);                        // 81
        if (v >= 30) r.B(d.m_contBmpManual);
        // Ten obsolete bytes, a word and a double, present in version 3 and in no other. They come
        // directly before the explode rows, so a loader that misses them reads those rows from the
        // wrong position.
        if (v == 3) r.W(0x5555).D(123.0);                              // 82 obsolete
        if (v >= 12) r.B(d.m_explodeLineStyles);                       // 83
        if (v >= 3) r.B(d.m_explodeRemoveFills);                       // 84
        if (v >= 13) r.B(d.m_explodeSeparateFills);                    // 85
        if (v >= 3) r.W(d.m_explodeKind);                              // 86
        // The dimension settings begin at version 5 but are not one solid block: brushes,
        // match-colours flag, prefixes and text offset were slotted in at versions 25, 26, 14, 26
        // and 12. A new row has to go at its stored position, not at the end of the group.
        if (v >= 5) { r.D(d.m_dimThickWidth); obj(d.m_dimBrush); obj(d.m_dimHatchBrush); }   // 87
        if (v >= 25) obj(d.m_dimGradBrush);                            // 88
        if (v >= 26) obj(d.m_dimTextureBrush);
        if (v >= 25) obj(d.m_dimPatternBrush);
        if (v >= 5)                                                    // 89
            r.D(d.m_dimFillDlgWidth).W(d.m_dimArrowKind).D(d.m_dimArrowLength).D(d.m_dimArrowAngle)
                .D(d.m_dimGap).B(d.m_dimProjFixed).D(d.m_dimProjLength).B(d.m_dimAutoMeasure)
                .B(d.m_dimAutoUnits).D(d.m_dimScaleWorld).D(d.m_dimScaleDim);
        if (v >= 14) { r.B(d.m_dimMatchColours); obj(d.m_dimPen); }    // 90
        if (v >= 5) r.W(d.m_dimLengthUnit).W(d.m_dimLengthPrec).W(d.m_dimAngleUnit).W(d.m_dimAnglePrec);   // 91
        // The prefixes are written as literals, not taken from `d`, so the result matches Store as
        // long as the object still has its default prefixes. Byte D8 is the diameter-like letter
        // in Windows-1252; in memory the same character is held as the UTF-8 pair C3 98.
        if (v >= 26) r.S("\xD8").S("R");                               // 92 prefixes, Windows-1252
        if (v >= 5) obj(d.m_dimNumberDisplay);                         // 93
        if (v >= 12) r.D(d.m_dimTextOffset.cx).D(d.m_dimTextOffset.cy);   // 94 a bare size
        if (v >= 5) obj(d.m_dimText);                                  // 95
        if (v >= 6) r.B(d.m_delPartSingle).D(d.m_dupOffsetX).D(d.m_dupOffsetY);   // 96
        if (v >= 8 && v <= 11) r.B(d.m_selSizeOptions.m_options[0]);   // 97
        if (v >= 12) obj(d.m_selSizeOptions);                          // 98
        if (v >= 6) r.B(d.m_reserved4);                                // 99
        if (v >= 7)                                                    // 100
            r.D(d.m_ptDistDistance).W(d.m_ptDistCount).B(d.m_ptDistPaths).D(d.m_ptDivCount).B(d.m_ptDivPaths)
                .D(d.m_ptAngAngle).W(d.m_ptAngCount);
        if (v >= 9) r.W(d.m_redrawMode);                               // 101
        if (v >= 12)                                                   // 102
            r.W(d.m_dblPlacement).D(d.m_dblWidth).W(d.m_dblCorner).W(d.m_dblStartCap).D(d.m_dblStartCapWidth)
                .D(d.m_dblStartCapHeight).W(d.m_dblEndCap).D(d.m_dblEndCapWidth).D(d.m_dblEndCapHeight);
        // Pads and board layers start at version 15, the pad filters at 17. A version 16 record
        // therefore has the pads but goes from them straight to the board layer.
        if (v >= 15) {                                                 // 103
            r.W(d.m_padLayer);
            for (auto& pad : d.m_pads) obj(pad);
        }
        if (v >= 17) for (int f : d.m_padFilter) r.B(f);               // 104
        if (v >= 15) {                                                 // 105
            r.W(d.m_boardLayer).D(d.m_trackWidth).D(d.m_trackWidth2).W(d.m_drawingLayer);
            obj(d.m_drawingPen); obj(d.m_drawingBrush);
            // A fixed layer number stands here in place of a field, since the row is obsolete. It
            // still takes up its two bytes before the foreground side.
            r.W(32516);                                                // 106 obsolete layer
            r.W(d.m_foregroundSide);                                   // 107
        }
        // One extra byte, in versions 16 and 17 only. Version 18 has a word at the same place, so
        // the two conditions exclude each other.
        if (v == 16 || v == 17) r.B(9);                                // 108 obsolete
        if (v >= 18) r.W(d.m_reserved5);                               // 109
        if (v >= 16) r.B(d.m_boardOption).D(d.m_printPercent);         // 110
        if (v >= 15) r.W(d.m_reserved6).B(d.m_pcbMakeOption).B(d.m_savedMarker);   // 111
        // Versions 19 to 21 spell the vectorisation values out in place; from version 22 they form
        // an embedded record, written further down with the save option.
        if (v >= 19 && v <= 21) {                                      // 112 inline vectorisation
            // Versions 19 and 20 number the presets differently: their 2 means the same as 3 in
            // version 21. Writing 2 or 3 by version lets both loads be checked against one result,
            // preset 3.
            r.W(v <= 20 ? 2 : 3);                                      // preset 2 of 19 and 20 is 3
            // Six bytes that exist just in versions 19 and 20 and are dropped on loading. Their
            // odd pattern would spoil the flags and values after them if the loader did not skip
            // them.
            if (v <= 20) r.B(0xAA).B(0xBB).DW(0xCCDDEEFF);             // dropped
            // Flags and doubles mostly alternate, but the third flag has no double after it and is
            // followed at once by the fourth. The value 4.5 then comes next, and the version 19
            // check expects it in m_value4, with m_flag3 equal to 1.
            r.B(1).D(1.5).B(0).D(2.5).B(1).B(0).D(4.5).B(1).D(0.5).B(0).D(6.5).B(1).D(7.5);
        }
        if (v >= 22) { obj(d.m_vectorise); r.W(d.m_saveOption); }      // 113, 114
        if (v >= 23) r.B(d.m_clipRetain);                              // 115
        // In version 23 this obsolete word sits where later versions keep the clip mask. The
        // loader has to step over it without storing it, so 0x4444 must not turn up in m_clipMask.
        if (v == 23) r.W(0x4444);                                      // 116 obsolete
        if (v >= 24) r.W(d.m_clipMask);                                // 117
        if (v >= 23) r.W(d.m_clipInside);                              // 118
        if (v >= 24) r.W(d.m_deleteEnclosure).W(d.m_selectEnclosure);  // 119
        if (v >= 26)                                                   // 120
            r.B(d.m_addCharsOption).W(d.m_cellKind).B(d.m_cellOpt1).D(d.m_cellVal1).B(d.m_cellOpt2)
                .D(d.m_cellVal2).B(d.m_cellOpt3).D(d.m_cellVal3).B(d.m_cellOpt4).D(d.m_cellVal4);
        if (v >= 30)                                                   // 121
            r.W(d.m_exportOption).W(d.m_exportDpi).DW(d.m_exportBackground).W(d.m_exportDpi2)
                .DW(d.m_exportBackground2).B(d.m_silhOption).DW(d.m_silhColour).DW(d.m_silhValue);
        // The newest rows close the record. Versions differ by rows inside the record too, so a
        // reader cannot treat an older record as simply a shorter copy of this one.
        if (v >= 31)                                                   // 122
            r.W(d.m_alignKind).W(d.m_alignLocation).W(d.m_matchKind).W(d.m_matchLocation).W(d.m_spaceKind)
                .W(d.m_spaceLocation);
        return r.bytes();
    }
};

// Tool variables with values of their own in many fields, so that a field out of place shows.
void Distinct(CDrawVar& d)
{
    // Many values differ from the fixed defaults, for example 111 against 100 for the line length.
    // A loader that leaves such a field at its default is then caught as surely as one that reads
    // it from the wrong offset.
    d.m_thickWidth = 2.5;
    d.m_fillDlgWidth = 2.75;
    d.m_lineLength = 111.0;
    d.m_lineAngle = 11.0;
    d.m_angleLineLength = 112.0;
    d.m_dividerCount = 7;
    d.m_chamfer1 = 3.0;
    d.m_chamfer2 = 4.0;
    d.m_circleRadius = 33.0;
    d.m_circleClockwise = 1;
    d.m_arcRadius = 44.0;
    d.m_arcMinor = 0;
    d.m_arcOutlineKind = 1;
    d.m_filletRadius = 6.5;
    d.m_polySides = 9;
    d.m_polyOuter = 77.0;
    d.m_bfillReserved3 = 1.25;
    d.m_bfillReserved6 = 1;
    d.m_lockFill = 1;
    d.m_moveCount = 5;
    d.m_rotateAngle = 12.0;
    // Options 0 and 3 are both set so that the version 8 check can tell the first option, which is
    // kept, from a later one, which that record cannot hold.
    d.m_sizeOptions.m_options[0] = 1;
    d.m_sizeOptions.m_options[3] = 1;
    d.m_shearAngle = -40.0;
    d.m_arrayColumns = 4;
    d.m_arrayDY = 31.0;
    d.m_mouldRepeat = 1;
    d.m_matrixRepeat = 1;
    d.m_matrixCount = 3;
    d.m_extrudeRetain = 1;
    // With use-last on for the isometric and first perspective projections and off for the second,
    // one record covers rows with points and a row without them.
    d.m_isoUseLast = 1;
    d.m_isoRefPoint = CDPoint(1.5, 2.5);
    d.m_persp1UseLast = 1;
    d.m_persp1Point1 = CDPoint(3.5, 4.5);
    d.m_persp1Point2 = CDPoint(5.5, 6.5);
    d.m_persp2UseLast = 0;
    d.m_revolveRetain = 1;
    d.m_outputFit = 1;
    d.m_sheetFlag = 1;
    d.m_outputToFile = 1;
    d.m_deviceFlag = 1;
    d.m_contClosedManual = 1;
    d.m_contSelOutside = 0;
    d.m_contTextMax = 9;
    d.m_contBmpExcludeBg = 0;
    d.m_explodeKind = 1;
    d.m_explodeSeparateFills = 1;
    d.m_dimArrowKind = 2;
    d.m_dimGap = 2.25;
    d.m_dimMatchColours = 0;
    d.m_dimAngleUnit = 30051;
    d.m_dimTextOffset = CDSize(0.5, -0.5);
    d.m_dupOffsetY = -11.0;
    d.m_ptDistCount = 4;
    d.m_redrawMode = 2;
    d.m_dblWidth = 7.5;
    // Differs from 32512, the pad layer a load gives when the record has no board rows, so a
    // stored value and a default can be told apart.
    d.m_padLayer = 32513;
    d.m_padFilter[6] = 0;
    d.m_trackWidth = 0.5;
    d.m_drawingLayer = 32516;
    d.m_foregroundSide = 2;
    d.m_reserved5 = 3;
    d.m_boardOption = 1;
    d.m_printPercent = 95.0;
    d.m_savedMarker = 1;
    d.m_vectorise.Init(kVectoriseVinyl);
    d.m_saveOption = 2;
    d.m_clipRetain = 1;
    d.m_clipMask = 1;
    d.m_clipInside = 1;
    d.m_selectEnclosure = 1;
    d.m_cellKind = 2;
    d.m_cellVal4 = 8.0;
    d.m_exportDpi = 300;
    d.m_silhColour = 0x123456;
    d.m_spaceLocation = 0;
    d.m_alignKind = 5;
}

}  // namespace

// Ties each save level to one version: level 0 to 14, 1 to 18 and 2 to 31. Store must match the
// hand-built bytes exactly, and loading those bytes must bring back the stored fields while the
// rest take defaults.
TEST_F(ToolVariablesTest, EachSaveLevelWritesItsVersion)
{
    SelectEdition(kEditionSarvela);
    CDrawVar d;
    // Edition defaults go in first because Distinct sets just part of the fields; the others keep
    // the values set here.
    d.SetDefaults(1);
    Distinct(d);
    const struct {
        int level;
        unsigned version;
    } cases[] = {{0, 14}, {1, 18}, {2, 31}};
    for (const auto& c : cases) {
        const Bytes expected = Hand(d, c.version, c.level);
        EXPECT_EQ(Store(d, c.level), expected) << "level " << c.level;
        // The templates keep their kinds after being written as linear text.
        EXPECT_EQ(d.m_pathText.m_kind, 2);
        // Hand restores the kinds it clears, so a wrong value here would point to Store having
        // left one of the templates as linear text.
        EXPECT_EQ(d.m_envelopeText.m_kind, 1);

        CDrawVar back;
        // The load reads the hand-built bytes rather than Store's own output, so a mistake shared
        // by writing and reading cannot cancel itself out.
        Load(back, expected);
        EXPECT_EQ(back.m_lineLength, 111.0);
        EXPECT_EQ(back.m_shearAngle, -40.0);
        EXPECT_EQ(back.m_isoRefPoint.y, 2.5);
        EXPECT_EQ(back.m_persp1Point2.x, 5.5);
        // The record holds kind 0 for both templates, so 2 and 1 have to be put back by the load.
        EXPECT_EQ(back.m_pathText.m_kind, 2);
        EXPECT_EQ(back.m_envelopeText.m_kind, 1);
        EXPECT_EQ(back.m_arcKind, back.m_arcOutlineKind);   // no fill
        EXPECT_EQ(back.m_dimTextOffset.cy, -0.5);
        // Version 14 ends before the board rows and gives the default 32512, while versions 18 and
        // 31 give the stored 32513. The following lines use the same pattern, with the limit at
        // the version where each field first appears.
        EXPECT_EQ(back.m_padLayer, c.version >= 15 ? 32513 : 32512);
        EXPECT_EQ(back.m_saveOption, c.version >= 22 ? 2 : 0);
        EXPECT_EQ(back.m_alignKind, c.version >= 31 ? 5 : 0);
        EXPECT_EQ(back.m_vectorise.m_preset, c.version >= 22 ? 2 : 1);
        EXPECT_EQ(back.m_lockFill, c.version >= 26 ? 1 : Profile().ToolDefaultA);
        // Holds at all three levels for two reasons: versions 14 and 18 have no prefix row and
        // keep the default, while version 31 stores the single byte D8, which has to become C3 98.
        EXPECT_EQ(back.m_dimDiaPrefix, CString("\xC3\x98"));
    }
}

// Loads records of older versions, built from one changed object, and checks which fields come
// from the record, which keep new-document defaults and which are converted. `fresh` supplies the
// defaults to compare with.
TEST_F(ToolVariablesTest, OldRecordsKeepNewDocumentDefaults)
{
    SelectEdition(kEditionSarvela);
    CDrawVar d;
    d.SetDefaults(1);
    Distinct(d);
    CDrawVar fresh;
    fresh.SetDefaults(1);

    // Version 14: no board rows; the drawing pen and fill are copies of the loaded ones.
    d.m_pen.SetPlainColour(0x00FF00);
    // The pen was given a plain green just above, so a drawing pen equal to it can be recognised
    // as a copy of the loaded pen.
    CDrawVar v14;
    Load(v14, Hand(d, 14, 2));
    EXPECT_TRUE(v14.m_drawingPen.IsSameAs(d.m_pen));
    EXPECT_EQ(v14.m_padLayer, fresh.m_padLayer);
    EXPECT_EQ(v14.m_contBmpExcludeBg, fresh.m_contBmpExcludeBg);
    // The source object has this flag set, but its row starts at version 28, so the 1 must not
    // come through.
    EXPECT_EQ(v14.m_deviceFlag, 0);
    EXPECT_EQ(v14.m_vectorise.m_preset, 1);
    EXPECT_EQ(v14.m_dimMatchColours, 0);   // read from the record

    // Version 13 and lower: five obsolete bytes after the fill width; no match-colours flag.
    CDrawVar v13;
    Load(v13, Hand(d, 13, 2));
    EXPECT_EQ(v13.m_lineLength, 111.0);
    EXPECT_EQ(v13.m_dimMatchColours, 0);
    // Version 13 is the first to hold this flag, so the record reaches both sides of that limit:
    // the old five bytes are still there and the new explode byte already is.
    EXPECT_EQ(v13.m_explodeSeparateFills, 1);

    // Versions 16 and 17 carry a byte before the board option, which then becomes 1 (in an
    // edition that offers the option).
    Profile().BoardSwitchA = 1;
    // Zero is written for the option, so the 1 expected after loading versions 16 and 17 cannot
    // have come from the record's own option byte.
    d.m_boardOption = 0;
    CDrawVar v16;
    Load(v16, Hand(d, 16, 2));
    EXPECT_EQ(v16.m_boardOption, 1);
    EXPECT_EQ(v16.m_padFilter[6], fresh.m_padFilter[6]);   // filters from version 17
    CDrawVar v17;
    Load(v17, Hand(d, 17, 2));
    EXPECT_EQ(v17.m_padFilter[6], 0);

    // Versions 19 and 20 hold the vectorisation inline with the old preset numbers.
    CDrawVar v19;
    // The record holds preset 2 in the old numbering, and 3 is expected after conversion.
    Load(v19, Hand(d, 19, 2));
    EXPECT_EQ(v19.m_vectorise.m_preset, 3);
    EXPECT_EQ(v19.m_vectorise.m_value4, 4.5);
    EXPECT_EQ(v19.m_vectorise.m_flag3, 1);
    CDrawVar v21;
    Load(v21, Hand(d, 21, 2));
    // Version 21 already stores 3 and has no dropped bytes. Getting 3 again shows that the
    // conversion stops at version 20 and is not applied twice.
    EXPECT_EQ(v21.m_vectorise.m_preset, 3);

    // Version 23 holds an obsolete word between the clip choices.
    CDrawVar v23;
    Load(v23, Hand(d, 23, 2));
    EXPECT_EQ(v23.m_clipRetain, 1);
    EXPECT_EQ(v23.m_clipInside, 1);
    // The source has the mask set to 1 and the record has 0x4444 in that place, so 0 shows that
    // neither was used.
    EXPECT_EQ(v23.m_clipMask, 0);

    // Version 3 carries two obsolete values before the explode rows; version 1 an obsolete
    // word after the sheet flag and nothing of the contours.
    CDrawVar v3;
    Load(v3, Hand(d, 3, 2));
    EXPECT_EQ(v3.m_explodeKind, 1);
    // Text contours start at version 4, so the source value 9 is absent from this record and the
    // default stays.
    EXPECT_EQ(v3.m_contTextMax, fresh.m_contTextMax);
    CDrawVar v1;
    Load(v1, Hand(d, 1, 2));
    EXPECT_EQ(v1.m_sheetFlag, 1);
    EXPECT_EQ(v1.m_contClosedSpacing, fresh.m_contClosedSpacing);
    EXPECT_EQ(v1.m_filletRadius, fresh.m_filletRadius);
    EXPECT_EQ(v1.m_isoRefPoint.x, 0.0);   // points stored from version 7
    EXPECT_EQ(v1.m_revolveRetain, 0);     // read and dropped before version 7

    // Versions 8 to 11 keep only the first sizing option.
    CDrawVar v8;
    Load(v8, Hand(d, 8, 2));
    EXPECT_EQ(v8.m_sizeOptions.m_options[0], 1);
    EXPECT_EQ(v8.m_sizeOptions.m_options[3], 0);
}

// Values that Hand writes unchanged but that a load must correct: the shear angle is held between
// -85 and 85, a zero in m_bfillReserved1 becomes 1, and angle unit 30054 becomes 30051.
TEST_F(ToolVariablesTest, LoadTimeCorrections)
{
    SelectEdition(kEditionSarvela);
    CDrawVar d;
    d.SetDefaults(1);
    d.m_shearAngle = 90.0;
    d.m_bfillReserved1 = 0;
    d.m_dimAngleUnit = 30054;
    // A solid brush makes the load choose the filled arc kind. The filled and outline kinds are
    // set to 1 and 0, so the result tells which was picked.
    d.m_brush.SetSolid();
    d.m_arcFilledKind = 1;
    d.m_arcOutlineKind = 0;
    CDrawVar back;
    Load(back, Hand(d, 31, 2));
    EXPECT_EQ(back.m_shearAngle, 85.0);
    EXPECT_EQ(back.m_bfillReserved1, 1);
    EXPECT_EQ(back.m_dimAngleUnit, 30051);
    EXPECT_EQ(back.m_arcKind, 1);   // a fill: the filled kind

    // The lower limit mirrors the upper one: -120 becomes -85, just as 90 became 85 above.
    d.m_shearAngle = -120.0;
    d.m_foregroundSide = 0;
    Load(back, Hand(d, 31, 2));
    EXPECT_EQ(back.m_shearAngle, -85.0);
    EXPECT_EQ(back.m_foregroundSide, 0);   // this edition has no pass order to give
}

// A stored side of 0 takes the edition's output pass order; the side a new drawing starts
// with differs from it in the board editions, so the two cannot be confused.
TEST_F(ToolVariablesTest, AStoredForegroundSideOfZeroTakesTheOutputPassOrder)
{
    struct Case {
        int passMode;
        int expected;
    };
    // Pass modes 1 and 2 name the side directly; 0 and 3 give no side and leave the stored 0 as it
    // is.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}};
    for (const Case& c : cases) {
        SelectEdition(kEditionTracora);
        CDrawVar d;
        d.SetDefaults(1);
        d.m_foregroundSide = 0;
        Profile().OutputPassMode = c.passMode;
        // The switch is given the other side on purpose: 2 when the pass mode is 1, and 1 when it
        // is 2. A load that used the switch instead of the pass mode would fail both cases. These
        // settings change after SetDefaults and before Load, so they act on the load.
        Profile().BoardSwitchB = c.passMode == 1 ? 2 : 1;
        CDrawVar back;
        Load(back, Hand(d, 31, 2));
        EXPECT_EQ(back.m_foregroundSide, c.expected) << "pass mode " << c.passMode;
    }
    SelectEdition(kEditionTracora);
    CDrawVar d;
    d.SetDefaults(1);
    d.m_foregroundSide = 1;   // a stored side is kept
    CDrawVar back;
    Load(back, Hand(d, 31, 2));
    EXPECT_EQ(back.m_foregroundSide, 1);
}

// Compares the constructor's fixed values with those of SetDefaults(1), which come from the
// profile. The edition has to be selected before the table is built, because the table copies the
// profile's numbers.
TEST_F(ToolVariablesTest, DefaultsByFlag)
{
    SelectEdition(kEditionTracora);
    const CKVProgInfo& p = Profile();
    CDrawVar fixed;   // the constructor takes the fixed values
    CDrawVar edition;
    edition.SetDefaults(1);
    struct Row {
        const char* name;
        // A pointer to member lets one loop read the same field from both objects, so adding a
        // field to the check takes just one more row.
        double CDrawVar::*member;
        double fixedValue;
        double editionValue;
    };
    const Row rows[] = {
        {"thick width", &CDrawVar::m_thickWidth, 2.0, p.LengthDefault17},
        {"line length", &CDrawVar::m_lineLength, 100.0, p.LengthDefault18},
        {"chamfer", &CDrawVar::m_chamfer2, 10.0, p.LengthDefault06},
        {"circle radius", &CDrawVar::m_circleRadius, 50.0, p.LengthDefault05},
        {"arc radius", &CDrawVar::m_arcRadius, 50.0, p.LengthDefault08},
        {"fillet radius", &CDrawVar::m_filletRadius, 10.0, p.LengthDefault07},
        {"polygon side", &CDrawVar::m_polySide, 50.0, p.LengthDefault19},
        {"polygon outer", &CDrawVar::m_polyOuter, 50.0, p.LengthDefault19},
        {"array x", &CDrawVar::m_arrayDX, 30.0, p.LengthDefault03},
        {"array y", &CDrawVar::m_arrayDY, 30.0, p.LengthDefault04},
        {"iso finish", &CDrawVar::m_isoFinish, 50.0, p.LengthDefault19},
        {"contour spacing", &CDrawVar::m_contBmpSpacing, 5.0, p.LengthDefault16},
        {"arrow length", &CDrawVar::m_dimArrowLength, 4.0, p.LengthDefault12},
        {"projection gap", &CDrawVar::m_dimGap, 2.0, p.LengthDefault13},
        {"projection length", &CDrawVar::m_dimProjLength, 10.0, p.LengthDefault14},
        {"duplicate x", &CDrawVar::m_dupOffsetX, 10.0, p.LengthDefault01},
        {"duplicate y", &CDrawVar::m_dupOffsetY, -10.0, p.LengthDefault02},
        {"point distance", &CDrawVar::m_ptDistDistance, 10.0, p.LengthDefault21},
        {"double line width", &CDrawVar::m_dblEndCapHeight, 5.0, p.LengthDefault20},
        {"cell value 1", &CDrawVar::m_cellVal1, 1.0, p.LengthDefault25},
        {"cell value 2", &CDrawVar::m_cellVal2, 3.0, p.LengthDefault26},
        {"track width", &CDrawVar::m_trackWidth, 1.905, 1.905},
        {"print percent", &CDrawVar::m_printPercent, 100.0, 100.0},
        {"shear angle", &CDrawVar::m_shearAngle, 30.0, 30.0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(fixed.*r.member, r.fixedValue) << r.name;
        EXPECT_EQ(edition.*r.member, r.editionValue) << r.name;
    }
    EXPECT_EQ(fixed.m_dimLengthUnit, 30032);
    EXPECT_EQ(edition.m_dimLengthUnit, p.LengthDefaultUnit);
    EXPECT_EQ(edition.m_sheetFlag, p.SheetPortrait);
    EXPECT_EQ(edition.m_lockFill, p.ToolDefaultA);
    EXPECT_EQ(fixed.m_spaceLocation, 1);
    EXPECT_EQ(fixed.m_padFilter[3], 1);
    EXPECT_EQ(fixed.m_pathText.m_kind, 2);
    EXPECT_EQ(fixed.m_envelopeText.m_kind, 1);
    EXPECT_TRUE(fixed.m_brush.IsEmpty());
    EXPECT_TRUE(fixed.m_bfillPen.IsNone());
    EXPECT_EQ(fixed.m_outlinePen.m_colour, 0x0000FFu);
    EXPECT_EQ(fixed.m_vectorise.m_preset, 1);
    EXPECT_EQ(fixed.m_dimDiaPrefix, CString("\xC3\x98"));

    // The drawing layer is defined with either flag (board scheme: the silk screen).
    EXPECT_EQ(fixed.m_drawingLayer, 32516);
    EXPECT_EQ(edition.m_drawingLayer, 32516);
    // Calling SetDefaults(0) again on a changed object must also replace the layer; a value set by
    // the constructor alone would leave the 7 in place.
    fixed.m_drawingLayer = 7;
    fixed.SetDefaults(0);
    EXPECT_EQ(fixed.m_drawingLayer, 32516);
}

TEST_F(ToolVariablesTest, DrawingLayerLimitsAndRescale)
{
    struct Case {
        int scheme;
        int makeLayers;
        int in;
        int out;
    };
    // Each scheme has its own permitted layers and its own fallback: 32519 for board, 32560 for
    // print and cut, 32516 for ordinary. Layer 32536 passes under the board scheme when make
    // layers are on and falls back to 32519 when they are off, while ordinary layer 4 is kept.
    const Case cases[] = {
        {kLayerSchemeBoard, 0, 32519, 32519}, {kLayerSchemeBoard, 0, 5, 32519},
        {kLayerSchemeBoard, 0, 32536, 32519}, {kLayerSchemeBoard, 1, 32536, 32536},
        {kLayerSchemePrintAndCut, 0, 32561, 32561}, {kLayerSchemePrintAndCut, 0, 32519, 32560},
        {kLayerSchemeOrdinary, 0, 32537, 32516}, {kLayerSchemeOrdinary, 0, 4, 4},
    };
    for (const Case& c : cases) {
        Profile().LayerScheme = c.scheme;
        m_app.MakeLayer = c.makeLayers;
        // The profile and m_app are set before the object is built, and the layer is assigned
        // after its defaults are in, so ApplyEditionLimits sees exactly the case's input.
        CDrawVar d;
        d.m_drawingLayer = c.in;
        d.ApplyEditionLimits();
        EXPECT_EQ(d.m_drawingLayer, c.out) << c.scheme << "/" << c.makeLayers << "/" << c.in;
    }

    CDrawVar d;
    d.m_bfillLocateOrigin = 1;
    // Lengths are multiplied by the second argument over the first, here 2: 100 becomes 200, -10
    // becomes -20 and 5 becomes 10. The call also clears the locate-origin flag, which was set
    // just before.
    d.RescaleValues(1.0, 2.0);
    EXPECT_EQ(d.m_lineLength, 200.0);
    EXPECT_EQ(d.m_dupOffsetY, -20.0);
    EXPECT_EQ(d.m_contTextSpacing, 10.0);
    EXPECT_EQ(d.m_rotateAngle, 30.0);    // angles stay
    EXPECT_EQ(d.m_polySides, 6);         // counts stay
    EXPECT_EQ(d.m_trackWidth, 1.905);    // track widths stay
    EXPECT_EQ(d.m_dblWidth, 5.0);        // double lines stay
    EXPECT_EQ(d.m_bfillLocateOrigin, 0);
    // Equal units give a factor of 1 and change nothing. The zero in the next call has no usable
    // factor, so it must leave the lengths alone rather than divide by it.
    d.RescaleValues(2.0, 2.0);
    EXPECT_EQ(d.m_lineLength, 200.0);
    d.RescaleValues(0.0, 2.0);
    EXPECT_EQ(d.m_lineLength, 200.0);
}

TEST_F(ToolVariablesTest, LocateHatchOriginStaysOnlyWhereTheEditionOffersIt)
{
    for (const int offered : {0, 1}) {
        Profile().BoundaryFillDlgKind = offered;
        CDrawVar d;
        d.m_bfillLocateOrigin = 1;
        // The flag goes in as 1 both times, so the result equals `offered`: cleared where the
        // dialog kind is 0 and kept where it is 1.
        d.ApplyEditionLimits();
        EXPECT_EQ(d.m_bfillLocateOrigin, offered);
    }
}

TEST_F(ToolVariablesTest, RefusesLaterVersionsAndMalformedRecords)
{
    SelectEdition(kEditionSarvela);
    CDrawVar d;
    d.SetDefaults(1);
    Distinct(d);
    const Bytes v31 = Store(d, 2);
    Bytes later = v31;
    // The record opens with its version word, low byte first, so changing byte 0 turns 31 into 32,
    // one past the newest version.
    later[0] = 32;
    CDrawVar e;
    // A value that is not the edition default, so the check after the refused load shows that
    // defaults were set before the version was turned down. A caller that needs the old values
    // must keep its own copy.
    e.m_lineLength = 1.0;
    EXPECT_TRUE(RefusedAsTooNew(e, later));
    EXPECT_EQ(e.m_lineLength, Profile().LengthDefault18);
    Bytes none = v31;
    // Version 0 is refused through the same path as a version that is too new, so the valid range
    // is 1 to 31.
    none[0] = 0;
    EXPECT_TRUE(RefusedAsTooNew(e, none));

    // The lambda hands over a newly built object whenever it is called, so what one refused load
    // leaves behind does not affect the next.
    ExpectEveryCutRefused(v31, [] { return std::make_unique<CDrawVar>(); });
    LoadEveryMutation<CDrawVar>(v31, 1000);
}
