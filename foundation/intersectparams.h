#pragma once
// The tolerances, limits and switches of one geometric query between shapes, scaled by the
// caller to the size of the objects involved; it also carries the query's result code back.
#include "platform/base/cobject.h"
#include "platform/base/wintypes.h"

class CDRect;
class CLayerRules;

// Result codes that the free-line queries leave in CIntersectParams::m_result.
enum IntersectResult : int {
    kIntersectNone = 0,
    kIntersectSameLine = 3,
    kIntersectParallel = 4,
    kIntersectOutOfRange = 5,
    kIntersectNearestOnLine = 7,
};

class CIntersectParams : public CObject {
public:
    CIntersectParams() { SetDefaults(); }
    CIntersectParams(const CIntersectParams& other) : CObject() { Copy(other); }
    CIntersectParams& operator=(const CIntersectParams& other)
    {
        Copy(other);
        return *this;
    }

    void SetDefaults();
    // Every field, the window and layer-list pointers included.
    void Copy(const CIntersectParams& other);
    // The working tolerance from the size of one rectangle; clears the subdivision depth.
    void ScaleToRect(const CDRect& rect, BOOL secondChoice);
    // The working tolerance ScaleToRect would set, the parameters left as they are.
    double ToleranceForRect(const CDRect& rect, BOOL secondChoice) const;
    // The point tolerance from one or two rectangles.
    void ScaleToRects(const CDRect& rect, const CDRect* second = nullptr);
    // Segment tolerances A and B from one or two rectangles.
    void ScaleSegmentTolerances(const CDRect& rect, const CDRect* second = nullptr);
    // Raises the step limit to the working tolerance over the step divisor.
    void RaiseStep();

    // In the order and with the meaning of the stored record of the original layout.
    double m_absTolA;            // 1: lower bound of the working tolerance (first choice)
    double m_absTolB;            // 2: the same for the second choice
    int m_curveSwitch;           // 3: read by the curve algorithms before their depth check
    int m_relative;              // 4: tolerance and step limit follow the objects' size
    double m_sizeDivisor;        // 5
    double m_tolerance;          // 6: working tolerance, also the flatness of subdivision
    double m_minTolerance;       // 7
    int m_result;                // 8: result code (IntersectResult and the shape queries' own)
    int m_memberQuery;           // 9: set during member-by-member queries of groups and paths
    int m_pathSwitchA;           // 10: cleared during path queries
    int m_pathSwitchB;           // 11: cleared during path queries
    const CDRect* m_window;      // 12: infinite lines only count inside this rectangle
    int m_depth;                 // 13: current subdivision depth
    int m_depthLimit;            // 14: beyond it the curve algorithms keep their approximation
    int m_switch15;              // 15
    double m_tolerance16;        // 16
    int m_switch17;              // 17
    int m_switch18;              // 18
    double m_length19;           // 19
    double m_tolerance20;        // 20
    double m_absPointTol;        // 21
    double m_absSegTolA;         // 22
    double m_absSegTolB;         // 23
    int m_relative2;             // 24: point and segment tolerances follow the size only
    double m_pointTol;           // 25: coincident points
    double m_segTolA;            // 26: a point lies on a curve within this
    double m_segTolB;            // 27
    double m_pointDivisor;       // 28
    double m_segDivisorA;        // 29
    double m_segDivisorB;        // 30
    double m_minPointTol;        // 31
    double m_minSegTolA;         // 32
    double m_minSegTolB;         // 33
    int m_iterationLimit;        // 34: passes of the path algorithms
    int m_passesUsed;            // 35
    double m_angleLimit;         // 36
    double m_tolerance37;        // 37
    double m_tolerance38;        // 38
    double m_stepLimit;          // 39
    double m_stepDivisor;        // 40
    CLayerRules* m_layers;        // 41: lets queries skip shapes on hidden layers
};
