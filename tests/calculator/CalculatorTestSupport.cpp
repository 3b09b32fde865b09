/*
 * Gives the calculator tests a temporary working directory, log access, meshes and directly
 * computed reference values. A global test environment, registered during static initialisation,
 * enters the directory before the first test and leaves it after the last; the log functions use a
 * relative file name and so depend on it. Tubes and cylinders are profiles passed to
 * RevolveProfile, which settles their winding by the sign of the volume, while a box takes its
 * winding from a face table.
 */
#include "CalculatorTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "CalculatorConstants.h"

namespace calculator_test {
namespace {

std::string gWorkingDirectory;
// Kept so that TearDown can step out of the temporary directory before deleting it.
std::string gPreviousDirectory;

// Runs every test of the process in a fresh temporary directory, so that the log and timing
// files do not litter the tree; the directory is removed at the end.
class TemporaryDirectoryEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        gPreviousDirectory = std::filesystem::current_path().string();
        std::string pattern = (std::filesystem::temp_directory_path() / "calculator_tests_XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so pattern must be writable and holds the
        // real path afterwards.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        gWorkingDirectory = pattern;
        std::filesystem::current_path(gWorkingDirectory);
    }
    void TearDown() override {
        std::filesystem::current_path(gPreviousDirectory);
        std::error_code ignored;
        // The error code overload keeps a failed removal from throwing at the end of the run.
        std::filesystem::remove_all(gWorkingDirectory, ignored);
    }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new TemporaryDirectoryEnvironment);

}  // namespace

const std::string& WorkingDirectory() { return gWorkingDirectory; }

std::size_t LogSize() {
    std::error_code error;
    const auto size = std::filesystem::file_size("RevolvedSolidCalculatorLog.txt", error);
    return error ? 0 : static_cast<std::size_t>(size);
}

std::string LogSince(std::size_t offset) {
    // Binary mode keeps positions in the text equal to the byte offsets that LogSize returns.
    std::ifstream file("RevolvedSolidCalculatorLog.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The check is needed because substr throws when the offset is past the end; a missing log
    // also gives an empty string.
    return offset < text.size() ? text.substr(offset) : std::string();
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name) : name_(std::move(name)) {
    const char* value = std::getenv(name_.c_str());
    // Copied, because a later setenv may invalidate the pointer from getenv. An unset variable
    // leaves saved_ empty, which the destructor turns into a removal.
    if (value != nullptr) saved_ = value;
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() { Set(saved_ ? saved_->c_str() : nullptr); }

void ScopedEnvironmentVariable::Set(const char* value) const {
    if (value != nullptr) {
        setenv(name_.c_str(), value, 1);
    } else {
        unsetenv(name_.c_str());
    }
}

Point<double, 2> ScanPieces(const std::vector<HyperbolicPiece>& pieces, double x) {
    Point<double, 2> result(kNoPieceRadiusSquared, 0.0);
    for (const HyperbolicPiece& p : pieces) {
        // Both ends count: at x = 2, pieces on [0, 2] and [2, 4] both contribute.
        if (p.t0 > x || x > p.t1) continue;
        result[0] = std::min(result[0], p.RadiusSquaredAt(x));
        result[1] = std::max(result[1], p.RadiusSquaredAt(x));
    }
    return result;
}

void TriangleMesh::AddTo(RevolvedSolidCalculatorInterface& calculator) const {
    calculator.AddTriangles(xyz.data(), PointCount(), indices.data(), TriangleCount());
}

void TriangleMesh::Append(const TriangleMesh& other) {
    // Must be read before the points are inserted: with 4 points already here, index 0 of other
    // becomes 4.
    const int base = PointCount();
    xyz.insert(xyz.end(), other.xyz.begin(), other.xyz.end());
    for (int index : other.indices) indices.push_back(index + base);
}

void TriangleMesh::Flip() {
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
}

void TriangleMesh::Transform(const std::array<Point<double, 3>, 3>& rotation, const Point<double, 3>& offset) {
    for (std::size_t i = 0; i + 2 < xyz.size(); i += 3) {
        // Computed in full before the writes below, since each new coordinate depends on all three
        // old ones.
        const Point<double, 3> p = xyz[i] * rotation[0] + xyz[i + 1] * rotation[1] + xyz[i + 2] * rotation[2] + offset;
        xyz[i] = p[0];
        xyz[i + 1] = p[1];
        xyz[i + 2] = p[2];
    }
}

double TriangleMesh::SignedVolume() const {
    double volume = 0.0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const auto point = [&](int k) {
            const int i = indices[t + k];
            return Point<double, 3>(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
        };
        // Signed volume of the tetrahedron from the origin to the triangle; (1,0,0), (0,1,0),
        // (0,0,1) adds 1/6. Over a closed mesh the parts outside the solid cancel, and the sum is
        // positive for outward winding.
        volume += Dot(point(0), Cross(point(1), point(2))) / 6.0;
    }
    return volume;
}

TriangleMesh RevolveProfile(const std::vector<Point<double, 2>>& profile, int sectors) {
    TriangleMesh mesh;
    const int m = static_cast<int>(profile.size());
    // First index of each profile vertex's ring (one vertex for r = 0).
    std::vector<int> ring(m);
    for (int i = 0; i < m; ++i) {
        ring[i] = mesh.PointCount();
        const double z = profile[i][0];
        const double r = profile[i][1];
        const int count = r == 0.0 ? 1 : sectors;
        for (int s = 0; s < count; ++s) {
            const double angle = 2.0 * M_PI * s / sectors;
            mesh.xyz.insert(mesh.xyz.end(), {r * std::cos(angle), r * std::sin(angle), z});
        }
    }
    // The modulo closes the ring: with 24 sectors, s = 24 returns to the vertex of s = 0. An axis
    // vertex is the same for every s.
    const auto vertex = [&](int i, int s) { return profile[i][1] == 0.0 ? ring[i] : ring[i] + (s % sectors); };
    for (int i = 0; i < m; ++i) {
        const int j = (i + 1) % m;
        // An edge lying on the axis sweeps no surface, as with the closing edge of a cylinder's
        // profile.
        if (profile[i][1] == 0.0 && profile[j][1] == 0.0) continue;
        for (int s = 0; s < sectors; ++s) {
            const int a = vertex(i, s), b = vertex(i, s + 1), c = vertex(j, s + 1), d = vertex(j, s);
            // The quad is split along a-c. Where one end is on the axis, a equals b or c equals d,
            // and that half is left out, so a cap becomes a fan with one triangle per sector.
            if (a != b) mesh.indices.insert(mesh.indices.end(), {a, b, c});
            if (c != d) mesh.indices.insert(mesh.indices.end(), {a, c, d});
        }
    }
    // The winding depends on which way round the profile is listed, so callers may use either
    // direction.
    if (mesh.SignedVolume() < 0.0) mesh.Flip();
    return mesh;
}

TriangleMesh MakeTube(double z0, double z1, double rIn, double rOut, int sectors) {
    return RevolveProfile({{z0, rIn}, {z0, rOut}, {z1, rOut}, {z1, rIn}}, sectors);
}

TriangleMesh MakeCylinder(double z0, double z1, double r, int sectors) {
    return RevolveProfile({{z0, 0.0}, {z0, r}, {z1, r}, {z1, 0.0}}, sectors);
}

TriangleMesh MakeBox(const Point<double, 3>& low, const Point<double, 3>& high) {
    TriangleMesh mesh;
    // Each bit picks low or high for one coordinate: corner 5 is high x, low y, high z.
    for (int corner = 0; corner < 8; ++corner)
        mesh.xyz.insert(mesh.xyz.end(), {(corner & 1) ? high[0] : low[0], (corner & 2) ? high[1] : low[1],
                                         (corner & 4) ? high[2] : low[2]});
    // Corner bits: 1 = x, 2 = y, 4 = z; each face listed counter-clockwise seen from outside.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) mesh.indices.insert(mesh.indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    return mesh;
}

void SetUpZAxis(RevolvedSolidCalculatorInterface& calculator, double step, double tolerance, double minStep) {
    calculator.SetAxis(0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
    calculator.SetStepSize(step);
    calculator.SetTolerance(tolerance);
    calculator.SetMinStep(minStep);
}

double EvaluateProfilePiece(const CurveResult& profile, int i, double x) {
    const double x0 = profile.intervals[i][0];
    const double x1 = profile.intervals[i][1];
    // Maps the interval to 0 .. 1, so x1 must differ from x0.
    const double t = (x - x0) / (x1 - x0);
    const double s = 1.0 - t;
    const double* c = profile.controls[i];
    // Bernstein form: t = 0 gives c[0] and t = 1 gives c[3]. Controls 0, 1, 2, 3 at t = 0.5 give
    // 0.375 + 0.75 + 0.375 = 1.5.
    return s * s * s * c[0] + 3.0 * t * s * s * c[1] + 3.0 * t * t * s * c[2] + t * t * t * c[3];
}

}  // namespace calculator_test
