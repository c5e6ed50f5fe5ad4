#pragma once
// A typical shape of every built kind, shared by the kind suite and the suites that run a
// command over every kind.
#include <functional>
#include <vector>

class CShape;

struct KindSample {
    const char* className;
    std::function<CShape*()> make;   // a typical shape of the kind, recalculated; empty: no sample
};

// The samples by class name.
std::vector<KindSample> KindSamples();
// One row per registered kind, in the order of registration: its sample, or none.
std::vector<KindSample> RegisteredKindSamples();
