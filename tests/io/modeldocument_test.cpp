/*
 * Exercises ModelDocument's explicit commands against a small model that the Sketch fixture builds
 * by those same commands. expectRefusals gives each refusal case a fresh Sketch, runs an optional
 * preparation, snapshots the model (as a copy and as file text) and then checks that the command
 * failed with the exact window text and changed neither. Other tests check which segments and
 * regions a successful command lists. They also check that the window's selection-driven model
 * methods leave byte-identical files and the same messages as the explicit forms, and that
 * meshAsStored rebuilds saved meshes.
 */
#include "io/modeldocument.h"

#include "curves/curvefactory.h"
#include "io/modelfile.h"
#include "mesh/meshgenerator.h"
#include "model/meshpatch.h"
#include "model/meshsegment.h"
#include "support/meshinvariants.h"
#include "support/modelcopy.h"
#include "support/recordingmessenger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Fed in as a coordinate, ratio or size so that the commands' finiteness and positivity checks are
// reached.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Unwraps a command that should have made exactly one segment; a failure is recorded without
// stopping the test, and an empty list gives null so the caller never indexes an empty vector.
SegmentPtr theSegment(const CommandResult& result)
{
    EXPECT_TRUE(result.status) << result.message;
    EXPECT_EQ(result.segments.size(), 1u);
    return result.segments.empty() ? nullptr : result.segments.front();
}

// A unit square of four lines, each in two parts, made a region and meshed
// by bilinear mapping; beside it an open polyline and a circle. Built by the
// explicit commands alone, so two sketches are alike in every byte of their
// files. The window's messenger and parameters stand by for the selection
// forms.
struct Sketch {
    Sketch()
    {
        // Counter-clockwise corners; side k runs from corners[k] to corners[(k + 1) % 4], so side
        // 3 closes the loop from (0, 1) back to (0, 0).
        const Pnt2D corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k)
            sides.push_back(
                theSegment(doc.addCurve(CurveType::LINE, {corners[k], corners[(k + 1) % 4]})));
        // Equal counts on all four sides keep opposite sides equal, which the bilinear mapping
        // used below requires.
        EXPECT_TRUE(doc.subdivide(sides, 2).status);
        const CommandResult region = doc.createRegion(sides);
        EXPECT_TRUE(region.status) << region.message;
        square = region.patches.front();
        EXPECT_TRUE(doc.mesh({square}, MeshGenerator::TRANSFIN_BILINEAR).status);
        // The polyline and circle lie to the right of the unit square, so adding them leaves the
        // square's sides whole.
        polyline = theSegment(doc.addCurve(CurveType::POLYLINE, {{2, 0}, {3, 1}, {4, 0}}));
        circle = theSegment(doc.addCurve(CurveType::CIRCLE, {{6, 0}, {7, 0}}));
    }

    AppModel& model() { return doc.getModel(); }
    // The saved file text of model and grid serves as a byte-level fingerprint of the whole state
    // for comparisons.
    std::string text() const { return ModelFile::toText(doc.getModel(), doc.getGrid()); }

    // Declared before doc because members are constructed in declaration order, and doc is given
    // their addresses.
    RecordingMessenger messenger;
    MeshSegment meshSegment;
    MeshPatch meshPatch;
    // The window's parameter objects are handed to the document so that the model's selection
    // methods read their counts, ratios and generators.
    ModelDocument doc{&messenger, &meshSegment, &meshPatch};
    std::vector<SegmentPtr> sides;
    PatchPtr square;
    SegmentPtr polyline;
    SegmentPtr circle;
    // An entity that left the model, for the commands to be given.
    SegmentPtr gone;
    // Set only by the preparations that take a region out of the model; null otherwise.
    PatchPtr goneRegion;
};

// what labels the trace, command runs on a fresh sketch, and message must equal the refusal text
// exactly.
struct RefusalCase {
    const char* what;
    std::function<CommandResult(Sketch&)> command;
    std::string message;
};

// A refused command says why, in the window's words, and leaves the model
// and its file as they were after `prepare`.
void expectRefusals(
    const std::vector<RefusalCase>& cases,
    const std::function<void(Sketch&)>& prepare = [](Sketch&) {})
{
    // A fresh Sketch for each case keeps one command's side effects from reaching the next.
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        Sketch sketch;
        // Preparation runs before both snapshots, so the checks compare against the prepared
        // state, not the plain sketch.
        prepare(sketch);
        const std::string before = sketch.text();
        // The copy is compared structurally afterwards, and the text by bytes; together they catch
        // changes either view alone might miss.
        const std::unique_ptr<AppModel> copy = copyOfModel(sketch.model());
        const CommandResult result = c.command(sketch);
        EXPECT_FALSE(result.status);
        EXPECT_EQ(result.message, c.message);
        // A refusal lists no entities, neither made nor acted on.
        EXPECT_TRUE(result.segments.empty() && result.patches.empty());
        ModelComparison::expectSame(*copy, sketch.model());
        EXPECT_EQ(sketch.text(), before);
    }
}

} // namespace

TEST(ModelDocumentTest, GeometricCommandsRefuseWithTheWindowsTextsAndChangeNothing)
{
    // Every heading ends in a newline, and the reason follows on the next line.
    const std::string curve = "Cannot add the curve:\n";
    const std::string join = "Cannot join segments:\n";
    const std::string region = "Cannot create patch:\n";
    const std::string subdivide = "Cannot subdivide:\n";
    const std::string mesh = "Cannot mesh region:\n";
    expectRefusals({
        {"a line of three points",
         [](Sketch& s) {
             // The count check names both the kind and the number of points given.
             return s.doc.addCurve(CurveType::LINE, {{0, 0}, {1, 0}, {2, 0}});
         },
         curve + "LINE takes 2 points, not 3."},
        {"a polyline of one point",
         [](Sketch& s) {
             return s.doc.addCurve(CurveType::POLYLINE, {{0, 0}});
         },
         curve + "POLYLINE takes at least 2 points, not 1."},
        {"no kind",
         [](Sketch& s) {
             return s.doc.addCurve(CurveType::NONE, {{0, 0}, {1, 0}});
         },
         curve + "NONE is not a curve kind."},
        {"a circle through NaN",
         [](Sketch& s) {
             // The NaN sits in the second point, which the message numbers as point 1, counting
             // from zero.
             return s.doc.addCurve(CurveType::CIRCLE, {{0, 0}, {NaN, 1}});
         },
         curve + "Point 1 is not a finite point."},
        {"an arc ending on its centre",
         [](Sketch& s) {
             // The third point coincides with the first, so no arc can be fitted through the three
             // points.
             return s.doc.addCurve(CurveType::CIRCLEARC, {{0, 0}, {1, 0}, {0, 0}});
         },
         curve + "The points do not make a CIRCLEARC curve."},
        {"a line below the coordinate tolerance",
         [](Sketch& s) {
             // The ends differ by 1e-14, below the coordinate tolerance, so the line is treated as
             // having no extent.
             return s.doc.addCurve(CurveType::LINE, {{5, 5}, {5 + 1e-14, 5}});
         },
         curve + "It has no extent, or a coordinate or its length is not finite."},
        {"intersect a curve with itself",
         [](Sketch& s) { return s.doc.intersect(s.polyline, s.polyline); },
         "You need to select exactly two segments to intersect"},
        {"join a curve with itself", [](Sketch& s) { return s.doc.join(s.sides[0], s.sides[0]); },
         join + "Two segments must be selected."},
        {"join a circle", [](Sketch& s) { return s.doc.join(s.polyline, s.circle); },
         join + "One segment is a closed loop."},
        {"join curves apart", [](Sketch& s) { return s.doc.join(s.sides[0], s.sides[2]); },
         join + "Selected segments do not touch at a common point."},
        {"a region of nothing", [](Sketch& s) { return s.doc.createRegion({}); },
         region + "No segment is selected."},
        {"a region of an open curve", [](Sketch& s) { return s.doc.createRegion({s.polyline}); },
         region + "The selected segments do not close off a region."},
        {"a region of two loops apart",
         [](Sketch& s) {
             // The four sides close one loop and the circle another, apart from it.
             std::vector<SegmentPtr> segs = s.sides;
             segs.push_back(s.circle);
             return s.doc.createRegion(segs);
         },
         region + "The selected segments form more than one outer loop."},
        {"name nothing", [](Sketch& s) { return s.doc.name({}, {}, "wall"); },
         "Cannot name:\nNo curve or region is selected."},
        {"a negative count", [](Sketch& s) { return s.doc.subdivide({s.polyline}, -1); },
         subdivide + "The number of parts must be from 0 to 10000."},
        {"a ratio of 0", [](Sketch& s) { return s.doc.subdivide({s.polyline}, 3, 0.0); },
         subdivide + "The ratio must be a number greater than 0."},
        {"a ratio of NaN", [](Sketch& s) { return s.doc.subdivideBySize({s.polyline}, 0.5, NaN); },
         subdivide + "The ratio must be a number greater than 0."},
        {"a size of 0", [](Sketch& s) { return s.doc.subdivideBySize({s.polyline}, 0.0); },
         subdivide + "The element size must be a number greater than 0."},
        {"a size that makes too many parts on one of the curves",
         [](Sketch& s) {
             // Only one curve's count is too large, yet the whole command is refused and sides[0]
             // is left as it was; the size is printed as 0.0001.
             return s.doc.subdivideBySize({s.sides[0], s.circle}, 1e-4);
         },
         subdivide + "An element size of 0.0001 makes more than 10000 parts on a curve."},
        {"an unknown generator", [](Sketch& s) { return s.doc.mesh({s.square}, 9); },
         mesh + "There is no mesh generator of code 9."},
        {"a minimum angle above the largest",
         [](Sketch& s) {
             // The first mesh parameter is the minimum angle; 34 is above the largest accepted
             // value of 33.
             return s.doc.mesh({s.square}, MeshGenerator::QUALITY_TRIANGLES, {34.0, 0.0});
         },
         mesh + "The minimum angle must be above 0 and at most 33.0 degrees."},
        {"a generator the region does not suit",
         [](Sketch& s) { return s.doc.mesh({s.square}, MeshGenerator::TRANSFIN_TRILINEAR); },
         mesh + "Trilinear mapping needs three boundary curves, with equal subdivisions on all "
                "three."},
    });
}

// Entities that left the model by any road are refused by every command
// that takes entities, under the command's heading.
TEST(ModelDocumentTest, EntitiesNoLongerInTheModelAreRefused)
{
    const std::string curveGone = AppModel::NO_LONGER_CURVE;
    // Each command pairs the stale entity with entities still in the model, so the refusal can
    // come only from the stale one.
    const std::vector<RefusalCase> commands = {
        {"delete", [](Sketch& s) { return s.doc.deleteEntities({s.gone}, {}); },
         "Cannot delete:\n" + curveGone},
        {"intersect", [](Sketch& s) { return s.doc.intersect(s.model().getSegments()[0], s.gone); },
         "Cannot intersect:\n" + curveGone},
        {"join", [](Sketch& s) { return s.doc.join(s.gone, s.model().getSegments()[0]); },
         "Cannot join segments:\n" + curveGone},
        {"create region",
         [](Sketch& s) {
             std::vector<SegmentPtr> segs = s.model().getSegments();
             segs.push_back(s.gone);
             return s.doc.createRegion(segs);
         },
         "Cannot create patch:\n" + curveGone},
        {"name", [](Sketch& s) { return s.doc.name({s.gone}, s.model().getPatches(), "wall"); },
         "Cannot name:\n" + curveGone},
        {"subdivide",
         [](Sketch& s) {
             return s.doc.subdivide({s.model().getSegments()[1], s.gone}, 3);
         },
         "Cannot subdivide:\n" + curveGone},
    };
    // Each road runs as the preparation and leaves s.gone pointing at a segment that is not in the
    // model; every command is tried on every road.
    const std::pair<const char*, std::function<void(Sketch&)>> roads[] = {
        {"deleted",
         [](Sketch& s) {
             EXPECT_TRUE(s.doc.deleteEntities({s.polyline}, {}).status);
             s.gone = s.polyline;
         }},
        {"cut by Intersect",
         [](Sketch& s) {
             // The line x = 3 from y = 0 to 2 passes through the polyline's vertex (3, 1); both
             // curves are cut in two, giving four pieces and replacing the line held in s.gone.
             s.gone = theSegment(s.doc.addCurve(CurveType::LINE, {{3, 0}, {3, 2}}));
             EXPECT_EQ(s.doc.intersect(s.gone, s.polyline).segments.size(), 4u);
         }},
        {"replaced by Open",
         [](Sketch& s) {
             // Opening the saved file replaces every entity with one newly read, so the old
             // polyline pointer no longer belongs to the model even though an equal curve does;
             // the file is removed afterwards.
             const std::string path = ::testing::TempDir() + "stale.karvel";
             EXPECT_TRUE(s.doc.save(path).status);
             EXPECT_TRUE(s.doc.open(path).status);
             std::remove(path.c_str());
             s.gone = s.polyline;
         }},
        {"never added",
         [](Sketch& s) {
             // Built directly by the factory, this segment has never been added to any model.
             s.gone = std::make_shared<Segment>(
                 CurveFactory::build(CurveType::LINE,
                                     {std::make_shared<Pnt2D>(0, 0), std::make_shared<Pnt2D>(1, 0)})
                     .curve);
         }},
        {"null", [](Sketch& s) { s.gone = nullptr; }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.first);
        expectRefusals(commands, road.second);
    }

    // The road a region takes out of the model: a boundary curve deleted.
    const std::string regionGone = AppModel::NO_LONGER_REGION;
    expectRefusals(
        {
            {"delete a region", [](Sketch& s) { return s.doc.deleteEntities({}, {s.goneRegion}); },
             "Cannot delete:\n" + regionGone},
            {"name a region", [](Sketch& s) { return s.doc.name({}, {s.goneRegion}, "plate"); },
             "Cannot name:\n" + regionGone},
            {"mesh a region",
             [](Sketch& s) {
                 return s.doc.mesh({s.goneRegion}, MeshGenerator::DELAUNAY_TRIANGULATION);
             },
             "Cannot mesh region:\n" + regionGone},
        },
        [](Sketch& s) {
            // Deleting a boundary curve of the square takes the square out of the model with it,
            // leaving s.goneRegion stale.
            EXPECT_TRUE(s.doc.deleteEntities({s.sides[2]}, {}).status);
            s.goneRegion = s.square;
        });
}

TEST(ModelDocumentTest, FileCommandsRefuseWithTheWindowsTextsAndChangeNothing)
{
    // The folder is never created, so opening and saving fail at the file system; the export is
    // refused by its extension.
    const std::string folder = ::testing::TempDir() + "no-such-folder/";
    expectRefusals({
        {"open a missing file", [&](Sketch& s) { return s.doc.open(folder + "a.karvel"); },
         "Cannot open the model:\n" + folder + "a.karvel: No such file or directory."},
        {"save into a missing folder", [&](Sketch& s) { return s.doc.save(folder + "a.karvel"); },
         "Cannot save the model:\n" + folder + "a.karvel: No such file or directory."},
        {"export by an unknown extension",
         [&](Sketch& s) { return s.doc.exportMesh(folder + "a.txt"); },
         "Cannot export the mesh:\n" + folder +
             "a.txt: the file name must end in .msh, .vtu or .svg."},
    });
}

// A polyline drawn across itself as a bow tie is cut where it crosses
// itself, at (1, 1): the result lists the three pieces, which meet there.
TEST(ModelDocumentTest, AddedCurveIsListedAsThePiecesItBecame)
{
    // A document built with no messenger or parameter objects, used only through its explicit
    // commands.
    ModelDocument doc;
    const CommandResult result =
        doc.addCurve(CurveType::POLYLINE, {{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    ASSERT_TRUE(result.status) << result.message;
    // The result lists exactly the model's segments, in the model's order.
    ASSERT_EQ(result.segments, doc.getModel().getSegments());
    ASSERT_EQ(result.segments.size(), 3u);
    const Pnt2D crossing(1, 1);
    EXPECT_EQ(*result.segments[0]->getPntEnd(), crossing);
    EXPECT_EQ(*result.segments[1]->getPntInit(), crossing);
    EXPECT_EQ(*result.segments[1]->getPntEnd(), crossing);
    EXPECT_EQ(*result.segments[2]->getPntInit(), crossing);
    double length = 0.0;
    for (const SegmentPtr& piece : result.segments)
        length += piece->length();
    EXPECT_NEAR(length, 4 * std::sqrt(2.0) + 2, 1e-12);
}

TEST(ModelDocumentTest, CommandsListWhatTheyMadeOrActedOn)
{
    ModelDocument doc;
    // The lines cross at (1, 1), so intersecting them leaves four pieces in place of the two
    // originals.
    const SegmentPtr across = theSegment(doc.addCurve(CurveType::LINE, {{0, 1}, {4, 1}}));
    const SegmentPtr up = theSegment(doc.addCurve(CurveType::LINE, {{1, 0}, {1, 4}}));
    const CommandResult cut = doc.intersect(across, up);
    ASSERT_TRUE(cut.status) << cut.message;
    EXPECT_EQ(cut.segments, doc.getModel().getSegments());
    ASSERT_EQ(cut.segments.size(), 4u);
    EXPECT_FALSE(doc.getModel().contains(across) || doc.getModel().contains(up));

    // The two pieces of the horizontal line join again into one polyline
    // from (0, 1) to (4, 1) once the vertical pieces are gone.
    ASSERT_TRUE(doc.deleteEntities({cut.segments[1], cut.segments[3]}, {}).status);
    const SegmentPtr joined = theSegment(doc.join(cut.segments[0], cut.segments[2]));
    EXPECT_EQ(*joined->getPntInit(), Pnt2D(0, 1));
    EXPECT_EQ(*joined->getPntEnd(), Pnt2D(4, 1));
    EXPECT_DOUBLE_EQ(joined->length(), 4.0);

    // Two parts graded 1 : 3 put the point at a quarter; parts of size 0.5
    // make eight.
    const CommandResult graded = doc.subdivide({joined}, 2, 3.0);
    ASSERT_EQ(graded.segments, std::vector<SegmentPtr>{joined});
    ASSERT_EQ(joined->getSdvPoints().size(), 1u);
    EXPECT_NEAR(joined->getSdvPoints()[0]->x, 1.0, 1e-12);
    // A length of 4 in parts of 0.5 gives 4 / 0.5 = 8 parts.
    ASSERT_TRUE(doc.subdivideBySize({joined}, 0.5).status);
    EXPECT_EQ(joined->getNumberSdv(), 8);

    // Surrounding blanks are trimmed from the name before it is stored.
    const CommandResult named = doc.name({joined}, {}, "  inlet ");
    ASSERT_TRUE(named.status);
    EXPECT_EQ(joined->getName(), "inlet");
}

// A bilinear mesh of the unit square in 2 x 2 parts: four quadrilaterals of
// area 1/4 that fill it; a mesh of quadrilaterals over an odd loop tells its
// note in the message of the success.
TEST(ModelDocumentTest, MeshCommandMeshesTheRegionsAndTellsTheNotes)
{
    Sketch sketch;
    const PatchMesh& mesh = sketch.square->getMesh();
    // Two parts on each side give a 2 x 2 grid of quadrilaterals.
    ASSERT_EQ(mesh.elements.size(), 4u);
    EXPECT_TRUE(isSoundMesh(mesh.points, mesh.elements, sketch.square->getMeshBdryPoints()));
    EXPECT_EQ(sketch.square->getMeshGenerator(), MeshGenerator::TRANSFIN_BILINEAR);

    // Changing one side's subdivision drops the square's mesh, as the next line checks.
    ASSERT_TRUE(sketch.doc.subdivide({sketch.sides[0]}, 3).status);
    EXPECT_TRUE(sketch.square->getMesh().elements.empty());
    // The boundary now has 3 + 2 + 2 + 2 = 9 edges; a mesh of quadrilaterals alone always has an
    // even number of boundary edges, so the success carries a note that mentions triangles.
    const CommandResult quads = sketch.doc.mesh({sketch.square}, MeshGenerator::QUADRILATERALS);
    ASSERT_TRUE(quads.status) << quads.message;
    EXPECT_EQ(quads.patches, std::vector<PatchPtr>{sketch.square});
    EXPECT_NE(quads.message.find("triangle"), std::string::npos) << quads.message;
    const PatchMesh& odd = sketch.square->getMesh();
    EXPECT_TRUE(isSoundMesh(odd.points, odd.elements, sketch.square->getMeshBdryPoints()));
}

// The selection forms take the selection and call the explicit forms: the
// same command on the same entities gives the same file, and a refusal the
// same text in the "Attention" box.
TEST(ModelDocumentTest, SelectionFormsGiveTheModelsOfTheExplicitForms)
{
    struct Case {
        const char* what;
        std::function<void(Sketch&)> bySelection;
        std::function<CommandResult(Sketch&)> explicitly;
    };
    // Sets selection flags directly, as clicks in the window would, for the model's selection
    // methods to read.
    const auto select = [](const std::vector<SegmentPtr>& segs,
                           const std::vector<PatchPtr>& regions) {
        for (const SegmentPtr& segment : segs)
            segment->setSelected(true);
        for (const PatchPtr& patch : regions)
            patch->setSelected(true);
    };
    const Case cases[] = {
        {"delete",
         [&](Sketch& s) {
             select({s.sides[1], s.circle}, {});
             s.model().delSelectSegments();
             s.model().delSelectPatches();
         },
         [](Sketch& s) {
             // The explicit form gets the curves in the other order and must still give the same
             // file.
             return s.doc.deleteEntities({s.circle, s.sides[1]}, {});
         }},
        {"delete a region",
         [&](Sketch& s) {
             select({}, {s.square});
             s.model().delSelectPatches();
         },
         [](Sketch& s) { return s.doc.deleteEntities({}, {s.square}); }},
        {"intersect",
         [&](Sketch& s) {
             // Both sides add the same circle first; getSegments().back() is taken as that circle.
             s.doc.addCurve(CurveType::CIRCLE, {{3, 0}, {3, 1}});
             select({s.polyline, s.model().getSegments().back()}, {});
             s.model().intersectSelectedSegments();
         },
         [](Sketch& s) {
             s.doc.addCurve(CurveType::CIRCLE, {{3, 0}, {3, 1}});
             return s.doc.intersect(s.polyline, s.model().getSegments().back());
         }},
        {"join",
         [&](Sketch& s) {
             // Deleting the region first keeps the join from having a region to drop; the next
             // case keeps it.
             s.doc.deleteEntities({}, {s.square});
             select({s.sides[0], s.sides[1]}, {});
             s.model().joinSelectedSegments();
         },
         [](Sketch& s) {
             s.doc.deleteEntities({}, {s.square});
             return s.doc.join(s.sides[0], s.sides[1]);
         }},
        {"join, dropping the region the two bound",
         [&](Sketch& s) {
             select({s.sides[0], s.sides[1]}, {});
             s.model().joinSelectedSegments();
         },
         [](Sketch& s) { return s.doc.join(s.sides[0], s.sides[1]); }},
        {"create region, curves given in another order",
         [&](Sketch& s) {
             select(s.sides, {});
             s.model().createPatch();
         },
         [](Sketch& s) {
             return s.doc.createRegion({s.sides[2], s.sides[0], s.sides[3], s.sides[1]});
         }},
        {"name",
         [&](Sketch& s) {
             select({s.polyline}, {s.square});
             s.model().nameSelected("wall");
         },
         [](Sketch& s) { return s.doc.name({s.polyline}, {s.square}, "wall"); }},
        {"subdivide by count",
         [&](Sketch& s) {
             select({s.polyline, s.sides[0]}, {});
             // The model's selection method reads count and ratio from the window's MeshSegment,
             // so both are set before applying.
             s.meshSegment.setNumberOfSubdivisions(5);
             s.meshSegment.setSubdivisionRatio(2.5);
             s.model().applySdvToSelectedSegments();
         },
         [](Sketch& s) {
             return s.doc.subdivide({s.sides[0], s.polyline}, 5, 2.5);
         }},
        {"subdivide by size",
         [&](Sketch& s) {
             select({s.circle}, {});
             s.meshSegment.setPartsBy(MeshSegment::PartsBy::ELEMENT_SIZE);
             s.meshSegment.setElementSize(0.3);
             s.model().applySdvToSelectedSegments();
         },
         [](Sketch& s) { return s.doc.subdivideBySize({s.circle}, 0.3); }},
        {"mesh",
         [&](Sketch& s) {
             select({}, {s.square});
             s.meshPatch.setMeshGenerator(MeshGenerator::QUALITY_TRIANGLES, {25.0, 0.2});
             s.model().applyMeshToSelectedPatches();
         },
         [](Sketch& s) {
             return s.doc.mesh({s.square}, MeshGenerator::QUALITY_TRIANGLES, {25.0, 0.2});
         }},
        {"mesh refused",
         [&](Sketch& s) {
             select({}, {s.square});
             s.meshPatch.setMeshGenerator(MeshGenerator::TRANSFIN_TRILINEAR);
             s.model().applyMeshToSelectedPatches();
         },
         [](Sketch& s) { return s.doc.mesh({s.square}, MeshGenerator::TRANSFIN_TRILINEAR); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sketch window;
        Sketch script;
        ASSERT_EQ(window.text(), script.text());
        // Anything told while building the sketch is discarded so that only the command's own
        // messages are compared.
        window.messenger.messages.clear();
        c.bySelection(window);
        const CommandResult result = c.explicitly(script);
        EXPECT_EQ(window.text(), script.text());
        // A result with an empty message must tell nothing; any other message, refusal or note,
        // must reach the window exactly once and unchanged.
        const std::vector<std::string> told = result.message.empty()
                                                  ? std::vector<std::string>{}
                                                  : std::vector<std::string>{result.message};
        EXPECT_EQ(window.messenger.messages, told);
    }
}

// karvel-mesh --mesh opens the file and meshes it as stored: a model saved
// after the explicit commands, its meshes dropped by the file's text, comes
// back with the same meshes; a region whose mesh is gone is meshed by the
// fallback generator, or left and told.
TEST(ModelDocumentTest, MeshingAsStoredRemakesTheMeshesTheCommandsMade)
{
    Sketch sketch;
    // The circle alone bounds a second region, the disk; it is subdivided and meshed by quality
    // triangles with minimum angle 28.
    const CommandResult inclusion = sketch.doc.createRegion({sketch.circle});
    ASSERT_TRUE(inclusion.status);
    ASSERT_TRUE(sketch.doc.subdivide({sketch.circle}, 16).status);
    const PatchPtr disk = inclusion.patches.front();
    ASSERT_TRUE(sketch.doc.mesh({disk}, MeshGenerator::QUALITY_TRIANGLES, {28.0, 0.3}).status);
    const std::string made = sketch.text();

    // The disk's mesh dropped, the square's kept.
    ModelDocument unmeshed;
    // The disk is patches[1], made after the square; its mesh is dropped in the read content
    // before installing it into a fresh document.
    ModelFile::Reading reading = ModelFile::fromText(made);
    ASSERT_TRUE(reading.status);
    reading.content.patches[1]->delMesh();
    ModelFile::install(std::move(reading.content), unmeshed.getModel(), &unmeshed.getGrid());

    // Without a fallback generator the disk, region 2 counting from one, is left and reported,
    // while the square is remeshed from its stored generator and alone listed.
    const CommandResult left = unmeshed.meshAsStored();
    ASSERT_TRUE(left.status) << left.message;
    EXPECT_EQ(left.message, "Region 2 has no generator: left unmeshed.");
    EXPECT_EQ(left.patches, std::vector<PatchPtr>{unmeshed.getModel().getPatches()[0]});
    EXPECT_TRUE(unmeshed.getModel().getPatches()[1]->getMesh().elements.empty());

    // With the disk's original generator and parameters as fallback, the rebuilt model's text must
    // equal the saved text byte for byte.
    const CommandResult all = unmeshed.meshAsStored(MeshGenerator::QUALITY_TRIANGLES, {28.0, 0.3});
    ASSERT_TRUE(all.status) << all.message;
    EXPECT_EQ(all.message, "");
    EXPECT_EQ(ModelFile::toText(unmeshed.getModel(), unmeshed.getGrid()), made);
}

TEST(ModelDocumentTest, MeshingAsStoredStopsAtARegionItsGeneratorRefuses)
{
    Sketch sketch;
    // A third part on one side: the bilinear map the square's mesh was made
    // by needs equal opposite sides.
    ASSERT_TRUE(sketch.doc.subdivide({sketch.sides[0]}, 3).status);
    // The stored generator is set to bilinear, which the side in three parts no longer suits.
    sketch.square->setMeshGenerator(MeshGenerator::TRANSFIN_BILINEAR);
    const CommandResult result = sketch.doc.meshAsStored();
    EXPECT_FALSE(result.status);
    // rfind from position 0 matches only at the start, so this checks that the message begins with
    // the heading for region 1.
    EXPECT_EQ(result.message.rfind("Cannot mesh region 1:\n", 0), 0u) << result.message;
}

TEST(ModelDocumentTest, NewEmptiesTheModelAndResetsTheGrid)
{
    Sketch sketch;
    // The grid spacing is changed first, so the comparison shows that newModel restores the
    // default grid as well as emptying the model.
    sketch.doc.getGrid().setGridSpace(0.5, 2.0);
    ASSERT_TRUE(sketch.doc.newModel().status);
    EXPECT_EQ(sketch.text(), ModelFile::toText(AppModel(nullptr, nullptr, nullptr), Grid()));
}
