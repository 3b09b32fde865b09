// The clean-up of split pieces before the contour walk: which pieces stay, in which
// order, and that the others are deleted.
#include "PrepareContourPieces.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TracerFixtures.h"

namespace {

using namespace tracertest;
using Orvant::tracer::PrepareContourPieces;

TEST(PrepareContourPieces, KeepsWhatTheWalkNeedsAndDeletesTheRest) {
    constexpr double tolerance = 1e-3;
    struct Row {
        std::string name;
        std::function<std::vector<IwCurve*>(IwContext&)> make;
        std::vector<int> kept;  // indices into the made pieces, in order
    };
    const std::vector<Row> rows = {
        {"a closed square stays whole", [](IwContext& c) { return Polygon(c, Rectangle(0, 0, 1, 1)); }, {0, 1, 2, 3}},
        {"a point and a null go",
         [](IwContext& c) {
             // The extra segment is 5e-4 long (4e-4 by 3e-4), half the tolerance, so it counts as
             // a point. Inserted at index 1, it shifts the later sides to 2, 3 and 4, and the null
             // sits at 5.
             std::vector<IwCurve*> pieces = Polygon(c, Rectangle(0, 0, 1, 1));
             pieces.insert(pieces.begin() + 1, Line(c, P(1, 0), P(1 + 4e-4, 3e-4)));
             pieces.push_back(nullptr);
             return pieces;
         },
         {0, 2, 3, 4}},
        {"the later of two coinciding pieces goes, either direction",
         [](IwContext& c) {
             std::vector<IwCurve*> pieces = Polygon(c, Rectangle(0, 0, 1, 1));
             // Its ends miss the corners by 1e-4 and 2e-4, within the tolerance of 1e-3, so it
             // still coincides with the side at index 0.
             pieces.push_back(Line(c, P(1, 1e-4), P(2e-4, 0)));  // the bottom side again, reversed
             // The arc rises to y = 1.5, half a unit from the top side, so comparing ends alone
             // would wrongly drop it.
             pieces.push_back(Arc(c, P(0.5, 1), 0.5, 0, 180));   // shares the top side's ends, not its shape
             return pieces;
         },
         {0, 1, 2, 3, 5}},
        {"a tail and a stroke inside lead nowhere",
         [](IwContext& c) {
             std::vector<IwCurve*> pieces = Polygon(c, Rectangle(0, 0, 1, 1));
             pieces.push_back(Line(c, P(1, 1), P(1.2, 1.2)));      // a tail beyond a corner
             pieces.push_back(Line(c, P(0.5, 0), P(0.5, 0.4)));    // a stroke into the inside...
             // The end at (0.6, 0.5) touches nothing. Once this piece goes, the one before it has
             // a free end at (0.5, 0.4), so dead ends have to be removed repeatedly.
             pieces.push_back(Line(c, P(0.5, 0.4), P(0.6, 0.5)));  // ...of two pieces
             return pieces;
         },
         {0, 1, 2, 3}},
        {"gaps below the tolerance join",
         [](IwContext& c) {
             // Neighbouring ends lie d apart in both x and y, about 5.7e-4 in all, which is below
             // 1e-3.
             const double d = 4e-4;
             return std::vector<IwCurve*>{Line(c, P(d, 0), P(1 - d, 0)), Line(c, P(1, d), P(1, 1 - d)),
                                          Line(c, P(1 - d, 1), P(d, 1)), Line(c, P(0, 1 - d), P(0, d))};
         },
         {0, 1, 2, 3}},
        {"open strokes only: nothing would remain, so all stay",
         [](IwContext& c) {
             // The ends at (0, 1) and (2, 1) are free, so removing dead ends would eat the whole
             // U. The expected result is the full input instead of an empty list.
             return std::vector<IwCurve*>{Line(c, P(0, 1), P(0, 0)), Line(c, P(0, 0), P(2, 0)),
                                          Line(c, P(2, 0), P(2, 1))};
         },
         {0, 1, 2}},
        {"a closed circle stays alone",
         [](IwContext& c) { return std::vector<IwCurve*>{Arc(c, P(0, 0), 1.0, 30, 390)}; },
         {0}},
    };
    // Each row has its own context, so its live object count covers this row's pieces and nothing
    // else.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IwContext context;
        const std::vector<IwCurve*> pieces = row.make(context);
        size_t present = 0;
        for (IwCurve* p : pieces) present += p != nullptr ? 1 : 0;
        // The call deletes the pieces it leaves out, so afterwards `pieces` holds some dangling
        // pointers. They may be compared by address but not dereferenced.
        const std::vector<IwCurve*> kept = PrepareContourPieces(pieces, tolerance);
        ASSERT_EQ(kept.size(), row.kept.size());
        // Comparing pointers proves that the kept pieces are the original objects in their input
        // order, not copies.
        for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], pieces[row.kept[i]]) << i;
        // Those left out are deleted.
        EXPECT_EQ(context.GetLiveObjectCount(), kept.size());
        EXPECT_LE(kept.size(), present);
        for (IwCurve* p : kept) delete p;
    }
}

}  // namespace
