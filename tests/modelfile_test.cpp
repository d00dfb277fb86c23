/*
 * Tests the model file layer: writing a model and its grid to text or a file, reading text or a
 * file back into content, and installing that content into an AppModel and a Grid. Each test works
 * in its own temporary folder, named after the process and the test, which SetUp empties and
 * TearDown removes. The open helper calls readFile and then calls install only when the reading
 * succeeded. Round trips are checked with ModelComparison and by comparing the bytes written.
 * Damaged inputs are checked by the text of the message and by the content staying empty.
 */
#include "modelfile.h"

#include "appmodel.h"
#include "grid.h"
#include "support/modelcompare.h"
#include "support/showcasemodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Reading = ModelFile::Reading;

// A fresh folder for the files of one test, removed afterwards.
class ModelFileTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The process id and the test name make the folder distinct for each test and each run.
        folder = fs::temp_directory_path() /
                 ("karvel-modelfile-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Anything left from an earlier run under the same name is removed first, so each test
        // starts with an empty folder.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    void TearDown() override
    {
        // Restores the owner's rights on the folder so that remove_all can enter it and empty it.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    static void writeText(const std::string& file, const std::string& text)
    {
        // Binary mode writes the bytes as given, with no newline translation, so the byte
        // comparisons hold.
        std::ofstream(file, std::ios::binary) << text;
    }

    static std::string readText(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Reads the file into a new model, as the window does.
    static ModelFile::Reading open(const std::string& file, AppModel& model, Grid& grid)
    {
        ModelFile::Reading reading = ModelFile::readFile(file);
        // Install only after a successful reading, so a refused file never touches the model or
        // the grid.
        if (reading.status)
            ModelFile::install(reading.content, model, &grid);
        return reading;
    }

    fs::path folder;
};

TEST_F(ModelFileTest, SavedThenOpenedModelIsTheSameModelAndSavesToTheSameBytes)
{
    ShowcaseModel saved;
    saved.addTwoSquares();
    saved.addEverythingElse();
    ASSERT_EQ(saved.model.getPatches().size(), 4u);
    // Every region must carry a mesh, so the round trip covers meshes as well.
    for (const PatchPtr& patch : saved.model.getPatches())
        ASSERT_FALSE(patch->getMesh().elements.empty());

    const std::string file = path("showcase.karvel");
    ASSERT_TRUE(ModelFile::writeFile(file, saved.model, saved.grid).status);

    AppModel opened(nullptr, nullptr, nullptr);
    Grid grid;
    const ModelFile::Reading reading = open(file, opened, grid);
    ASSERT_TRUE(reading.status) << reading.message;
    ModelComparison::expectSame(saved.model, opened);
    // These spacing and snap values can only come from the file, because install was given this
    // fresh Grid.
    EXPECT_EQ(grid.getGridSpace().dx, 0.5);
    EXPECT_EQ(grid.getGridSpace().dy, 0.25);
    EXPECT_TRUE(grid.getSnapInfo());

    const std::string again = path("again.karvel");
    ASSERT_TRUE(ModelFile::writeFile(again, opened, grid).status);
    // Writing the opened model must give the same bytes, so the text form loses nothing and keeps
    // its order.
    EXPECT_EQ(readText(again), readText(file));
}

// A point held by a curve, a polyline, a subdivision, a region's polygon and
// a mesh is one object after opening, as it was before saving.
TEST_F(ModelFileTest, SharedPointsAreSharedAgainAfterOpening)
{
    ShowcaseModel saved;
    saved.addTwoSquares();
    // toText and fromText leave out the file system; the content is inspected before any install.
    const Reading reading = ModelFile::fromText(ModelFile::toText(saved.model, saved.grid));
    ASSERT_TRUE(reading.status) << reading.message;
    const ModelFile::Content& content = reading.content;

    const SegmentPtr& middle = content.segments[1];
    const PatchPtr& left = content.patches[0];
    // EXPECT_EQ on PntPtr compares pointers. The middle segment's start point must be the very
    // object in its polyline, once in the left region's polygon and once in its mesh nodes.
    const PntPtr corner = middle->getPntInit();
    EXPECT_EQ(middle->getPolylinePts().front(), corner);
    EXPECT_EQ(std::count(left->getPoints().begin(), left->getPoints().end(), corner), 1);
    const std::vector<PntPtr> nodes = left->getMesh().points;
    EXPECT_EQ(std::count(nodes.begin(), nodes.end(), corner), 1);
    // Each subdivision point of the middle segment must also be a node of the left region's mesh,
    // exactly once.
    for (const PntPtr& sdv : middle->getSdvPoints())
        EXPECT_EQ(std::count(nodes.begin(), nodes.end(), sdv), 1);

    // The same file read twice gives two models that share nothing.
    const Reading second = ModelFile::fromText(ModelFile::toText(saved.model, saved.grid));
    // A second reading of the same text gives a different object for the same point.
    EXPECT_NE(second.content.segments[1]->getPntInit(), corner);
}

// Models with parts that only some command sequences make come back from
// their text as they were.
TEST_F(ModelFileTest, UnusualPartsAreKept)
{
    const struct {
        const char* name;
        std::function<void(ShowcaseModel&)> build;
    } cases[] = {
        // Random command sequences make such pieces: a polyline cut next to
        // one of its vertices.
        {"a polyline ending with a copy of a vertex",
         [](ShowcaseModel& saved) {
             // The repeated last vertex must survive the round trip; the size check confirms that
             // the builder kept all three.
             addCurve(saved.model, makePolyline({{0, 0}, {3, 1}, {3, 1}}));
             ASSERT_EQ(saved.model.getSegments().front()->getPolylinePts().size(), 3u);
         }},
        // A mesh put in place by other means than a generator has generator 0.
        {"a mesh without a known generator",
         [](ShowcaseModel& saved) {
             saved.addTwoSquares();
             const PatchPtr& patch = saved.model.getPatches()[0];
             // Sets two triangles over the region's own four points, then marks the mesh with
             // generator 0. The file must store that value and read it back.
             patch->setMesh(patch->getPoints(), {{0, 1, 2}, {0, 2, 3}});
             patch->setMeshGenerator(0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowcaseModel saved;
        c.build(saved);
        const Reading reading = ModelFile::fromText(ModelFile::toText(saved.model, saved.grid));
        ASSERT_TRUE(reading.status) << reading.message;
        AppModel opened(nullptr, nullptr, nullptr);
        // No grid is passed, because only the models are compared here.
        ModelFile::install(reading.content, opened, nullptr);
        ModelComparison::expectSame(saved.model, opened);
    }
}

TEST_F(ModelFileTest, NumbersAreWrittenInTheirShortestRoundTripForm)
{
    AppModel model(nullptr, nullptr, nullptr);
    // 0.1 + 0.2 is not 0.3 in binary, so its shortest round-trip form needs 17 significant digits.
    // 1e-7 and 1e11 check that plain notation is used, with .0 on whole numbers.
    addCurve(model, makeLine(0.1 + 0.2, 1e-7, -2.5, 1e11));
    const std::string text = ModelFile::toText(model, Grid());
    EXPECT_NE(text.find("[0.30000000000000004, 0.0000001]"), std::string::npos) << text;
    EXPECT_NE(text.find("[-2.5, 100000000000.0]"), std::string::npos) << text;
    // The default grid's dx of 1 is written as 1.0.
    EXPECT_NE(text.find("\"dx\": 1.0"), std::string::npos) << text;
}

TEST_F(ModelFileTest, OpeningReplacesTheWholeModel)
{
    ShowcaseModel target;
    target.addTwoSquares();
    target.addEverythingElse();
    ShowcaseModel small;
    addCurve(small.model, makeLine(0, 0, 1, 1));

    const Reading reading = ModelFile::fromText(ModelFile::toText(small.model, small.grid));
    ASSERT_TRUE(reading.status);
    // Installing into a model that already has content must replace it, so the comparison fails if
    // any of the target stays. The grid takes small's values too.
    ModelFile::install(reading.content, target.model, &target.grid);
    ModelComparison::expectSame(small.model, target.model);
    EXPECT_EQ(target.grid.getGridSpace().dx, 1.0);
    EXPECT_FALSE(target.grid.getSnapInfo());
}

// A small valid model: a triangle region of three lines, meshed.
const char* const TRIANGLE_MODEL = R"({
  "format": "karvel-model",
  "version": 1,
  "grid": {"dx": 1.0, "dy": 1.0, "snap": false},
  "points": [[0.0, 0.0], [2.0, 0.0], [1.0, 2.0]],
  "segments": [
    {"curve": {"kind": "LINE", "points": [0, 1]}, "polyline": [0, 1], "subdivision": []},
    {"curve": {"kind": "LINE", "points": [1, 2]}, "polyline": [1, 2], "subdivision": []},
    {"curve": {"kind": "LINE", "points": [2, 0]}, "polyline": [2, 0], "subdivision": []}
  ],
  "regions": [
    {
      "segments": [0, 1, 2],
      "orientations": [true, true, true],
      "polygon": [0, 1, 2],
      "mesh": {"generator": 3, "nodes": [0, 1, 2], "elements": [[0, 1, 2]]}
    }
  ]
}
)";

// Replaces only the first occurrence of from. A missing piece fails the test and returns the text
// unchanged, so the loop still runs.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST_F(ModelFileTest, DamagedTextsAreRefusedWithWhatAndWhere)
{
    // The unchanged text must read, so each refusal below comes from its one change.
    ASSERT_TRUE(ModelFile::fromText(TRIANGLE_MODEL).status)
        << ModelFile::fromText(TRIANGLE_MODEL).message;
    const std::string valid = TRIANGLE_MODEL;
    struct Case {
        const char* fault;
        std::string text;
        const char* message;
    };
    std::vector<Case> cases = {
        {"empty", "", "not valid JSON"},
        {"not JSON", "karvel", "line 1, column 1"},
        {"truncated", valid.substr(0, valid.size() / 2), "not valid JSON: parse error at line 8"},
        {"not an object", "[1, 2]", "At /: an object is expected"},
    };
    // The valid text with its first occurrence of a piece replaced.
    const struct {
        const char* fault;
        const char* from;
        const char* to;
        const char* message;
    } replacements[] = {
        {"syntax error", "\"version\": 1,", "\"version\": 1", "parse error at line 4, column 8"},
        {"other format", "karvel-model", "mesh", "At /format: not a model file"},
        {"other version", "\"version\": 1", "\"version\": 2",
         "At /version: version 2 is not supported"},
        {"missing member", "\"grid\"", "\"grids\"", "At /: the member \"grid\" is missing"},
        {"unknown kind", "\"LINE\", \"points\": [1, 2]", "\"SPLINE\", \"points\": [1, 2]",
         "At /segments/1/curve/kind: unknown curve kind \"SPLINE\""},
        {"wrong point count", "\"points\": [1, 2]", "\"points\": [1, 2, 0]",
         "At /segments/1/curve/points: LINE takes 2 points, not 3"},
        {"coinciding points", "\"points\": [1, 2]", "\"points\": [1, 1]",
         "At /segments/1/curve/points: the points do not make a LINE curve"},
        {"absurd number", "[2.0, 0.0]", "[2.0, 1e300]",
         "At /points/1/1: the number 1e+300 is out of range"},
        {"too large for a double", "[2.0, 0.0]", "[2.0, 1e999]", "not valid JSON"},
        {"text for a number", "[2.0, 0.0]", "[2.0, \"0\"]", "At /points/1/1: a number is expected"},
        {"negative grid", "\"dx\": 1.0", "\"dx\": -1.0",
         "At /grid/dx: the number -1.0 is out of range"},
        {"index out of range", "\"polyline\": [1, 2]", "\"polyline\": [1, 3]",
         "At /segments/1/polyline/1: the index 3 is out of range (0 to 2)"},
        {"fractional index", "\"polyline\": [1, 2]", "\"polyline\": [1, 2.5]",
         "At /segments/1/polyline/1: an index (a whole number) is expected"},
        {"polyline off its curve", "\"polyline\": [1, 2]", "\"polyline\": [1, 0]",
         "At /segments/1/polyline: it does not fit the curve"},
        {"segment out of range", "\"segments\": [0, 1, 2]", "\"segments\": [0, 1, 7]",
         "At /regions/0/segments/2: the index 7 is out of range (0 to 2)"},
        {"region not closed", "[true, true, true]", "[true, false, true]",
         "At /regions/0/segments: the segments do not close"},
        {"orientation count", "[true, true, true]", "[true, true]",
         "At /regions/0/orientations: one orientation per segment is expected"},
        {"unknown generator", "\"generator\": 3", "\"generator\": 4",
         "At /regions/0/mesh/generator: unknown generator 4"},
        {"element of two nodes", "[[0, 1, 2]]", "[[0, 1]]",
         "At /regions/0/mesh/elements/0: an element of three or four node indices is expected"},
        {"element node out of range", "[[0, 1, 2]]", "[[0, 1, 3]]",
         "At /regions/0/mesh/elements/0/2: the index 3 is out of range (0 to 2)"},
    };
    // Each replacement becomes one case built on the valid text. Messages are matched as
    // substrings. 1e999 is refused by the JSON parser itself, while 1e300 parses and then fails
    // the range check.
    for (const auto& r : replacements)
        cases.push_back({r.fault, replaced(valid, r.from, r.to), r.message});
    for (const Case& c : cases) {
        const Reading reading = ModelFile::fromText(c.text);
        EXPECT_FALSE(reading.status) << c.fault;
        EXPECT_NE(reading.message.find(c.message), std::string::npos)
            << c.fault << ": " << reading.message;
        // A refused reading must leave the content empty as well, so nothing half read can be
        // installed.
        EXPECT_TRUE(reading.content.segments.empty() && reading.content.patches.empty()) << c.fault;
    }
}

TEST_F(ModelFileTest, FilesThatCannotBeReadAreRefusedAndTheModelIsUntouched)
{
    ShowcaseModel before;
    before.addTwoSquares();
    ShowcaseModel model;
    model.addTwoSquares();

    const std::string folderPath = path("folder.karvel");
    fs::create_directory(folderPath);
    const std::string huge = path("huge.karvel");
    writeText(huge, "");
    // One byte past MAX_FILE_SIZE, so that the size limit, not the content, refuses it.
    fs::resize_file(huge, ModelFile::MAX_FILE_SIZE + 1); // sparse: takes no room
    const std::string broken = path("broken.karvel");
    // A JSON object cut off after its first key, which the parser refuses.
    writeText(broken, "{\"format\": ");

    struct Case {
        std::string file;
        const char* message;
    };
    // The first message is the system's error text for a path that does not exist.
    const Case cases[] = {
        {path("missing.karvel"), "No such file or directory"},
        {folderPath, "is a folder"},
        {huge, "is too large"},
        {broken, "not valid JSON"},
    };
    for (const Case& c : cases) {
        const Reading reading = open(c.file, model.model, model.grid);
        EXPECT_FALSE(reading.status) << c.file;
        EXPECT_NE(reading.message.find(c.message), std::string::npos) << reading.message;
    }
    // After the four refusals, the model must still equal a fresh two-squares model.
    ModelComparison::expectSame(before.model, model.model);
}

TEST_F(ModelFileTest, AFileWithoutReadPermissionIsRefused)
{
    // The superuser can read a file whatever its mode, so the test would see no refusal.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string file = path("locked.karvel");
    writeText(file, TRIANGLE_MODEL);
    // perms::none removes every permission, so opening the file for reading must fail.
    fs::permissions(file, fs::perms::none);
    const Reading reading = ModelFile::readFile(file);
    EXPECT_FALSE(reading.status);
    EXPECT_NE(reading.message.find("Permission denied"), std::string::npos) << reading.message;
}

// Saving over a file replaces it whole; a save that fails leaves it as it was
// and no temporary file behind.
TEST_F(ModelFileTest, SavingReplacesTheTargetOrLeavesItAsItWas)
{
    ShowcaseModel model;
    model.addTwoSquares();
    const std::string file = path("model.karvel");
    writeText(file, "old content");
    ASSERT_TRUE(ModelFile::writeFile(file, model.model, model.grid).status);
    // After the save, the file holds exactly toText's output, with nothing left of the old
    // content.
    EXPECT_EQ(readText(file), ModelFile::toText(model.model, model.grid));

    const std::string inFolder = path("folder.karvel");
    fs::create_directory(inFolder);
    // A path that names a folder cannot be written over, and the folder must still be there
    // afterwards.
    const ModelFile::Writing failed = ModelFile::writeFile(inFolder, model.model, model.grid);
    EXPECT_FALSE(failed.status);
    EXPECT_FALSE(failed.message.empty());
    EXPECT_TRUE(fs::is_directory(inFolder));

    const ModelFile::Writing nowhere =
        ModelFile::writeFile(path("no/such/folder.karvel"), model.model, model.grid);
    EXPECT_FALSE(nowhere.status);
    EXPECT_NE(nowhere.message.find("No such file or directory"), std::string::npos);

    // Only the two entries made here may be listed, so neither failed save left a temporary file
    // behind.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder.karvel", "model.karvel"}));
}

// The example of the format's documentation opens and saves to the same bytes.
TEST_F(ModelFileTest, DocumentedExampleOpensAndSavesToTheSameBytes)
{
    // KARVEL_SOURCE_DIR is joined to the path by literal concatenation, so it must expand to a
    // string literal.
    const std::string doc = readText(KARVEL_SOURCE_DIR "/docs/file-format.md");
    const std::size_t start = doc.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = doc.find("```\n", start + 8);
    ASSERT_NE(end, std::string::npos);
    // The 8 is the length of the opening fence "```json\n". The example is everything between that
    // fence and the next closing fence.
    const std::string example = doc.substr(start + 8, end - start - 8);

    const Reading reading = ModelFile::fromText(example);
    ASSERT_TRUE(reading.status) << reading.message;
    AppModel model(nullptr, nullptr, nullptr);
    Grid grid;
    ModelFile::install(reading.content, model, &grid);
    ASSERT_FALSE(model.getPatches().empty());
    EXPECT_FALSE(model.getPatches()[0]->getMesh().elements.empty());
    // The saved text must equal the example byte for byte, so the documentation shows exactly what
    // the writer produces.
    EXPECT_EQ(ModelFile::toText(model, grid), example);
}

} // namespace
