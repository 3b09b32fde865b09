#pragma once
// A stand-in for the revolved solid calculator in the handler tests: it answers the
// profiles that a test scripts, piece by piece, and records what the handler fed and
// set. CreateRevolvedSolidCalculator of this test program makes one.
#include <array>
#include <cstdint>
#include <vector>

#include "RevolvedSolidCalculatorInterface.h"

namespace scripted {

// One cubic piece: its axial interval [a, b] and four control values.
struct Piece {
    double a;
    double b;
    std::array<double, 4> r;
};

// A piece of constant distance r over [a, b].
inline Piece Flat(double a, double b, double r) { return {a, b, {r, r, r, r}}; }

// What the next calculator answers from CalculateCurves.
struct Script {
    bool succeed = true;
    std::vector<Piece> internal;
    std::vector<Piece> external;
};

// What the handler did with the calculators it made.
struct Record {
    int created = 0;
    int alive = 0;
    int triangleCalls = 0;
    int trianglePoints = 0;
    int triangles = 0;
    std::vector<double> triangleXyz;
    std::vector<int> triangleIndices;
    int polylineCalls = 0;
    std::vector<std::vector<double>> polylines;  // xyz of each polyline
    std::vector<std::array<double, 6>> axes;
    std::vector<double> steps;
    std::vector<double> tolerances;
    std::vector<double> minSteps;
    int fillHoleCalls = 0;
    int polylineCalculations = 0;
    int curveCalculations = 0;
    int resets = 0;
};

// The script of the calculators made from now on, and the record of what was done.
Script& NextScript();
Record& Recorded();
// Clears the record and scripts two one-piece profiles over [0, 1] at distances 1
// (internal) and 2 (external).
void ResetScript();

}  // namespace scripted
