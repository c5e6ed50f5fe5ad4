#pragma once
// The "Fill Settings" dialog: the fill of a shape chosen among no fill, solid, hatch, graduated,
// texture and pattern, with one remembered fill of every kind so that going back to a kind finds
// it as it was left. Most fields are applied to the fill as they are left, so the sample follows
// the edits; OK checks every field and stays open on the first bad one.
#include <array>
#include <functional>

#include "dialogs/fills/angledial.h"
#include "dialogs/fills/filldlgids.h"
#include "dialogs/fills/fillsample.h"
#include "dialogs/fills/gradcontrols.h"
#include "dialogs/fills/linestylecontrols.h"
#include "fills/shapebrush.h"
#include "foundation/kvxform.h"
#include "foundation/units.h"
#include "shapes/drawing/drawing.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

class CLineTypeList;
class CHatchVar;
class CGraduatedFillVar;
class CTextureFillVar;
class CPatternFillVar;
class CTileFillVar;

// The template the edition's profile chooses; the wide one when it names neither.
UINT FillDialogTemplate();

class CFillDlg : public CKVDialog {
    DECLARE_DYNAMIC(CFillDlg)
public:
    explicit CFillDlg(UINT templateId = kTemplateFillWide, CWnd* parent = nullptr);
    ~CFillDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void SerializeSettings(CArchive& ar, int abortMode, int* aborted) override;

    void FillToControls(int erase);
    int ControlsToFill(int check);
    void ApplyControls();
    void ShowPage();
    void OnFillKind(int kind);
    void OnSetDefaults();
    void OnMatchFill(const CShapeBrush* source);
    void OnSaveFill();
    void OnLoadFill();
    void OnAngleChanged(double radians, UINT dialId);
    void RefreshGraduated(int showPage, int erase);
    void RefreshTexture(int showPage, int erase);
    void RefreshPattern(int showPage, int erase);
    void RefreshTiled(int kind, int showPage, int erase);
    void OnStopSelected();
    void OnBlendMarkerSelected();
    // The shared load code of fill files, texture images and pattern pictures; 1 on success.
    int OpenFillSource(int titleId, int extensionId, int filterId);
    // Reads the file at path by the file kind, as the load code does after the file dialog.
    int LoadFillSource(const CString& path);
    // Reads a drawing file's drawing record into the sample drawing; 1 when it was read.
    int ReadDrawingFile(CArchive& ar, int abortMode, int* aborted);
    // The sample drawing's shapes become the pattern's motif: a copy of a single shape, or a
    // group of copies of several. FALSE when the working brush is no pattern.
    BOOL TakeSampleAsMotif();
    // The pattern page's sources: a drawing file by its ending; 1 when a motif was taken.
    int LoadPatternSource(const CString& path);
    int LoadMetafilePattern(const CString& path);
    int LoadPicturePattern(const CString& path);
    // The reader of a pattern source chosen by the last file's ending, into the sample drawing.
    void ReadPatternSource(CArchive& ar, int abortMode, int* aborted);
    // Another program's drawing (DXF, HP-GL, Acorn Draw, COMMS) by its ending; 1 when it gave
    // shapes.
    int ImportPatternDrawing(CArchive& ar, const CString& ending, int abortMode);

    // Caller protocol: the working brush, the five remembered brushes in kind order (solid,
    // hatch, graduated, texture, pattern), the default pen width, the units, the line types.
    CShapeBrush WorkingBrush;
    std::array<CShapeBrush, 5> KindBrushes;
    double DefaultPenWidth = 2.0;
    CLineTypeList* LineTypes = nullptr;
    int NoFillShown = 1;
    // The fills the three Match buttons copy; a button without one is disabled.
    const CShapeBrush* MatchCurrent = nullptr;
    const CShapeBrush* MatchText = nullptr;
    const CShapeBrush* MatchBoundary = nullptr;
    // The folders the load code opens in, by file kind (kept by the caller when it likes).
    CString FillFolder, TextureFolder, PatternFolder;
    // Reads past the settings records that stand before the drawing record of a drawing file of
    // the version; those records are the document's, so the document hands this in. FALSE when
    // they cannot be read. Without it only drawings that start with their origin give a pattern.
    std::function<BOOL(CArchive& ar, WORD version, int abortMode, int* aborted)> SkipDrawingSettings;
    // The drawing a pattern source is read into.
    CDrawing SampleDrawing;
    int PatternSourceRead = 0;
    // The message of the reader that gave no motif (0: the file held nothing to take).
    int PatternReadMessage = 0;

    int Kind = -1;
    int FileKind = kFillFileFill;
    CString LastFile;
    CKVXForm TransformCopy;
    int TransformedCopy = 0;

    CFillSampleButton Sample;
    CClrButton SolidSwatch, HatchSwatch, StopSwatch, CentreSwatch, GradBackSwatch, TexBackSwatch, PatBackSwatch;
    CLnStyleButton HatchPen;
    CGradFillBlendMarkersButton Markers;
    CGradFillColourBarButton ColourBar;
    CGradFillPaintPotsButton Stops;
    std::array<CAngleSelectButton, 7> Dials;

    CShapeBrush& SolidBrush() { return KindBrushes[0]; }
    CShapeBrush& HatchBrush() { return KindBrushes[1]; }
    CShapeBrush& GradBrush() { return KindBrushes[2]; }
    CShapeBrush& TextureBrush() { return KindBrushes[3]; }
    CShapeBrush& PatternBrush() { return KindBrushes[4]; }
    // Each kind's fill to change, the kind's brush's own (see CShapeBrush::EditFill).
    CHatchVar* HatchFill();
    CGraduatedFillVar* GradFill();
    CTextureFillVar* TextureFill();
    CPatternFillVar* PatternFill();
    const CHatchVar* HatchFill() const;
    const CGraduatedFillVar* GradFill() const;
    const CTextureFillVar* TextureFill() const;
    const CPatternFillVar* PatternFill() const;

private:
    // Control access.
    CString Text(UINT id) const;
    void SetText(UINT id, const CString& text);
    int Checked(UINT id) const;
    void SetChecked(UINT id, int on);
    int RadioIndex(std::initializer_list<UINT> ids) const;
    void SetRadio(std::initializer_list<UINT> ids, int index);
    void Show(UINT id, bool shown);
    void Show(std::initializer_list<UINT> ids, bool shown);
    void EnableId(UINT id, bool on);
    int SliderPos(UINT id) const;
    void SetSliderPos(UINT id, int pos);
    void Focus(UINT id);
    BOOL Refuse(int messageId, UINT id, int check);
    BOOL RefuseRange(double lower, double upper, int kind, UINT id, int check);
    const CUnits& U() const;

    // Number fields.
    CString FormatLength(double mm) const;
    CString FormatDirection(double degrees) const;
    CString FormatNumber(double v) const;
    CString FormatInt(int v) const;
    bool ParseLength(UINT id, double& v) const;
    bool ParseDirection(UINT id, double& v) const;
    bool ParseNumber(UINT id, double& v) const;
    bool ParseInt(UINT id, int& v) const;

    void InstallHandlers();
    void InstallGraduatedHandlers();
    void InstallTiledHandlers();
    CShapeBrush* BrushOfKind(int kind);
    void RepaintSample(int erase);

    // The pages.
    void SolidToControls();
    void HatchToControls();
    void GraduatedToControls();
    void TiledToControls(int kind);
    int SolidFromControls(int check);
    int HatchFromControls(int check);
    int GraduatedFromControls(int check);
    int TiledFromControls(int kind, int check);
    void ShowSolidPage(bool show);
    void ShowHatchPage(bool show);
    void ShowGraduatedPage(bool show);
    void ShowTiledSizing(int kind, bool show);
    void ShowTexturePage(bool show);
    void ShowPatternPage(bool show);

    // Solid and hatch handlers.
    void OnColour(int kind);
    void OnHatchLineStyle();
    void OnDetails();
    // Graduated handlers.
    void OnGradChoice(std::function<void(CGraduatedFillVar&)> set, int showPage, int erase);
    void OnGradPercentLeft(UINT edit, UINT slider, float CGraduatedFillVar::*value, bool clamp);
    void OnGradBlendValueLeft(UINT edit);
    void OnGradSlider(UINT slider);
    void OnGradVerticesLeft();
    void OnGradVerticesSpin();
    void OnGradStopColour();
    void OnGradAddColour();
    void OnGradCentreColour();
    void OnGradBackColour();
    void OnGradStopPositionLeft();
    void ShowBlendValues();
    // Texture and pattern handlers.
    void OnTiledChoice(int kind, std::function<void(CTileFillVar&)> set, int showPage);
    void OnTiledBackColour(int kind);
    void OnPercentLeft(UINT edit, UINT slider, double CTileFillVar::*value);
    void OnPercentSlider(UINT edit, UINT slider, double CTileFillVar::*value);
    void OnLoadTexture();
    void OnLoadPattern();

    CUnits m_defaultUnits;
    // Set while the controls are being filled: their own notifications then change nothing.
    int m_showing = 0;
};
