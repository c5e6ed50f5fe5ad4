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

// The values of a query, copied and reset as one.
struct CIntersectValues {
    // In the order and with the meaning of the stored record of the original layout.
    double m_absTolA = 0.001;               // 1: lower bound of the working tolerance (first choice)
    double m_absTolB = 0.001;               // 2: the same for the second choice
    int m_curveSwitch = 1;                  // 3: read by the curve algorithms before their depth check
    int m_relative = 1;                     // 4: tolerance and step limit follow the objects' size
    double m_sizeDivisor = 100000.0;        // 5
    double m_tolerance = 0.001;             // 6: working tolerance, also the flatness of subdivision
    double m_minTolerance = 0.001;          // 7
    int m_result = 0;                       // 8: result code (IntersectResult and the shape queries' own)
    int m_memberQuery = 1;                  // 9: set during member-by-member queries of groups and paths
    int m_pathSwitchA = 1;                  // 10: cleared during path queries
    int m_pathSwitchB = 0;                  // 11: cleared during path queries
    const CDRect* m_window = nullptr;       // 12: infinite lines only count inside this rectangle
    int m_depth = 0;                        // 13: current subdivision depth
    int m_depthLimit = 100;                 // 14: beyond it the curve algorithms keep their approximation
    int m_switch15 = 1;                     // 15
    double m_tolerance16 = 0.05;            // 16
    int m_switch17 = 1;                     // 17
    int m_switch18 = 1;                     // 18
    double m_length19 = 500.0;              // 19
    double m_tolerance20 = 0.001;           // 20
    double m_absPointTol = 1e-6;            // 21
    double m_absSegTolA = 0.05;             // 22
    double m_absSegTolB = 0.05;             // 23
    int m_relative2 = 1;                    // 24: point and segment tolerances follow the size only
    double m_pointTol = 1e-6;               // 25: coincident points
    double m_segTolA = 0.05;                // 26: a point lies on a curve within this
    double m_segTolB = 0.05;                // 27
    double m_pointDivisor = 100000.0;       // 28
    double m_segDivisorA = 500.0;           // 29
    double m_segDivisorB = 500.0;           // 30
    double m_minPointTol = 1e-6;            // 31
    double m_minSegTolA = 0.002;            // 32
    double m_minSegTolB = 0.002;            // 33
    int m_iterationLimit = 5;               // 34: passes of the path algorithms
    int m_passesUsed = 0;                   // 35
    double m_angleLimit = 3.0415926535;     // 36
    double m_tolerance37 = 0.05;            // 37
    double m_tolerance38 = 0.05;            // 38
    double m_stepLimit = 0.05;              // 39
    double m_stepDivisor = 100.0;           // 40
    CLayerRules* m_layers = nullptr;        // 41: lets queries skip shapes on hidden layers
};

class CIntersectParams : public CObject, public CIntersectValues {
public:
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
};
