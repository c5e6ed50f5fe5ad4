#pragma once
// The raster-to-vector tracer: every region of equal colour of a picture becomes a closed outline
// filled in its colour, the outlines gathered into one group per colour.
//
// The tracer works in pixel units with y up: the pixel in column x of row y (rows from the top)
// covers (x, h-y-1)-(x+1, h-y). Each region's border is walked with the region on its right, so
// outer borders run clockwise and the borders of holes anticlockwise; where two regions of one
// colour meet only at a corner the walk takes the sharpest right turn, which keeps them apart.
// Borders are kept as corner lists (no zero-length pieces, no straight joins) until the outline
// paths are built.
//
// Every loop is bounded by the picture's size. An abort, a failure to allocate or a border that
// does not close answers null, with the message set for a failure.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/vectconvvar.h"
#include "platform/base/wintypes.h"

class CShape;

// Where the tracer shows how far it has got.
class CTraceProgress {
public:
    virtual ~CTraceProgress() = default;
    // The prompt of the string id.
    virtual void ShowPrompt(int promptId) = 0;
    // A stage's prompt for one colour: the stage's string, the colour's 1-based number, then the
    // common "please wait" text.
    virtual void ShowColourPrompt(int stageId, int colourNumber) = 0;
    // True when the user asked to stop (checked besides the abort mode's own poll).
    virtual bool AbortRequested() { return false; }
};

// The picture as the tracer reads it.
struct CTracePicture {
    int width = 0;
    int height = 0;
    // One colour per pixel, rows from the top.
    const COLORREF* pixels = nullptr;
    // With transparency on, pixels within the key range are left out.
    bool transparent = false;
    COLORREF keyLow = 0;
    COLORREF keyHigh = 0;
    // Black and white: every outline is filled black and all go into one group.
    bool blackAndWhite = false;
    int layer = 0;
};

// The prompts of the stages (string ids).
namespace traceprompt {
inline constexpr int kStage1 = 20875;   // "Vectorising stage 1.  Please wait (or press and hold [Esc] to abort)..."
inline constexpr int kStage2 = 20876;   // "Vectorising stage 2, colour "
inline constexpr int kStage3 = 20877;
inline constexpr int kStage4 = 20879;
inline constexpr int kAborting = 20880; // "Aborting vectorisation.  Please wait..."
inline constexpr int kStage5 = 20881;
inline constexpr int kStage6 = 20882;
inline constexpr int kStage7 = 20884;
inline constexpr int kStage8 = 20887;
inline constexpr int kPleaseWait = 20889;   // "Please wait (or press [Esc] to abort)..."
inline constexpr int kOpenPath = 20243;     // "Vectorisation Failed!  Unexpected open path found."
}  // namespace traceprompt

class CBitmapTracer {
public:
    // progress may be null; abortFlag may be null when abortMode is 0.
    CBitmapTracer(const CVectConvVar& settings, CTraceProgress* progress, int abortMode, int* abortFlag);
    ~CBitmapTracer();
    CBitmapTracer(const CBitmapTracer&) = delete;
    CBitmapTracer& operator=(const CBitmapTracer&) = delete;

    // The outlines of the picture in pixel units: a group of colour groups, a colour group, or a
    // single outline, owned by the caller. Null when nothing was traced (everything left out or
    // removed as noise: *message 0), on an abort (*message 0, the abort flag set) or on a
    // failure (*message the reason).
    CShape* Trace(const CTracePicture& picture, int* message);

    // One border: its corners in order, closed (the last corner joins the first).
    struct Loop {
        std::vector<std::int32_t> xy;   // x0, y0, x1, y1, ...
        std::int32_t left = 0, bottom = 0, right = 0, top = 0;
    };
    struct Outline;
    struct ColourGroup;

private:
    bool Stopped();
    void Prompt(int stageId, int colourNumber);
    bool TraceBorders(const CTracePicture& picture);   // stages 1 and 2
    void RemoveNoise();                                 // stage 3
    void MergeOverlaps();                               // stage 4
    void TraceCentreLines();                            // stage 5
    void ReduceJaggies();                               // stage 6
    bool BuildPaths(int layer);                         // the outlines as filled paths
    void FitCurves();                                   // stage 7
    CShape* UnwrapColourGroups(int layer);              // stage 8

    CVectConvVar m_settings;
    CTraceProgress* m_progress;
    int m_abortMode;
    int m_localAbort = 0;
    int* m_abortFlag;
    int m_message = 0;
    std::vector<std::unique_ptr<ColourGroup>> m_groups;
};
