// Shared fixtures of the calculator tests: a temporary working directory for the log files,
// log reading, and triangle meshes of revolved and box-shaped solids.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "HyperbolicPiece.h"
#include "Point.h"
#include "RevolvedSolidCalculatorInterface.h"

namespace calculator_test {

// The process's temporary working directory (created by the global test environment).
const std::string& WorkingDirectory();

// Size of "RevolvedSolidCalculatorLog.txt" in the working directory (0 when absent), and its
// text from an offset on.
std::size_t LogSize();
std::string LogSince(std::size_t offset);

// Saves an environment variable and restores it (or its absence) when the guard ends.
class ScopedEnvironmentVariable {
  public:
    explicit ScopedEnvironmentVariable(std::string name);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;
    // Sets the variable to value, or removes it when value is null.
    void Set(const char* value) const;

  private:
    std::string name_;
    std::optional<std::string> saved_;
};

// An indexed triangle mesh: consecutive x, y, z and index triples.
struct TriangleMesh {
    std::vector<double> xyz;
    std::vector<int> indices;

    int PointCount() const { return static_cast<int>(xyz.size() / 3); }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    void AddTo(RevolvedSolidCalculatorInterface& calculator) const;
    // Appends other with its indices shifted (one connected index space).
    void Append(const TriangleMesh& other);
    // Reverses every triangle (inward-wound).
    void Flip();
    // p -> rotation * p + offset, rotation given as the images of the unit axes.
    void Transform(const std::array<Point<double, 3>, 3>& rotation, const Point<double, 3>& offset);
    double SignedVolume() const;
};

// A closed, outward-wound mesh of the closed profile polygon (axial z, radius r >= 0) revolved
// about the z axis with `sectors` segments around. Vertices with r = 0 are single axis vertices.
TriangleMesh RevolveProfile(const std::vector<Point<double, 2>>& profile, int sectors);
// A tube z0..z1 with radii rIn < rOut, and a solid cylinder of radius r.
TriangleMesh MakeTube(double z0, double z1, double rIn, double rOut, int sectors);
TriangleMesh MakeCylinder(double z0, double z1, double r, int sectors);
// An outward-wound box of 12 triangles.
TriangleMesh MakeBox(const Point<double, 3>& low, const Point<double, 3>& high);

// A calculator set up on the z axis through the origin with the given step and fit values.
void SetUpZAxis(RevolvedSolidCalculatorInterface& calculator, double step, double tolerance, double minStep);

// (minimal, maximal) squared distance at x over every piece whose closed interval contains x,
// by a plain scan; (kNoPieceRadiusSquared, 0) when none does.
Point<double, 2> ScanPieces(const std::vector<HyperbolicPiece>& pieces, double x);

// Value of cubic piece i of a profile at x.
double EvaluateProfilePiece(const CurveResult& profile, int i, double x);

}  // namespace calculator_test
