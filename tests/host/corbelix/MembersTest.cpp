/*
 * Checks how a value held as Members is viewed as its concrete kind. The five views sit in one
 * table of lambdas, and a double loop asks each view of a value of each kind, so twenty-five pairs
 * are covered. The remaining tests check the type error text on its own and the access to array
 * elements by index. Errors are turned into text by ThrownText and compared whole.
 */
#include "Members.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AId.h"
#include "AllMemb.h"
#include "ArrayMem.h"
#include "LiveObjects.h"
#include "OVId.h"
#include "Punkt.h"
#include "Real.h"
#include "String.h"

using namespace Orvant;

namespace {

struct View {
    const char* kind;  // the type name the view wants
    // Each lambda turns the concrete pointer into Members*, so an answer can be compared with the
    // address of the value that was asked.
    std::function<Members*(Members&, bool)> ask;
};

const std::vector<View>& Views() {
    static const std::vector<View> views = {
        {"Point", [](Members& m, bool p) -> Members* { return m.GetAsPoint(p); }},
        {"Real", [](Members& m, bool p) -> Members* { return m.GetAsReal(p); }},
        {"Id", [](Members& m, bool p) -> Members* { return m.GetAsAId(p); }},
        {"String", [](Members& m, bool p) -> Members* { return m.GetAsString(p); }},
        {"Array", [](Members& m, bool p) -> Members* { return m.GetAsArray(p); }},
    };
    return views;
}

}  // namespace

// Every view of every kind: the value itself for its own kind; for another kind null
// when probing, the type error text naming both kinds otherwise.
TEST(Members, ViewsAnswerTheirOwnKindAndRefuseOthers) {
    struct Row {
        const char* kind;
        AllMemb value;
    };
    const std::vector<Row> rows = {
        {"Point", AllMemb(new Punkt(1, 2, 3))},
        {"Real", AllMemb(new Real(1.0))},
        {"Id", AllMemb(new AId(UnknownPTR<OVId>(new OVId(3)), "name"))},
        {"String", AllMemb(new String("", "text"))},
        {"Array", AllMemb(new ArrayMem(""))},
    };
    for (const Row& row : rows) {
        // Borrowed from the row's holder; rows outlives the loop, so the reference stays good.
        Members& value = *static_cast<Members*>(row.value);
        for (const View& view : Views()) {
            SCOPED_TRACE(std::string(row.kind) + " viewed as " + view.kind);
            // The std::string on the left makes this compare text; two const char* operands would
            // compare addresses.
            if (std::string(row.kind) == view.kind) {
                EXPECT_EQ(view.ask(value, true), &value);
                EXPECT_EQ(view.ask(value, false), &value);
            } else {
                EXPECT_EQ(view.ask(value, true), nullptr);
                EXPECT_EQ(ThrownText([&] { view.ask(value, false); }),
                          std::string("Type error: ") + view.kind + " expected but " + row.kind + " given");
            }
        }
    }
}

TEST(Members, TypErrNamesTheWantedAndTheHeldKind) {
    const AllMemb text(new String("", "x"));
    EXPECT_EQ(text->TypErr("Array"), "Type error: Array expected but String given");
}

TEST(Members, ArrayMemberIsAnElementOrAClearError) {
    AllMemb array(new ArrayMem(""));
    array->GetAsArray(false)->InsertMember(new Real(7.0));
    array->GetAsArray(false)->InsertMember(new Punkt(1, 2, 3));

    EXPECT_EQ(array->GetAsArrayMember(0)->GetAsReal(false)->GetDouble(), 7.0);
    // Index 1 is the point (1, 2, 3), inserted second, and its coordinate 2 is the third one, 3.0.
    EXPECT_EQ((*array->GetAsArrayMember(1)->GetAsPoint(false))[2], 3.0);
    // Two elements give the valid indexes 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(ThrownText([&] { array->GetAsArrayMember(2); }),
              "Array index 2 is out of range (the array has 2 elements)");
    EXPECT_EQ(ThrownText([&] { array->GetAsArrayMember(-1); }),
              "Array index -1 is out of range (the array has 2 elements)");

    // A value that is no array reports its kind, not a bad index.
    const AllMemb number(new Real(1.0));
    EXPECT_EQ(ThrownText([&] { number->GetAsArrayMember(0); }), "Type error: Array expected but Real given");
}
