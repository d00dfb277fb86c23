/*
 * Checks how entity names are read from typed text and how the model applies, keeps and reports
 * them. EntityName::fromText trims the text and either accepts it or returns status false with an
 * empty name and a message. isValid holds only for text that is accepted unchanged. The fixture
 * tests build lines and regions through ModelFixture, name the selection with nameSelected, and
 * check names after intersecting, subdividing and joining curves. They also check the text that
 * describes the selection and where ModelNames places labels.
 */
#include "model/entityname.h"

#include "model/appmodel.h"
#include "model/modelnames.h"
#include "support/modelfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(EntityName, TheTypedTextIsTrimmedAndRefusedWhereAnExportCouldNotCarryIt)
{
    // Exactly at the 64-character limit in one-byte characters. The same text with one more
    // character is refused below.
    const std::string sixtyFour(64, 'w');
    // 64 characters of two bytes each: the limit counts characters.
    std::string sixtyFourUmlauts;
    for (int i = 0; i < 64; ++i)
        sixtyFourUmlauts += "\xC3\xBC";
    // Accepted text comes back trimmed. The refused cases are a double quote, a backslash, control
    // characters including newline, tab, bell and DEL, the forms segment_ or region_ followed by
    // digits only, names over 64 characters, and malformed UTF-8.
    const struct {
        std::string text;
        bool status;
        std::string name;
    } cases[] = {
        {"wall", true, "wall"},
        {"  inlet\t ", true, "inlet"},
        {"   ", true, ""},
        {"", true, ""},
        {"left wall", true, "left wall"},
        {"W\xC3\xA4nde \xE6\xBC\xA2 \xF0\x9F\x99\x82", true,
         "W\xC3\xA4nde \xE6\xBC\xA2 \xF0\x9F\x99\x82"},
        {"segment", true, "segment"},
        {"segment_1a", true, "segment_1a"},
        {"region_", true, "region_"},
        {sixtyFour, true, sixtyFour},
        {sixtyFourUmlauts, true, sixtyFourUmlauts},
        {sixtyFour + "w", false, ""},
        {sixtyFourUmlauts + "\xC3\xBC", false, ""},
        {"the \"wall\"", false, ""},
        {"a\\b", false, ""},
        {"two\nlines", false, ""},
        {"in\tside", false, ""},
        {"bell\x07", false, ""},
        {"del\x7F", false, ""},
        {"segment_12", false, ""},
        {"region_3", false, ""},
        {"\xC3", false, ""},             // cut short
        {"\xC0\xAF", false, ""},         // overlong
        {"\xED\xA0\x80", false, ""},     // a surrogate
        {"\xF4\x90\x80\x80", false, ""}, // beyond U+10FFFF
        {"\x80", false, ""},
    };
    for (const auto& c : cases) {
        const EntityName::Check check = EntityName::fromText(c.text);
        EXPECT_EQ(check.status, c.status) << c.text;
        EXPECT_EQ(check.name, c.name) << c.text;
        // A message comes with a refusal and only with one.
        EXPECT_EQ(check.message.empty(), c.status) << c.text;
        // isValid needs acceptance with no trimming. So "  inlet\t " and "   " are accepted but
        // not valid, while the empty string is both.
        EXPECT_EQ(EntityName::isValid(c.text), c.status && c.name == c.text) << c.text;
    }
}

// Helpers over the model and messenger that ModelFixture shares with every test.
class EntityNamesTest : public ModelFixture {
  public:
    // A unit square region over four lines, nothing selected.
    PatchPtr addSquare()
    {
        // The four sides run counter-clockwise around the unit square. They are selected so that
        // createPatch builds the region from them, and the new region is taken as the last patch.
        std::vector<SegmentPtr> sides = {
            addCurve(makeLine(0, 0, 1, 0)), addCurve(makeLine(1, 0, 1, 1)),
            addCurve(makeLine(1, 1, 0, 1)), addCurve(makeLine(0, 1, 0, 0))};
        for (const SegmentPtr& side : sides)
            side->setSelected(true);
        createPatch();
        return model.getPatches().back();
    }

    std::vector<std::string> segmentNames() const
    {
        // One entry per segment in model order, with an empty string for an unnamed one.
        std::vector<std::string> names;
        for (const SegmentPtr& segment : model.getSegments())
            names.push_back(segment->getName());
        return names;
    }

    // Names whatever is selected, then runs the fixture's expectSound check on the model.
    void name(const std::string& text)
    {
        model.nameSelected(text);
        expectSound();
    }
};

TEST_F(EntityNamesTest, TheSelectedCurvesAndRegionsTakeOneNameAndAnEmptyNameRemovesIt)
{
    const PatchPtr square = addSquare();
    // Sides 0 and 2 and the square are selected, so the one name goes to all three.
    model.getSegments()[0]->setSelected(true);
    model.getSegments()[2]->setSelected(true);
    square->setSelected(true);

    // The spaces are trimmed before the name is set, and no message is raised.
    name("  wall ");
    EXPECT_EQ(segmentNames(), (std::vector<std::string>{"wall", "", "wall", ""}));
    EXPECT_EQ(square->getName(), "wall");
    EXPECT_TRUE(messenger.messages.empty());

    // With only side 2 selected, the empty name clears that side alone. Side 0 and the square keep
    // "wall".
    model.deselectPatchesBut(nullptr);
    model.deselectSegmentsBut(model.getSegments()[2]);
    name("");
    EXPECT_EQ(segmentNames(), (std::vector<std::string>{"wall", "", "", ""}));
    EXPECT_EQ(square->getName(), "wall");
}

TEST_F(EntityNamesTest, ARefusedNameOrNoSelectionChangesNothingAndSaysWhy)
{
    const PatchPtr square = addSquare();
    model.getSegments()[1]->setSelected(true);
    // Side 1 is named first so the refused attempts can be seen to leave it as it was.
    name("wall");

    name("say \"hi\"");
    // Each refused name adds one message beginning "Cannot name:" and changes no name.
    name("segment_2");
    ASSERT_EQ(messenger.messages.size(), 2u);
    EXPECT_EQ(messenger.messages[0],
              "Cannot name:\nA name cannot hold a double quote (\") or a backslash (\\).");
    EXPECT_EQ(messenger.messages[1].rfind("Cannot name:\nThe names segment_<k>", 0), 0u);
    EXPECT_EQ(segmentNames(), (std::vector<std::string>{"", "wall", "", ""}));

    // With nothing selected, even a valid name is refused, with its own message.
    model.deselectSegmentsBut(nullptr);
    name("plate");
    ASSERT_EQ(messenger.messages.size(), 3u);
    EXPECT_EQ(messenger.messages[2], "Cannot name:\nNo curve or region is selected.");
    EXPECT_EQ(square->getName(), "");
}

// Two named lines crossing in an X, cut at their crossing; a named loop
// cut where it crosses itself.
TEST_F(EntityNamesTest, ThePiecesOfANamedCurveKeepItsName)
{
    // The lines cross at (1, 1), and intersecting the two selected lines gives four pieces.
    const SegmentPtr a = addCurve(makeLine(0, 0, 2, 2));
    const SegmentPtr b = addCurve(makeLine(0, 2, 2, 0));
    a->setName("wall");
    a->setSelected(true);
    b->setSelected(true);
    intersect();
    ASSERT_EQ(model.getSegments().size(), 4u);
    // A's pieces run along y = x, from end to end.
    const auto onA = [](const PntPtr& p) { return std::abs(p->x - p->y) < 1e-12; };
    int walls = 0;
    for (const SegmentPtr& piece : model.getSegments()) {
        // A piece lies on a's line when both of its ends satisfy x = y.
        const bool alongA = onA(piece->getPntInit()) && onA(piece->getPntEnd());
        EXPECT_EQ(piece->getName(), alongA ? "wall" : "");
        walls += alongA ? 1 : 0;
    }
    EXPECT_EQ(walls, 2);

    model.replaceContent({}, {});
    // The polyline (0,0), (2,2), (2,0), (0,2) crosses itself at (1, 1). Subdividing it gives three
    // pieces, and each must carry the name.
    auto loop = std::make_shared<Segment>(makePolyline({{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
    loop->setName("inlet");
    model.subdivideSelfIntersected(loop);
    expectSound();
    ASSERT_EQ(model.getSegments().size(), 3u);
    EXPECT_EQ(segmentNames(), (std::vector<std::string>{"inlet", "inlet", "inlet"}));
}

TEST_F(EntityNamesTest, AJoinedCurveKeepsTheNameBothCurvesShareElseNone)
{
    // A joined curve keeps a name only when both curves had that same name. A single named side,
    // or two different names, leaves it unnamed.
    const struct {
        const char* first;
        const char* second;
        const char* joined;
    } cases[] = {
        {"wall", "wall", "wall"}, {"wall", "inlet", ""}, {"wall", "", ""},
        {"", "wall", ""},         {"", "", ""},
    };
    for (const auto& c : cases) {
        // The model is emptied for each case so exactly one joined curve remains.
        model.replaceContent({}, {});
        const SegmentPtr first = addCurve(makeLine(0, 0, 1, 0));
        const SegmentPtr second = addCurve(makeLine(1, 0, 2, 1));
        first->setName(c.first);
        second->setName(c.second);
        first->setSelected(true);
        second->setSelected(true);
        join();
        ASSERT_EQ(model.getSegments().size(), 1u);
        EXPECT_EQ(model.getSegments()[0]->getName(), c.joined) << c.first << " + " << c.second;
    }
}

TEST_F(EntityNamesTest, TheSelectionIsDescribedWithItsNames)
{
    const PatchPtr square = addSquare();
    const std::vector<SegmentPtr> sides = model.getSegments();
    // Sides 0 and 2 share "wall", side 1 is "inlet" and side 3 stays unnamed.
    sides[0]->setName("wall");
    sides[1]->setName("inlet");
    sides[2]->setName("wall");
    square->setName("plate");
    // The text gives the curve count with each distinct name once in model order. "unnamed"
    // appears only beside a named curve, so a lone unnamed curve has no list. The common name is
    // given only when every selected entity carries the same one.
    const struct {
        std::vector<int> curves;
        bool region;
        std::string text;
        std::string common;
    } cases[] = {
        {{}, false, "", ""},
        {{0}, false, "1 curve: wall", "wall"},
        {{0, 2}, false, "2 curves: wall", "wall"},
        {{0, 1, 2}, false, "3 curves: wall, inlet", ""},
        {{3}, false, "1 curve", ""},
        {{3, 0}, false, "2 curves: wall, unnamed", ""},
        {{}, true, "1 region: plate", "plate"},
        {{0, 2}, true, "2 curves: wall; 1 region: plate", ""},
        {{3}, true, "1 curve; 1 region: plate", ""},
    };
    for (const auto& c : cases) {
        // Selects exactly the listed sides and deselects the rest before each check.
        for (std::size_t i = 0; i < sides.size(); ++i)
            sides[i]->setSelected(std::find(c.curves.begin(), c.curves.end(), int(i)) !=
                                  c.curves.end());
        square->setSelected(c.region);
        EXPECT_EQ(ModelNames::describeSelection(model), c.text);
        EXPECT_EQ(ModelNames::commonSelectedName(model), c.common) << c.text;
    }
}

// Curve labels stand beside the middle of the curve's length, on its left;
// a region's at its area centroid, or inside it where that lies outside.
TEST_F(EntityNamesTest, LabelsStandAtTheRegionsCentreAndBesideTheMiddleOfTheCurve)
{
    const PatchPtr square = addSquare();
    square->setName("plate");
    // Side 1 runs from (1, 0) to (1, 1), so its middle is (1, 0.5) and its left points along -x.
    model.getSegments()[1]->setName("right");
    const SegmentPtr bent = addCurve(makePolyline({{5, 0}, {9, 0}, {9, 2}}));
    bent->setName("bent");
    // Only named entities get labels. Here the region's label comes first, then the curves'.
    const std::vector<NameLabel> labels = ModelNames::labels(model);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].text, "plate");
    EXPECT_EQ(xy(std::make_shared<Pnt2D>(labels[0].place)), XY(0.5, 0.5));
    // The region's side vector is zero, while each curve's is a unit vector to its left.
    EXPECT_EQ(xy(std::make_shared<Pnt2D>(labels[0].side)), XY(0.0, 0.0));
    EXPECT_EQ(labels[1].text, "right");
    EXPECT_EQ(xy(std::make_shared<Pnt2D>(labels[1].place)), XY(1.0, 0.5));
    EXPECT_EQ(xy(std::make_shared<Pnt2D>(labels[1].side)), XY(-1.0, 0.0));
    // Length 6: the middle is 3 along the first edge, whose left is up.
    EXPECT_EQ(labels[2].text, "bent");
    EXPECT_EQ(xy(std::make_shared<Pnt2D>(labels[2].place)), XY(8.0, 0.0));
    EXPECT_EQ(xy(std::make_shared<Pnt2D>(labels[2].side)), XY(0.0, 1.0));

    // A U whose area centroid (x = 2, y = 1.3) lies in its notch.
    model.replaceContent({}, {});
    // A counter-clockwise outline of a U whose notch lies between x = 1 and 3, above y = 1.
    const std::vector<Pnt2D> u = {{0, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    for (std::size_t i = 0; i < u.size(); ++i) {
        const Pnt2D& a = u[i];
        const Pnt2D& b = u[(i + 1) % u.size()];
        addCurve(makeLine(a.x, a.y, b.x, b.y))->setSelected(true);
    }
    createPatch();
    ASSERT_EQ(model.getPatches().size(), 1u);
    model.getPatches()[0]->setName("u");
    const Pnt2D place = ModelNames::labels(model).at(0).place;
    // The place passes if it lies strictly inside one of the three rectangles that make up the U:
    // either arm or the base.
    const bool inLeftArm = place.x > 0 && place.x < 1 && place.y > 0 && place.y < 3;
    const bool inRightArm = place.x > 3 && place.x < 4 && place.y > 0 && place.y < 3;
    const bool inBase = place.x > 0 && place.x < 4 && place.y > 0 && place.y < 1;
    EXPECT_TRUE(inLeftArm || inRightArm || inBase) << place.x << ", " << place.y;
}

} // namespace
