#pragma once
// Pictures of curve arrays as SVG documents, so that a user can look at a contour
// instead of reading numbers (the script runner's save(id, "name.svg")).
#include <string>

#include "IwAxis2Placement.h"
#include "IwCurve.h"
#include "IwStatus.h"
#include "IwTA.h"

namespace Orvant {

// Picture size in pixels: the drawing fits into kSvgMaxWidth x kSvgMaxHeight inside
// a margin of kSvgMargin on every side, with the legend and the scale bar below it.
constexpr double kSvgMaxWidth = 960.0;
constexpr double kSvgMaxHeight = 720.0;
constexpr double kSvgMargin = 48.0;
constexpr double kSvgLegendHeight = 56.0;
// Polylines of the curves deviate from them by this fraction of the picture's model
// extent: a tenth of a pixel, so that drawn curves look smooth. Arcs also turn at
// most kSvgAngleTolerance (radians) per chord.
constexpr double kSvgChordFraction = 1e-4;
constexpr double kSvgAngleTolerance = 0.05;
// A plane whose normal's cosine with the world Z axis is below this shows world Z
// upwards (about 25 degrees from upright).
constexpr double kSvgUprightLimit = 0.9;
// Below this model extent the curves are taken as one point.
constexpr double kSvgMinExtent = 1e-12;

// The plane the picture shows `curves` in: the least-squares plane of points of the
// curves (their polylines; a line of points lies in the plane through it nearest the
// XY plane, a point in the XY plane). Its X and Y axes are the picture's u (to the
// right) and v (upwards). A plane whose normal is at least kSvgUprightLimit off the
// world Z axis (in cosine) stands upright: v is the world Z axis projected into it.
// A plane nearer the XY plane is seen from above: u is the world X axis projected
// into it. The other axis lies in the plane at right angles, and the axes are turned
// so that their largest world component is positive (the XY plane shows x to the
// right and y up, the XZ plane x to the right and z up; a plane may so be seen from
// behind, which mirrors nothing that matters for a flat picture). The plane's origin
// is the world origin's projection, so that u and v of a point are its dot products
// with the axes.
// IW_ERR_BAD_ARGUMENT (`errorText` naming the curve) for a null curve,
// IW_ERR_GENERIC for one that cannot be tessellated; no curves give the XY plane.
IwStatus CurvePicturePlane(const IwTA<IwCurve*>& curves, IwAxis2Placement& plane, std::string& errorText);

// An SVG 1.1 document of `curves` projected onto CurvePicturePlane: each curve a
// polyline (straight lines blue, other curves black) with a dot at its start; the
// picture's axes u = 0 and v = 0 as dashed lines where they cross the drawing; a
// scale bar of a round length (1, 2 or 5 times a power of ten model units); a
// legend giving u, v and the number of curves. Statuses as CurvePicturePlane.
IwStatus MakeCurvesSvg(const IwTA<IwCurve*>& curves, std::string& svg, std::string& errorText);

// Writes MakeCurvesSvg of `curves` to `path`, replacing an existing file.
// IW_ERR_GENERIC with `errorText` naming the file when it cannot be written.
IwStatus WriteCurvesSvg(const IwTA<IwCurve*>& curves, const std::string& path, std::string& errorText);

}  // namespace Orvant
