/*
 * Turns an array of curves into an SVG picture, as a string or a file. The curves are first
 * flattened to polylines with a chord tolerance that follows the size of the whole set, then a
 * viewing plane is fitted to all the points, and the points are projected onto its two axes,
 * scaled to the page and written out with axes, a scale bar and a legend. The flattening and the
 * plane fit are shared, so the plane reported to a caller is the one the picture is drawn in.
 * Failures come back as a status with an error text, and a null curve or one that gives no points
 * stops the whole picture.
 */
#include "CurveSvgWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "IwExtent.h"

namespace Orvant {
namespace {

using Matrix3 = std::array<std::array<double, 3>, 3>;

// Eigenvectors of the symmetric matrix `a` by Jacobi rotations: the columns of
// `vectors`, with the eigenvalues on the diagonal of `a` afterwards.
void SymmetricEigen(Matrix3& a, Matrix3& vectors) {
    // Starts from the identity and gathers the rotations applied to `a`, so column i of `vectors`
    // stays paired with a[i][i]. The eigenvalues are not sorted; callers have to search the
    // diagonal.
    vectors = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (int sweep = 0; sweep < 50; ++sweep) {
        const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        // The test compares squares, so 1e-30 means off-diagonal entries about 1e-15 of the
        // diagonal ones. The all-zero matrix of a single point leaves here at once, before any
        // division.
        if (off <= 1e-30 * (a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2]) || off == 0.0) return;
        for (int p = 0; p < 2; ++p) {
            for (int q = p + 1; q < 3; ++q) {
                if (a[p][q] == 0.0) continue;
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                // The smaller root of t^2 + 2 theta t - 1 = 0, which keeps the rotation within 45
                // degrees and makes a[p][q] vanish. With a[p][p] = a[q][q] = 2 and a[p][q] = 1,
                // theta is 0, t is 1, c and s are 0.7071, and the diagonal becomes 1 and 3.
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                for (int k = 0; k < 3; ++k) {  // a := J^T a J
                    // Both old values are read before either is written, since each new one needs
                    // the two of them. The row loop below works on the result of this column loop.
                    const double akp = a[k][p];
                    const double akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) {
                    const double apk = a[p][k];
                    const double aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {
                    const double vkp = vectors[k][p];
                    const double vkq = vectors[k][q];
                    vectors[k][p] = c * vkp - s * vkq;
                    vectors[k][q] = s * vkp + c * vkq;
                }
            }
        }
    }
}

// On a tie the lower index wins, because the comparison is strict.
int LargestComponent(const IwVector3d& v) {
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(v[i]) > std::fabs(v[best])) best = i;
    return best;
}

// An eigenvector's sign is arbitrary, so the direction is turned until its largest component is
// positive: (0.1, -0.9, 0.2) becomes (-0.1, 0.9, -0.2). Without this, the same drawing could come
// out mirrored or seen from behind.
IwVector3d Positive(const IwVector3d& v) { return v[LargestComponent(v)] < 0.0 ? -v : v; }

// A box holding every curve (its control points), for the polyline tolerance.
double RoughExtent(const IwTA<IwCurve*>& curves) {
    IwExtent3d box;
    for (ULONG i = 0; i < curves.GetSize(); ++i) {
        if (curves[i] == nullptr) continue;
        IwExtent3d curveBox;
        // A curve without a usable box is left out here rather than reported, as the size only
        // sets a tolerance; Polylines decides whether the curve can be drawn.
        if (curves[i]->CalculateBoundingBox(curves[i]->GetNaturalInterval(), curveBox) == IW_SUCCESS &&
            curveBox.IsInitialized())
            box.Add(curveBox);
    }
    if (!box.IsInitialized()) return 0.0;
    const double extent = (box.GetMax() - box.GetMin()).Length();
    // Zero stands for an unknown size and sends Polylines to its fixed chord tolerance.
    return std::isfinite(extent) ? extent : 0.0;
}

// The polyline of every curve, in array order.
IwStatus Polylines(const IwTA<IwCurve*>& curves, std::vector<std::vector<IwVector3d>>& polylines,
                   std::string& errorText) {
    const double extent = RoughExtent(curves);
    // The tolerance grows with the drawing, so a figure ten times as large is flattened to the
    // same visible smoothness with a similar number of points.
    const double chord = extent > kSvgMinExtent ? kSvgChordFraction * extent : 1e-6;
    polylines.clear();
    for (ULONG i = 0; i < curves.GetSize(); ++i) {
        const IwCurve* curve = curves[i];
        // Null curves are refused, not skipped, so that polyline i belongs to curve i;
        // MakeCurvesSvg indexes both by the same number and calls the curve without another null
        // check.
        if (curve == nullptr) {
            errorText = "curve " + std::to_string(i) + " of the curve array is null";
            return IW_ERR_BAD_ARGUMENT;
        }
        IwTA<IwVector3d> points;
        if (curve->Tessellate(curve->GetNaturalInterval(), chord, kSvgAngleTolerance, 2, nullptr, &points, nullptr) !=
                IW_SUCCESS ||
            points.GetSize() == 0) {
            errorText = "curve " + std::to_string(i) + " of the curve array cannot be drawn";
            return IW_ERR_GENERIC;
        }
        std::vector<IwVector3d> polyline;
        polyline.reserve(points.GetSize());
        for (ULONG k = 0; k < points.GetSize(); ++k) polyline.push_back(points[k]);
        polylines.push_back(std::move(polyline));
    }
    return IW_SUCCESS;
}

// Fits the plane by the spread of the points about their mean: the direction in which they spread
// least is the normal. Without any points the normal stays Z, which gives X to the right and Y up.
IwAxis2Placement PlaneOfPoints(const std::vector<std::vector<IwVector3d>>& polylines) {
    IwVector3d sum(0.0, 0.0, 0.0);
    std::size_t count = 0;
    for (const auto& polyline : polylines)
        for (const IwVector3d& p : polyline) {
            sum += p;
            ++count;
        }
    IwVector3d normal(0.0, 0.0, 1.0);
    if (count > 0) {
        const IwVector3d centroid = sum / static_cast<double>(count);
        // The sums are not divided by the point count, since the eigenvalues are compared only
        // with each other.
        Matrix3 covariance{};
        for (const auto& polyline : polylines)
            for (const IwVector3d& p : polyline) {
                const IwVector3d d = p - centroid;
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c) covariance[r][c] += d[r] * d[c];
            }
        Matrix3 vectors{};
        SymmetricEigen(covariance, vectors);
        int smallest = 0;
        for (int i = 1; i < 3; ++i)
            if (covariance[i][i] < covariance[smallest][smallest]) smallest = i;
        // Points in no plane's direction (one point, or one line) keep the XY plane
        // if it holds them.
        const double largest = std::max({covariance[0][0], covariance[1][1], covariance[2][2]});
        const IwVector3d candidate(vectors[0][smallest], vectors[1][smallest], vectors[2][smallest]);
        // The eigenvalues are sums of squared distances, so 1e-20 of the largest means a spread of
        // about 1e-10 in length. Up to one such direction still defines a plane, two mean a line,
        // and three a single point, where `largest` is 0 and the normal stays Z.
        int zeroCount = 0;
        for (int i = 0; i < 3; ++i)
            if (covariance[i][i] <= 1e-20 * largest) ++zeroCount;
        if (zeroCount < 2 && candidate.Length() > 0.5)
            normal = candidate;
        else if (zeroCount >= 2 && largest > 0.0) {
            // A line: the plane through it closest to the XY plane, unless it runs along Z.
            int along = 0;
            for (int i = 1; i < 3; ++i)
                if (covariance[i][i] > covariance[along][along]) along = i;
            const IwVector3d line(vectors[0][along], vectors[1][along], vectors[2][along]);
            const IwVector3d side = line.Cross(IwVector3d(0.0, 0.0, 1.0));
            // For a line along X, `side` is (0, -1, 0) and the cross product gives (0, 0, -1),
            // which Positive turns into Z. A line along Z has no such side, so it is viewed along
            // Y.
            normal = side.Length() > 1e-9 ? line.Cross(side) : IwVector3d(0.0, 1.0, 0.0);
        }
    }
    normal.Unitize();
    normal = Positive(normal);

    // Up is the world's Z where the plane stands upright enough to show it; a plane
    // near the XY plane is seen from above, with X to the right.
    IwVector3d u;
    IwVector3d v;
    const IwVector3d z(0.0, 0.0, 1.0);
    if (std::fabs(normal.Dot(z)) < kSvgUprightLimit) {
        // Z without its part along the normal is the steepest direction in the plane. For the
        // normal (0, 1, 0) this gives v = Z, and u comes out as (-1, 0, 0) before Positive turns
        // it to X.
        v = z - normal * normal.Dot(z);
        v.Unitize();
        u = v.Cross(normal);
        u.Unitize();
        u = Positive(u);
    } else {
        const IwVector3d x(1.0, 0.0, 0.0);
        u = x - normal * normal.Dot(x);
        u.Unitize();
        u = Positive(u);
        v = normal.Cross(u);
        v.Unitize();
        v = Positive(v);
    }
    IwAxis2Placement plane;
    // The origin stays at the world's zero, so picture coordinates are plain dot products with u
    // and v.
    const IwVector3d origin(0.0, 0.0, 0.0);
    plane.SetCanonical(origin, u, v);
    return plane;
}

// Fixed notation for the SVG coordinates, so no exponent appears in them.
std::string Number(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Six significant digits for the legend; very large or small values switch to an exponent, as
// 1234567 gives 1.23457e+06.
std::string ShortNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Components below 1e-12 are rounding left over from the plane fit and are printed as 0, which
// also avoids "-0".
std::string VectorText(const IwVector3d& v) {
    return "(" + ShortNumber(std::fabs(v.x()) < 1e-12 ? 0.0 : v.x()) + ", " +
           ShortNumber(std::fabs(v.y()) < 1e-12 ? 0.0 : v.y()) + ", " +
           ShortNumber(std::fabs(v.z()) < 1e-12 ? 0.0 : v.z()) + ")";
}

// The largest of 1, 2 and 5 times a power of ten that is at most `limit` (> 0).
double RoundLength(double limit) {
    // A limit of 37 has the power 10: 50 is too long, so the result is 20. The final return covers
    // a power that rounding has put just above the limit.
    const double power = std::pow(10.0, std::floor(std::log10(limit)));
    for (const double factor : {5.0, 2.0, 1.0})
        if (factor * power <= limit) return factor * power;
    return power;
}

}  // namespace

// Leaves `plane` untouched on failure.
IwStatus CurvePicturePlane(const IwTA<IwCurve*>& curves, IwAxis2Placement& plane, std::string& errorText) {
    std::vector<std::vector<IwVector3d>> polylines;
    const IwStatus status = Polylines(curves, polylines, errorText);
    if (status != IW_SUCCESS) return status;
    plane = PlaneOfPoints(polylines);
    return IW_SUCCESS;
}

// Leaves `svg` untouched on failure, as the text is assigned only once it is complete.
IwStatus MakeCurvesSvg(const IwTA<IwCurve*>& curves, std::string& svg, std::string& errorText) {
    std::vector<std::vector<IwVector3d>> polylines;
    const IwStatus status = Polylines(curves, polylines, errorText);
    if (status != IW_SUCCESS) return status;
    const IwAxis2Placement plane = PlaneOfPoints(polylines);
    const IwVector3d& u = plane.GetXAxis();
    const IwVector3d& v = plane.GetYAxis();

    // Picture coordinates of every point, and their bounds.
    std::vector<std::vector<std::array<double, 2>>> projected;
    double uMin = std::numeric_limits<double>::infinity();
    double uMax = -uMin;
    double vMin = uMin;
    double vMax = -uMin;
    for (const auto& polyline : polylines) {
        std::vector<std::array<double, 2>> points;
        for (const IwVector3d& p : polyline) {
            const double pu = p.Dot(u);
            const double pv = p.Dot(v);
            points.push_back({pu, pv});
            uMin = std::min(uMin, pu);
            uMax = std::max(uMax, pu);
            vMin = std::min(vMin, pv);
            vMax = std::max(vMax, pv);
        }
        projected.push_back(std::move(points));
    }
    // With no curves the bounds are still infinite; a square from -1 to 1 gives the scale and the
    // axes finite numbers.
    if (projected.empty()) {
        uMin = vMin = -1.0;
        uMax = vMax = 1.0;
    }
    double du = uMax - uMin;
    double dv = vMax - vMin;
    const double extent = std::max(du, dv);
    // From here on the far edges are uMin + du and vMin + dv, because uMax and vMax are not moved
    // along with the unit square.
    if (!(extent > kSvgMinExtent)) {  // one point: a unit square around it
        uMin -= 0.5;
        vMin -= 0.5;
        du = dv = 1.0;
    }
    const double drawWidth = kSvgMaxWidth - 2.0 * kSvgMargin;
    const double drawHeight = kSvgMaxHeight - 2.0 * kSvgMargin;
    // A direction without extent sets no limit, and the unit square above ensures that at least
    // one direction does. If the drawing area were 800 by 600, a figure of 200 by 50 would get
    // min(4, 12) = 4 and fill 800 by 200.
    const double scale = std::min(du > kSvgMinExtent ? drawWidth / du : std::numeric_limits<double>::infinity(),
                                  dv > kSvgMinExtent ? drawHeight / dv : std::numeric_limits<double>::infinity());
    // The width has a lower bound so that a narrow or upright figure still leaves room for the
    // scale bar and legend.
    const double width = std::max(du * scale, drawWidth / 2.0) + 2.0 * kSvgMargin;
    const double pictureHeight = dv * scale;
    const double height = pictureHeight + 2.0 * kSvgMargin + kSvgLegendHeight;
    // Centred where the drawing is narrower than the picture.
    const double left = (width - du * scale) / 2.0;
    const auto X = [&](double pu) { return left + (pu - uMin) * scale; };
    // SVG counts y downwards, so the top of the drawing, vMin + dv, lands on the margin and vMin
    // at the bottom.
    const auto Y = [&](double pv) { return kSvgMargin + (vMin + dv - pv) * scale; };

    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << Number(width, 0) << "\" height=\""
        << Number(height, 0) << "\" viewBox=\"0 0 " << Number(width, 0) << ' ' << Number(height, 0) << "\">\n"
        << "<title>" << curves.GetSize() << " curves</title>\n"
        << "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"white\"/>\n";

    // The picture's axes where they cross the drawing: v = 0 is the axis of a
    // rotational contour drawn in its own frame.
    out << "<g stroke=\"#999999\" stroke-width=\"1\" stroke-dasharray=\"6 4\">\n";
    if (vMin <= 0.0 && 0.0 <= vMin + dv)
        out << "<line x1=\"" << Number(X(uMin), 2) << "\" y1=\"" << Number(Y(0.0), 2) << "\" x2=\""
            << Number(X(uMin + du), 2) << "\" y2=\"" << Number(Y(0.0), 2) << "\"/>\n";
    if (uMin <= 0.0 && 0.0 <= uMin + du)
        out << "<line x1=\"" << Number(X(0.0), 2) << "\" y1=\"" << Number(Y(vMin), 2) << "\" x2=\"" << Number(X(0.0), 2)
            << "\" y2=\"" << Number(Y(vMin + dv), 2) << "\"/>\n";
    out << "</g>\n";

    out << "<g fill=\"none\" stroke-width=\"1.5\" stroke-linejoin=\"round\">\n";
    for (ULONG i = 0; i < curves.GetSize(); ++i) {
        const bool line = curves[i]->IsKindOf(IwLine_TYPE);
        out << "<polyline stroke=\"" << (line ? "#1f5fbf" : "#000000") << "\" points=\"";
        for (std::size_t k = 0; k < projected[i].size(); ++k)
            out << (k > 0 ? " " : "") << Number(X(projected[i][k][0]), 2) << ',' << Number(Y(projected[i][k][1]), 2);
        out << "\"/>\n";
    }
    out << "</g>\n<g fill=\"#cc3311\">\n";
    for (const auto& points : projected)
        out << "<circle cx=\"" << Number(X(points.front()[0]), 2) << "\" cy=\"" << Number(Y(points.front()[1]), 2)
            << "\" r=\"2.5\"/>\n";
    out << "</g>\n";

    // Scale bar and legend below the drawing.
    const double barLength = RoundLength(drawWidth / 4.0 / scale);
    const double barY = kSvgMargin + pictureHeight + kSvgMargin / 2.0 + 8.0;
    const double barX = kSvgMargin;
    // The bar length is in model units and is at most a quarter of the drawing width once scaled:
    // with a width of 800 and a scale of 4 the limit is 50, and the bar is 200 wide.
    const double barEnd = barX + barLength * scale;
    out << "<g stroke=\"#000000\" stroke-width=\"2\">\n"
        << "<line x1=\"" << Number(barX, 2) << "\" y1=\"" << Number(barY, 2) << "\" x2=\"" << Number(barEnd, 2)
        << "\" y2=\"" << Number(barY, 2) << "\"/>\n"
        << "<line x1=\"" << Number(barX, 2) << "\" y1=\"" << Number(barY - 5, 2) << "\" x2=\"" << Number(barX, 2)
        << "\" y2=\"" << Number(barY + 5, 2) << "\"/>\n"
        << "<line x1=\"" << Number(barEnd, 2) << "\" y1=\"" << Number(barY - 5, 2) << "\" x2=\"" << Number(barEnd, 2)
        << "\" y2=\"" << Number(barY + 5, 2) << "\"/>\n"
        << "</g>\n"
        << "<g font-family=\"sans-serif\" font-size=\"13\" fill=\"#000000\">\n"
        << "<text x=\"" << Number(barEnd + 8, 2) << "\" y=\"" << Number(barY + 4, 2) << "\">" << ShortNumber(barLength)
        << "</text>\n"
        << "<text x=\"" << Number(barX, 2) << "\" y=\"" << Number(barY + 26, 2) << "\">u = " << VectorText(u)
        << " to the right, v = " << VectorText(v) << " up; " << curves.GetSize()
        << " curves (lines blue), dots at their starts</text>\n"
        << "</g>\n"
        << "</svg>\n";
    svg = out.str();
    return IW_SUCCESS;
}

// The picture is made before the file is opened, so curves that cannot be drawn leave an existing
// file as it was.
IwStatus WriteCurvesSvg(const IwTA<IwCurve*>& curves, const std::string& path, std::string& errorText) {
    std::string svg;
    const IwStatus status = MakeCurvesSvg(curves, svg, errorText);
    if (status != IW_SUCCESS) return status;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        errorText = "Cannot write \"" + path + "\": " + std::strerror(errno);
        return IW_ERR_GENERIC;
    }
    file << svg;
    // Closing flushes the buffered text, so a full disk may show up only now; the stream is
    // therefore tested after the close.
    file.close();
    if (!file) {
        errorText = "Cannot write \"" + path + "\": write error";
        return IW_ERR_GENERIC;
    }
    return IW_SUCCESS;
}

}  // namespace Orvant
