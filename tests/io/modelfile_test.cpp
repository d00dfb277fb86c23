/*
 * Tests that a model written by ModelFile::toText or writeFile comes back from fromText or
 * readFile as the same model, and that damaged texts are refused with a message naming the fault
 * and the JSON path. Each refusal test starts from a small valid JSON text and edits it with
 * replaced or edited, then matches a fragment of the "At <path>: ..." message. expectSameAsPlain
 * checks each reading against JsonText::parse followed by ModelFile::build, so the reading that
 * packs the bulk lists must give the same result as the plain value. Successful readings are
 * compared through ModelFile::install into a fresh AppModel and Grid, using ModelComparison or the
 * saved text. The fixture gives each test its own temporary folder and restores the folder's
 * permissions before removing it.
 */
#include "io/modelfile.h"

#include "io/jsontext.h"
#include "model/appmodel.h"
#include "model/grid.h"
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

// The text of the model a reading gives, installed in a new model.
std::string savedText(const Reading& reading)
{
    // A fresh model and grid, so the text depends only on the reading's content and not on
    // anything a model held before.
    AppModel model(nullptr, nullptr, nullptr);
    Grid grid;
    // The grid is passed too, so its spacing and snap setting appear in the text and two readings
    // with different grids give different texts.
    ModelFile::install(reading.content, model, &grid);
    return ModelFile::toText(model, grid);
}

// Reading a text, which packs the lists of ModelFile::packings, agrees with
// reading the plain value of the text: the same refusal, or the same model.
void expectSameAsPlain(const std::string& text, const Reading& reading)
{
    // The plain parse is the reference: when it fails, the reading must fail as well.
    const JsonText::Parsed plain = JsonText::parse(text);
    if (!plain.status) {
        EXPECT_FALSE(reading.status);
        // Parsing with the packings must give the very same message as the plain parse, so a
        // refusal reads the same whichever path found it.
        EXPECT_EQ(JsonText::parse(text, ModelFile::packings()).message, plain.message);
        return;
    }
    // Building from the plain value gives the reading that the packed path must match, in status
    // and in message.
    const Reading plainReading = ModelFile::build(plain.value);
    // ASSERT stops before the message and model comparisons when the statuses differ, and it
    // prints both messages.
    ASSERT_EQ(reading.status, plainReading.status) << reading.message << plainReading.message;
    EXPECT_EQ(reading.message, plainReading.message);
    if (reading.status) {
        // The two readings hold different point objects, so they are compared through the text
        // each one saves, not object by object.
        EXPECT_EQ(savedText(reading), savedText(plainReading));
    }
}

// A fresh folder for the files of one test, removed afterwards.
class ModelFileTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The process id and the test name keep parallel runs and separate tests from sharing a
        // folder.
        folder = fs::temp_directory_path() /
                 ("karvel-modelfile-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left under the same name by an earlier run, so each test starts with an
        // empty folder.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    void TearDown() override
    {
        // Gives the owner every permission on the folder again, so remove_all can list and delete
        // its entries even after a test has narrowed permissions.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }

    // Paths may contain subfolders, for example "files/new.karvel" below the test folder.
    std::string path(const std::string& name) const { return (folder / name).string(); }

    static void writeText(const std::string& file, const std::string& text)
    {
        // Binary mode writes the bytes exactly as given, including NUL bytes and CR LF. The
        // temporary stream is flushed and closed at the end of the statement.
        std::ofstream(file, std::ios::binary) << text;
    }

    static std::string readText(const std::string& file)
    {
        // Binary mode, so that byte-for-byte comparisons of saved files see exactly what was
        // written.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Reads the file into a new model, as the window does.
    static ModelFile::Reading open(const std::string& file, AppModel& model, Grid& grid)
    {
        // The model and grid change only when the reading succeeds. The test for unreadable files
        // depends on this to show that a refused file leaves the model as it was.
        ModelFile::Reading reading = ModelFile::readFile(file);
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
    // Four meshed patches, so the round trip covers meshes and not only geometry.
    ASSERT_EQ(saved.model.getPatches().size(), 4u);
    for (const PatchPtr& patch : saved.model.getPatches())
        ASSERT_FALSE(patch->getMesh().elements.empty());

    const std::string file = path("showcase.karvel");
    ASSERT_TRUE(ModelFile::writeFile(file, saved.model, saved.grid).status);

    AppModel opened(nullptr, nullptr, nullptr);
    Grid grid;
    const ModelFile::Reading reading = open(file, opened, grid);
    ASSERT_TRUE(reading.status) << reading.message;
    ModelComparison::expectSame(saved.model, opened);
    // The showcase grid has spacings 0.5 and 0.25 and snap on. Reading these back shows that
    // install also sets the grid.
    EXPECT_EQ(grid.getGridSpace().dx, 0.5);
    EXPECT_EQ(grid.getGridSpace().dy, 0.25);
    EXPECT_TRUE(grid.getSnapInfo());

    const std::string again = path("again.karvel");
    ASSERT_TRUE(ModelFile::writeFile(again, opened, grid).status);
    // Saving the opened model gives the same bytes, so writing is deterministic and reading keeps
    // everything the writer uses.
    EXPECT_EQ(readText(again), readText(file));
    // The file written to disk must also read the same way through the plain JSON value.
    expectSameAsPlain(readText(file), reading);
}

// A point held by a curve, a polyline, a subdivision, a region's polygon and
// a mesh is one object after opening, as it was before saving.
TEST_F(ModelFileTest, SharedPointsAreSharedAgainAfterOpening)
{
    ShowcaseModel saved;
    saved.addTwoSquares();
    const Reading reading = ModelFile::fromText(ModelFile::toText(saved.model, saved.grid));
    ASSERT_TRUE(reading.status) << reading.message;
    const ModelFile::Content& content = reading.content;

    // Index 1 is the segment taken here as the one both squares share. Its first point is the
    // corner checked below.
    const SegmentPtr& middle = content.segments[1];
    const PatchPtr& left = content.patches[0];
    const PntPtr corner = middle->getPntInit();
    // Pointer equality, not equal coordinates: the polyline begins with the very point object the
    // curve holds.
    EXPECT_EQ(middle->getPolylinePts().front(), corner);
    // The count is exactly one: the polygon holds the shared corner once and has no copy of it.
    EXPECT_EQ(std::count(left->getPoints().begin(), left->getPoints().end(), corner), 1);
    const std::vector<PntPtr> nodes = left->getMesh().points;
    EXPECT_EQ(std::count(nodes.begin(), nodes.end(), corner), 1);
    // Each subdivision point of the shared segment is also a node of the left patch's mesh, by
    // object identity.
    for (const PntPtr& sdv : middle->getSdvPoints())
        EXPECT_EQ(std::count(nodes.begin(), nodes.end(), sdv), 1);

    // The same file read twice gives two models that share nothing.
    const Reading second = ModelFile::fromText(ModelFile::toText(saved.model, saved.grid));
    // A second reading creates new point objects, so no point is shared between the two readings.
    EXPECT_NE(second.content.segments[1]->getPntInit(), corner);
}

// Models with parts that only some command sequences make come back from
// their text as they were.
TEST_F(ModelFileTest, UnusualPartsAreKept)
{
    // Each case names a model and builds it into a ShowcaseModel. The loop below saves it, reads
    // it back and compares.
    const struct {
        const char* name;
        std::function<void(ShowcaseModel&)> build;
    } cases[] = {
        // Random command sequences make such pieces: a polyline cut next to
        // one of its vertices.
        {"a polyline ending with a copy of a vertex",
         [](ShowcaseModel& saved) {
             // The last two vertices coincide. The reader must accept this and keep all three
             // points.
             addCurve(saved.model, makePolyline({{0, 0}, {3, 1}, {3, 1}}));
             // An ASSERT inside the lambda only leaves the lambda. The failure still marks the
             // test.
             ASSERT_EQ(saved.model.getSegments().front()->getPolylinePts().size(), 3u);
         }},
        // A mesh put in place by other means than a generator has generator 0.
        {"a mesh without a known generator",
         [](ShowcaseModel& saved) {
             saved.addLines({{0, 0, 4, 0}, {4, 0, 4, 4}, {4, 4, 0, 4}, {0, 4, 0, 0}});
             saved.region({0, 1, 2, 3});
             const PatchPtr& patch = saved.model.getPatches()[0];
             // The mesh nodes are the four boundary points, and the two triangles {0, 1, 2} and
             // {0, 2, 3} split the square along one diagonal.
             patch->setMesh(patch->getMeshBdryPoints(), {{0, 1, 2}, {0, 2, 3}});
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
        // Installs with no grid. Only the model is compared in these cases.
        ModelFile::install(reading.content, opened, nullptr);
        ModelComparison::expectSame(saved.model, opened);
        // The text is built again from the saved model and should equal the text that was just
        // read.
        expectSameAsPlain(ModelFile::toText(saved.model, saved.grid), reading);
    }
}

TEST_F(ModelFileTest, NumbersAreWrittenInTheirShortestRoundTripForm)
{
    AppModel model(nullptr, nullptr, nullptr);
    // In doubles, 0.1 + 0.2 is not 0.3. Its shortest round-trip form has seventeen significant
    // digits, which the writer must keep in full.
    addCurve(model, makeLine(0.1 + 0.2, 1e-7, -2.5, 1e11));
    const std::string text = ModelFile::toText(model, Grid());
    // 1e-7 is written in positional form rather than with an exponent.
    EXPECT_NE(text.find("[0.30000000000000004, 0.0000001]"), std::string::npos) << text;
    // Whole values still get ".0", so 1e11 appears as 100000000000.0.
    EXPECT_NE(text.find("[-2.5, 100000000000.0]"), std::string::npos) << text;
    // The grid of a default Grid is written with dx 1.0.
    EXPECT_NE(text.find("\"dx\": 1.0"), std::string::npos) << text;
}

TEST_F(ModelFileTest, OpeningReplacesTheWholeModel)
{
    // The target starts with the full showcase: four patches, and the grid with spacing 0.5 and
    // snap on.
    ShowcaseModel target;
    target.addTwoSquares();
    target.addEverythingElse();
    ShowcaseModel small;
    addCurve(small.model, makeLine(0, 0, 1, 1));

    const Reading reading = ModelFile::fromText(ModelFile::toText(small.model, small.grid));
    ASSERT_TRUE(reading.status);
    // Installing into a populated model replaces all of its content rather than adding to it.
    ModelFile::install(reading.content, target.model, &target.grid);
    ModelComparison::expectSame(small.model, target.model);
    // The grid comes from the small model's default grid (dx 1.0, snap off), not from what the
    // target had before.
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

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // When the piece is not found, the test fails here instead of silently checking the unedited,
    // valid text. The text is then returned unchanged.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The text with each piece's first occurrence replaced, in turn.
std::string edited(std::string text, const std::vector<std::pair<std::string, std::string>>& edits)
{
    // The edits run in order on the text the earlier edits produced, so a later edit can match
    // text that an earlier one inserted.
    for (const auto& [from, to] : edits)
        text = replaced(text, from, to);
    return text;
}

// Names, in any script, are written only where there is one, and read back
// from files of version 2; version 1 files have none.
TEST_F(ModelFileTest, NamesAreKeptWhereThereAreAny)
{
    ShowcaseModel saved;
    saved.addTwoSquares();
    // Bytes beyond ASCII, together with "&" and angle brackets. The name must survive writing and
    // reading byte for byte.
    const std::string utf8 = "Grenzfl\xC3\xA4"
                             "che \xE6\xBC\xA2 \xF0\x9F\x99\x82 & <x>";
    saved.model.getSegments()[0]->setName("clamped");
    saved.model.getSegments()[1]->setName(utf8);
    saved.model.getPatches()[1]->setName("steel");
    const std::string text = ModelFile::toText(saved.model, saved.grid);
    // The writer always writes the newest version, 3.
    EXPECT_NE(text.find("\"version\": 3,"), std::string::npos);
    EXPECT_NE(text.find("\"name\": \"clamped\""), std::string::npos);
    // Counts every occurrence of "name" in the text. Three names were set, so unnamed segments and
    // patches must write no "name" member.
    std::size_t names = 0;
    for (std::size_t at = text.find("\"name\""); at != std::string::npos;
         at = text.find("\"name\"", at + 1))
        ++names;
    EXPECT_EQ(names, 3u);

    const Reading reading = ModelFile::fromText(text);
    ASSERT_TRUE(reading.status) << reading.message;
    AppModel opened(nullptr, nullptr, nullptr);
    Grid grid;
    ModelFile::install(reading.content, opened, &grid);
    ModelComparison::expectSame(saved.model, opened);
    EXPECT_EQ(opened.getSegments()[1]->getName(), utf8);
    // Saving the opened model gives exactly the text that was read, names included.
    EXPECT_EQ(ModelFile::toText(opened, grid), text);
    expectSameAsPlain(text, reading);

    // A name added to segment 0 of a version 1 file. The file is still accepted, and the name is
    // not read.
    const std::string oldNamed =
        replaced(TRIANGLE_MODEL, "{\"curve\"", "{\"name\": \"wall\", \"curve\"");
    const Reading old = ModelFile::fromText(oldNamed);
    ASSERT_TRUE(old.status) << old.message;
    EXPECT_EQ(old.content.segments[0]->getName(), "");
}

TEST_F(ModelFileTest, NamesAgainstTheRuleAreRefused)
{
    // A version 2 file must have a "holes" member in each region, so the version change alone
    // would be refused.
    const std::string version2 = edited(TRIANGLE_MODEL, {{"\"version\": 1", "\"version\": 2"},
                                                         {"\"mesh\"", "\"holes\": [], \"mesh\""}});
    // The base text has to be valid, or every case below would fail for the wrong reason.
    ASSERT_TRUE(ModelFile::fromText(version2).status) << ModelFile::fromText(version2).message;
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"{\"curve\"", "{\"name\": 7, \"curve\"", "At /segments/0/name: a text is expected."},
        {"{\"curve\"", "{\"name\": \"\", \"curve\"",
         "At /segments/0/name: the name \"\" breaks the rule for names."},
        {"{\"curve\"", "{\"name\": \" wall\", \"curve\"",
         "At /segments/0/name: the name \" wall\" breaks the rule for names."},
        {"{\"curve\"", "{\"name\": \"segment_1\", \"curve\"",
         "At /segments/0/name: the name \"segment_1\" breaks the rule for names."},
        {"\"segments\": [0, 1, 2]", "\"name\": \"a\\nb\", \"segments\": [0, 1, 2]",
         "At /regions/0/name: the name \"a\\nb\" breaks the rule for names."},
    };
    for (const auto& c : cases) {
        // replaced asserts that the piece is present before the text is parsed.
        const Reading reading = ModelFile::fromText(replaced(version2, c.from, c.to));
        EXPECT_FALSE(reading.status) << c.to;
        EXPECT_EQ(reading.message, c.message);
    }
}

TEST_F(ModelFileTest, DamagedTextsAreRefusedWithWhatAndWhere)
{
    // The base text must read, so each case below fails only because of its own edit.
    ASSERT_TRUE(ModelFile::fromText(TRIANGLE_MODEL).status)
        << ModelFile::fromText(TRIANGLE_MODEL).message;
    const std::string valid = TRIANGLE_MODEL;
    struct Case {
        const char* fault;
        std::string text;
        const char* message;
    };
    // These whole-text cases need no base. The replacements below are added to them as full texts.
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
        {"other version", "\"version\": 1", "\"version\": 4",
         "At /version: version 4 is not supported (1 to 3 are)"},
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
    // Each replacement becomes a full case, so one loop checks all of them.
    for (const auto& r : replacements)
        cases.push_back({r.fault, replaced(valid, r.from, r.to), r.message});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const Reading reading = ModelFile::fromText(c.text);
        EXPECT_FALSE(reading.status);
        // A fragment is searched for rather than an exact match, so the message may carry more
        // around it.
        EXPECT_NE(reading.message.find(c.message), std::string::npos) << reading.message;
        // A refused reading carries no segments and no patches, so nothing partial can be
        // installed.
        EXPECT_TRUE(reading.content.segments.empty() && reading.content.patches.empty());
        expectSameAsPlain(c.text, reading);
    }
}

// TRIANGLE_MODEL as a version 3 file, its mesh made by the generator of the
// code with the settings given as JSON text.
std::string withSettings(int code, const std::string& settings)
{
    // Version 3 needs the "holes" member, added before "mesh". The generator code is replaced, and
    // "settings" follows it in the same object. For example, withSettings(4, "{}") gives
    // "generator": 4, "settings": {}.
    return edited(TRIANGLE_MODEL, {{"\"version\": 1", "\"version\": 3"},
                                   {"\"mesh\"", "\"holes\": [], \"mesh\""},
                                   {"\"generator\": 3", "\"generator\": " + std::to_string(code) +
                                                            ", \"settings\": " + settings}});
}

// The settings of a quality triangle or quadrilateral mesh are written with
// it and read back as they were; other meshes have none.
TEST_F(ModelFileTest, MeshSettingsGoWithTheMeshesWhoseGeneratorTakesThem)
{
    // Both generators that take settings are checked.
    for (const int code : {MeshGenerator::QUALITY_TRIANGLES, MeshGenerator::QUADRILATERALS}) {
        SCOPED_TRACE(code);
        const Reading reading = ModelFile::fromText(
            withSettings(code, R"({"minimum angle": 25.5, "element size": 0.1})"));
        ASSERT_TRUE(reading.status) << reading.message;
        const Patch& patch = *reading.content.patches.at(0);
        EXPECT_EQ(patch.getMeshGenerator(), code);
        // MeshSettings is compared by value, with the minimum angle first and the element size
        // second.
        EXPECT_EQ(patch.getMeshSettings(), (MeshSettings{25.5, 0.1}));
        const std::string saved = savedText(reading);
        EXPECT_NE(saved.find("\"minimum angle\": 25.5"), std::string::npos) << saved;
        EXPECT_NE(saved.find("\"element size\": 0.1"), std::string::npos) << saved;
        // Reading the saved text and saving it again gives the same text, so the settings survive
        // any number of round trips.
        EXPECT_EQ(savedText(ModelFile::fromText(saved)), saved);
    }
    ShowcaseModel showcase;
    showcase.addTwoSquares();
    // The showcase meshes come from generators without settings, so the word "settings" must not
    // appear in the text at all.
    EXPECT_EQ(ModelFile::toText(showcase.model, showcase.grid).find("settings"), std::string::npos);
}

TEST_F(ModelFileTest, BadMeshSettingsAreRefusedWithWhatAndWhere)
{
    // An element size of 0.0 is accepted, while an angle of 0 is refused below.
    const std::string good = R"({"minimum angle": 30.0, "element size": 0.0})";
    ASSERT_TRUE(ModelFile::fromText(withSettings(4, good)).status)
        << ModelFile::fromText(withSettings(4, good)).message;
    // Every message below starts with this path. Each case adds the member that failed.
    const std::string at = "At /regions/0/mesh";
    const struct {
        const char* fault;
        std::string text;
        std::string message;
    } cases[] = {
        {"no settings", replaced(withSettings(4, good), ", \"settings\": " + good, ""),
         at + ": the member \"settings\" is missing."},
        {"settings for a generator without any", withSettings(3, good),
         at + "/settings: generator 3 takes no settings."},
        {"settings not an object", withSettings(5, "[30.0, 0.0]"),
         at + "/settings: an object is expected."},
        {"no element size", withSettings(4, R"({"minimum angle": 30.0})"),
         at + "/settings: the member \"element size\" is missing."},
        {"a text for the angle", withSettings(4, R"({"minimum angle": "30", "element size": 0})"),
         at + "/settings/minimum angle: a number is expected."},
        {"no angle at all", withSettings(4, R"({"minimum angle": 0, "element size": 0})"),
         at + "/settings/minimum angle: the minimum angle must be above 0."},
        {"a negative angle", withSettings(4, R"({"minimum angle": -10.0, "element size": 0})"),
         at + "/settings/minimum angle: the number -10.0 is out of range."},
        {"an angle the refinement may not reach",
         withSettings(5, R"({"minimum angle": 33.5, "element size": 0})"),
         at + "/settings/minimum angle: the number 33.5 is out of range."},
        {"a negative size", withSettings(4, R"({"minimum angle": 30, "element size": -0.5})"),
         at + "/settings/element size: the number -0.5 is out of range."},
        {"a text for the size", withSettings(4, R"({"minimum angle": 30, "element size": null})"),
         at + "/settings/element size: a number is expected."},
        {"a new generator in an older file",
         replaced(withSettings(4, good), "\"version\": 3", "\"version\": 2"),
         at + "/generator: unknown generator 4 (0 to 3 is expected)."},
        {"an unknown generator", withSettings(6, good),
         at + "/generator: unknown generator 6 (0 to 5 is expected)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const Reading reading = ModelFile::fromText(c.text);
        EXPECT_FALSE(reading.status);
        EXPECT_EQ(reading.message, c.message);
    }
    // The largest angle allowed is read.
    const Reading steepest =
        ModelFile::fromText(withSettings(4, R"({"minimum angle": 33, "element size": 1e6})"));
    ASSERT_TRUE(steepest.status) << steepest.message;
    EXPECT_EQ(steepest.content.patches.at(0)->getMeshSettings(), (MeshSettings{33.0, 1e6}));
}

std::string nested(std::size_t depth)
{
    // For example, a depth of 2 gives "[[0]]": the zero sits inside that many lists.
    return std::string(depth, '[') + "0" + std::string(depth, ']');
}

// Reading packs the point table, the lists of point indices and the mesh
// elements while they hold what they should; any other item, anywhere in
// such a list, gets the refusal that the plain value of the text gets.
TEST_F(ModelFileTest, FaultsInsideTheBulkListsAreRefusedAsInThePlainValue)
{
    // Every case below must also agree with expectSameAsPlain, so both paths refuse the same
    // faults with the same messages.
    const std::string valid = TRIANGLE_MODEL;
    const struct {
        const char* fault;
        const char* from;
        std::string to;
        const char* message;
    } cases[] = {
        {"a point of three numbers", "[2.0, 0.0]", "[2.0, 0.0, 1.0]",
         "At /points/1: a point [x, y] is expected"},
        {"a point of one number", "[2.0, 0.0]", "[2.0]",
         "At /points/1: a point [x, y] is expected"},
        {"a number for a point", "[2.0, 0.0]", "2.0", "At /points/1: a point [x, y] is expected"},
        {"null for a point", "[2.0, 0.0]", "null", "At /points/1: a point [x, y] is expected"},
        {"a list in a point", "[2.0, 0.0]", "[2.0, [0.0]]", "At /points/1/1: a number is expected"},
        {"an object in the table", "[2.0, 0.0]", "{}", "At /points/1: a point [x, y] is expected"},
        {"a whole coordinate out of range", "[2.0, 0.0]", "[2.0, 10000000000000]",
         "At /points/1/1: the number 10000000000000 is out of range"},
        {"a coordinate beyond the whole numbers", "[2.0, 0.0]", "[2.0, 18446744073709551616]",
         "At /points/1/1: the number 1.8446744073709552e+19 is out of range"},
        {"the table not a list", "[[0.0, 0.0], [2.0, 0.0], [1.0, 2.0]]", "{}",
         "At /points: a list is expected"},
        {"a negative index", "\"polyline\": [1, 2]", "\"polyline\": [1, -2]",
         "At /segments/1/polyline/1: the index -2 is out of range (0 to 2)"},
        {"an index beyond 32 bits", "\"polyline\": [1, 2]", "\"polyline\": [1, 2147483648]",
         "At /segments/1/polyline/1: the index 2147483648 is out of range (0 to 2)"},
        {"the largest unsigned index", "\"polyline\": [1, 2]",
         "\"polyline\": [1, 18446744073709551615]",
         "At /segments/1/polyline/1: the index 18446744073709551615 is out of range (0 to 2)"},
        {"a whole index written with a point", "\"polyline\": [1, 2]", "\"polyline\": [1, 2.0]",
         "At /segments/1/polyline/1: an index (a whole number) is expected"},
        {"a list for an index", "\"polyline\": [1, 2]", "\"polyline\": [1, [2]]",
         "At /segments/1/polyline/1: an index (a whole number) is expected"},
        {"a flag for an index", "\"nodes\": [0, 1, 2]", "\"nodes\": [0, true, 2]",
         "At /regions/0/mesh/nodes/1: an index (a whole number) is expected"},
        {"a number for a polyline", "\"polyline\": [1, 2]", "\"polyline\": 12",
         "At /segments/1/polyline: a list is expected"},
        {"an object for curve points", "\"points\": [1, 2]", "\"points\": {\"a\": [1, 2]}",
         "At /segments/1/curve/points: a list is expected"},
        {"text in the polygon", "\"polygon\": [0, 1, 2]", "\"polygon\": [0, 1, \"2\"]",
         "At /regions/0/polygon/2: an index (a whole number) is expected"},
        {"an element of five nodes", "[[0, 1, 2]]", "[[0, 1, 2, 0, 1]]",
         "At /regions/0/mesh/elements/0: an element of three or four node indices is expected"},
        {"a number for an element", "[[0, 1, 2]]", "[0]",
         "At /regions/0/mesh/elements/0: an element of three or four node indices is expected"},
        {"an empty element after a good one", "[[0, 1, 2]]", "[[0, 1, 2], []]",
         "At /regions/0/mesh/elements/1: an element of three or four node indices is expected"},
        {"text in an element", "[[0, 1, 2]]", "[[0, 1, \"2\"]]",
         "At /regions/0/mesh/elements/0/2: an index (a whole number) is expected"},
        {"a negative node after a good element", "[[0, 1, 2]]", "[[0, 1, 2], [0, 1, -1]]",
         "At /regions/0/mesh/elements/1/2: the index -1 is out of range (0 to 2)"},
        {"deep nesting in an element", "[[0, 1, 2]]", "[[0, 1, " + nested(300) + "]]",
         "nested more than 256 deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string text = replaced(valid, c.from, c.to);
        const Reading reading = ModelFile::fromText(text);
        EXPECT_FALSE(reading.status);
        EXPECT_NE(reading.message.find(c.message), std::string::npos) << reading.message;
        expectSameAsPlain(text, reading);
    }
}

// Whole numbers and exponents are numbers like any other in the bulk lists.
TEST_F(ModelFileTest, BulkListsInAnyNumberFormReadAsInThePlainValue)
{
    const std::string text =
        edited(TRIANGLE_MODEL,
               {{"[[0.0, 0.0], [2.0, 0.0], [1.0, 2.0]]", "[[0, 0E0], [2e0, 0], [1, 20E-1]]"},
                {"\"polyline\": [0, 1]", "\"polyline\": [ 0 ,1 ]"}});
    const Reading reading = ModelFile::fromText(text);
    ASSERT_TRUE(reading.status) << reading.message;
    // Both texts give the same model, compared through the text each one saves.
    EXPECT_EQ(savedText(reading), savedText(ModelFile::fromText(TRIANGLE_MODEL)));
    expectSameAsPlain(text, reading);
}

// A circle about the origin, its polyline through the four points on the
// axes, and an arc about (5, 0) from (6, 0) to (5, 1).
const char* const CIRCLES_MODEL = R"({
  "format": "karvel-model",
  "version": 1,
  "grid": {"dx": 1.0, "dy": 1.0, "snap": false},
  "points": [[0.0, 0.0], [1.0, 0.0], [0.0, 1.0], [-1.0, 0.0], [0.0, -1.0], [5.0, 0.0], [6.0, 0.0], [5.0, 1.0]],
  "segments": [
    {"curve": {"kind": "CIRCLE", "points": [0, 1]}, "polyline": [1, 2, 3, 4, 1], "subdivision": []},
    {"curve": {"kind": "CIRCLEARC", "points": [5, 6, 7]}, "polyline": [6, 7], "subdivision": []}
  ],
  "regions": []
}
)";

// Files that no command sequence could have saved: the model's own checkers
// refuse them, naming the part.
// A square plate with a square hole, its segments 4 to 7 run backwards
// (clockwise), meshed by hand on its corners.
const char* const PLATE_WITH_HOLE_MODEL = R"({
  "format": "karvel-model",
  "version": 2,
  "grid": {"dx": 1.0, "dy": 1.0, "snap": false},
  "points": [[0.0, 0.0], [4.0, 0.0], [4.0, 4.0], [0.0, 4.0],
             [1.0, 1.0], [3.0, 1.0], [3.0, 3.0], [1.0, 3.0]],
  "segments": [
    {"curve": {"kind": "LINE", "points": [0, 1]}, "polyline": [0, 1], "subdivision": []},
    {"curve": {"kind": "LINE", "points": [1, 2]}, "polyline": [1, 2], "subdivision": []},
    {"curve": {"kind": "LINE", "points": [2, 3]}, "polyline": [2, 3], "subdivision": []},
    {"curve": {"kind": "LINE", "points": [3, 0]}, "polyline": [3, 0], "subdivision": []},
    {"curve": {"kind": "LINE", "points": [4, 5]}, "polyline": [4, 5], "subdivision": []},
    {"curve": {"kind": "LINE", "points": [5, 6]}, "polyline": [5, 6], "subdivision": []},
    {"curve": {"kind": "LINE", "points": [6, 7]}, "polyline": [6, 7], "subdivision": []},
    {"curve": {"kind": "LINE", "points": [7, 4]}, "polyline": [7, 4], "subdivision": []}
  ],
  "regions": [
    {
      "segments": [0, 1, 2, 3],
      "orientations": [true, true, true, true],
      "polygon": [0, 1, 2, 3],
      "holes": [{"segments": [4, 7, 6, 5], "orientations": [false, false, false, false],
                 "polygon": [5, 4, 7, 6]}],
      "mesh": {"generator": 0, "nodes": [0, 1, 2, 3, 4, 5, 6, 7],
               "elements": [[0, 1, 5], [0, 5, 4], [1, 2, 6], [1, 6, 5],
                            [2, 3, 7], [2, 7, 6], [3, 0, 4], [3, 4, 7]]}
    }
  ]
}
)";

TEST_F(ModelFileTest, FilesThatBreakTheModelsInvariantsAreRefused)
{
    // Both base texts must read before their edited versions are checked.
    ASSERT_TRUE(ModelFile::fromText(CIRCLES_MODEL).status)
        << ModelFile::fromText(CIRCLES_MODEL).message;
    ASSERT_TRUE(ModelFile::fromText(PLATE_WITH_HOLE_MODEL).status)
        << ModelFile::fromText(PLATE_WITH_HOLE_MODEL).message;
    // The four inner points of the plate. The hole cases move them as a group.
    const std::string holeCorners = "[1.0, 1.0], [3.0, 1.0], [3.0, 3.0], [1.0, 3.0]";
    const struct {
        const char* fault;
        const char* base;
        std::vector<std::pair<std::string, std::string>> edits;
        const char* message;
    } cases[] = {
        {"clockwise region",
         TRIANGLE_MODEL,
         {{"\"segments\": [0, 1, 2]", "\"segments\": [0, 2, 1]"},
          {"[true, true, true]", "[false, false, false]"},
          {"\"polygon\": [0, 1, 2]", "\"polygon\": [1, 0, 2]"}},
         "At /regions/0/polygon: the region's boundary runs clockwise."},
        {"polygon unrelated to the segments",
         TRIANGLE_MODEL,
         {{"\"polygon\": [0, 1, 2]", "\"polygon\": [1, 2, 0]"}},
         "At /regions/0/polygon: the boundary is not the polygon of the region's segments."},
        {"a segment there and back in the loop",
         TRIANGLE_MODEL,
         {{"\"segments\": [0, 1, 2]", "\"segments\": [0, 1, 2, 2, 2]"},
          {"[true, true, true]", "[true, true, true, false, true]"}},
         "At /regions/0/segments/3: the segment is not set or already in the loop."},
        {"circle polyline off the circle",
         CIRCLES_MODEL,
         {{"[0.0, 1.0]", "[0.0, 1.5]"}},
         "At /segments/0/polyline/1: the point is off the circle."},
        {"arc end off its circle",
         CIRCLES_MODEL,
         {{"[5.0, 1.0]", "[5.0, 1.01]"}},
         "At /segments/1/curve/points/2: the arc's end is off its circle."},
        {"polyline of one point twice",
         TRIANGLE_MODEL,
         {{"\"polyline\": [2, 0], \"subdivision\": []}",
           "\"polyline\": [2, 0], \"subdivision\": []},\n"
           "    {\"curve\": {\"kind\": \"POLYLINE\", \"points\": [1, 1]}, \"polyline\": [1, 1], "
           "\"subdivision\": []}"}},
         "At /segments/3/polyline: the polyline has no length."},
        {"subdivision point off its segment",
         TRIANGLE_MODEL,
         {{"\"polyline\": [0, 1], \"subdivision\": []",
           "\"polyline\": [0, 1], \"subdivision\": [2]"}},
         "At /segments/0/subdivision/0: the point is off the segment."},
        {"boundary point that is no node",
         TRIANGLE_MODEL,
         {{"[1.0, 2.0]]", "[1.0, 2.0], [1.0, 0.0]]"},
          {"\"polyline\": [0, 1], \"subdivision\": []",
           "\"polyline\": [0, 1], \"subdivision\": [3]"}},
         "At /regions/0/mesh/nodes: boundary point 1 is no node."},
        {"element repeating a node",
         TRIANGLE_MODEL,
         {{"[[0, 1, 2]]", "[[0, 0, 0]]"}},
         "At /regions/0/mesh/elements/0: the element has corners 0 and 1 at one place."},
        {"quadrilateral repeating a node",
         TRIANGLE_MODEL,
         {{"[[0, 1, 2]]", "[[0, 1, 1, 2]]"}},
         "At /regions/0/mesh/elements/0: the element has corners 1 and 2 at one place."},
        {"clockwise element",
         TRIANGLE_MODEL,
         {{"[[0, 1, 2]]", "[[0, 2, 1]]"}},
         "At /regions/0/mesh/elements/0: the element runs clockwise"},
        {"mesh with a gap",
         TRIANGLE_MODEL,
         {{"[[0, 1, 2]]", "[]"}},
         "At /regions/0/mesh/elements: the edge (0, 0)-(1, 2) is a side of 0 element(s)"},
        {"node far outside the region",
         TRIANGLE_MODEL,
         {{"[1.0, 2.0]]", "[1.0, 2.0], [50.0, 50.0]]"},
          {"[0, 1, 2], \"elements", "[0, 1, 2, 3], \"elements"}},
         "At /regions/0/mesh/nodes/3: the node lies outside the region."},
        // Which of two copies is the boundary point's node cannot be told.
        {"two copies of a boundary point",
         TRIANGLE_MODEL,
         {{"[1.0, 2.0]]", "[1.0, 2.0], [0.0, 0.0], [0.0, 0.0]]"},
          {"[0, 1, 2], \"elements\": [[0, 1, 2]]", "[3, 4, 1, 2], \"elements\": [[0, 2, 3]]"}},
         "At /regions/0/mesh/nodes: boundary point 0 is not itself a node."},
        {"grid spacing below what the window shows",
         TRIANGLE_MODEL,
         {{"\"dx\": 1.0", "\"dx\": 5e-324"}},
         "At /grid/dx: the spacing 5e-324 has more than 2 digits after the point"},
        {"grid spacing finer than the window shows",
         TRIANGLE_MODEL,
         {{"\"dy\": 1.0", "\"dy\": 0.125"}},
         "At /grid/dy: the spacing 0.125 has more than 2 digits"},
        {"grid spacing beyond the window",
         TRIANGLE_MODEL,
         {{"\"dx\": 1.0", "\"dx\": 10.0"}},
         "At /grid/dx: the number 10.0 is out of range"},
        {"a hole outside the outer loop",
         PLATE_WITH_HOLE_MODEL,
         {{holeCorners, "[5.0, 1.0], [7.0, 1.0], [7.0, 3.0], [5.0, 3.0]"}},
         "At /regions/0/holes/0/polygon: the hole is not inside the outer loop."},
        {"a hole across the outer loop",
         PLATE_WITH_HOLE_MODEL,
         {{holeCorners, "[3.0, 1.0], [5.0, 1.0], [5.0, 3.0], [3.0, 3.0]"}},
         "At /regions/0/holes/0/polygon: the hole meets the outer loop."},
        {"a hole touching the outer loop at a corner",
         PLATE_WITH_HOLE_MODEL,
         {{holeCorners, "[1.0, 1.0], [4.0, 1.0], [3.0, 3.0], [1.0, 3.0]"}},
         "At /regions/0/holes/0/polygon: the hole meets the outer loop."},
        {"a counter-clockwise hole",
         PLATE_WITH_HOLE_MODEL,
         {{"[4, 7, 6, 5]", "[4, 5, 6, 7]"},
          {"[false, false, false, false]", "[true, true, true, true]"},
          {"\"polygon\": [5, 4, 7, 6]", "\"polygon\": [4, 5, 6, 7]"}},
         "At /regions/0/holes/0/polygon: the hole runs counter-clockwise."},
        {"no holes in a version 2 file",
         PLATE_WITH_HOLE_MODEL,
         {{"\"holes\"", "\"gaps\""}},
         "At /regions/0: the member \"holes\" is missing."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case's edits are applied in order to its own base text.
        const std::string text = edited(c.base, c.edits);
        const Reading reading = ModelFile::fromText(text);
        EXPECT_FALSE(reading.status);
        EXPECT_NE(reading.message.find(c.message), std::string::npos) << reading.message;
        expectSameAsPlain(text, reading);
    }
}

// Earlier versions wrote Delaunay meshes whose boundary nodes were copies of
// the boundary points: the points themselves take their places, so the file
// opens, and saves again with each point once.
TEST_F(ModelFileTest, OldMeshesWithCopiedBoundaryNodesOpen)
{
    // Points 3, 4 and 5 are copies of points 1, 0 and 2. The mesh nodes [4, 3, 5] refer to those
    // copies.
    const std::string old =
        edited(TRIANGLE_MODEL, {{"[1.0, 2.0]]", "[1.0, 2.0], [2.0, 0.0], [0.0, 0.0], [1.0, 2.0]]"},
                                {"\"nodes\": [0, 1, 2], \"elements\": [[0, 1, 2]]",
                                 "\"nodes\": [4, 3, 5], \"elements\": [[0, 1, 2]]"}});
    const Reading reading = ModelFile::fromText(old);
    ASSERT_TRUE(reading.status) << reading.message;
    const Patch& patch = *reading.content.patches[0];
    const std::vector<PntPtr>& polygon = patch.getPoints();
    // After reading, the mesh nodes are the polygon's own point objects, in the order of the
    // original nodes.
    EXPECT_EQ(patch.getMesh().points, (std::vector<PntPtr>{polygon[0], polygon[1], polygon[2]}));

    const auto savedAgain = [](const Reading& opened) {
        AppModel model(nullptr, nullptr, nullptr);
        Grid grid;
        ModelFile::install(opened.content, model, &grid);
        return ModelFile::toText(model, grid);
    };
    // Saving drops the copies, so the text equals the saved text of the plain triangle.
    EXPECT_EQ(savedAgain(reading), savedAgain(ModelFile::fromText(TRIANGLE_MODEL)));
}

// Nesting that a model never has is refused before anything recurses over
// it, and a huge value is not quoted whole in the message.
TEST_F(ModelFileTest, DeepNestingAndHugeValuesAreRefusedPlainly)
{
    const std::string valid = TRIANGLE_MODEL;
    const struct {
        const char* place;
        std::string text;
        const char* message;
    } cases[] = {
        {"version", replaced(valid, "\"version\": 1", "\"version\": " + nested(60000)),
         "nested more than 256 deep"},
        {"kind", replaced(valid, "\"LINE\"", nested(60000)), "nested more than 256 deep"},
        {"generator", replaced(valid, "\"generator\": 3", "\"generator\": " + nested(60000)),
         "nested more than 256 deep"},
        {"points", replaced(valid, "[0.0, 0.0]", nested(1000000)), "nested more than 256 deep"},
        {"a list for the version", replaced(valid, "\"version\": 1", "\"version\": " + nested(200)),
         "At /version: version a list is not supported"},
        {"a long text for a kind",
         replaced(valid, "\"LINE\"", "\"" + std::string(1000000, 'x') + "\""),
         "unknown curve kind \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const Reading reading = ModelFile::fromText(c.text);
        EXPECT_FALSE(reading.status);
        EXPECT_NE(reading.message.find(c.message), std::string::npos)
            << reading.message.substr(0, 200);
        // Every message, whatever the input, stays under 200 characters.
        EXPECT_LT(reading.message.size(), 200u);
        expectSameAsPlain(c.text, reading);
    }
}

TEST_F(ModelFileTest, FilesThatCannotBeReadAreRefusedAndTheModelIsUntouched)
{
    // An untouched twin of the model. The model is compared with it after all the refused opens.
    ShowcaseModel before;
    before.addTwoSquares();
    ShowcaseModel model;
    model.addTwoSquares();

    const std::string folderPath = path("folder.karvel");
    fs::create_directory(folderPath);
    const std::string huge = path("huge.karvel");
    writeText(huge, "");
    // One byte over the limit is enough to be refused as too large.
    fs::resize_file(huge, ModelFile::MAX_FILE_SIZE + 1); // sparse: takes no room
    const std::string broken = path("broken.karvel");
    writeText(broken, "{\"format\": ");
    // Opening a FIFO for reading waits for a writer, which never comes.
    const std::string fifo = path("fifo.karvel");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Only a text that starts as a JSON object may be a model file; one that
    // does (past a byte-order mark and white space) keeps the detailed reason.
    const std::string png = path("picture.karvel");
    // Sixteen bytes, including NUL bytes. The binary write keeps them all.
    writeText(png, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const std::string list = path("list.karvel");
    // A JSON list rather than an object, after leading white space.
    writeText(list, " [1, 2]");
    const std::string empty = path("empty.karvel");
    // White space alone does not begin a JSON object.
    writeText(empty, "\n");
    const std::string markedBroken = path("marked.karvel");
    writeText(markedBroken, "\xEF\xBB\xBF \r\n\t{\"format\": ");

    struct Case {
        std::string file;
        const char* message;
    };
    const Case cases[] = {
        {path("missing.karvel"), "No such file or directory"},
        {folderPath, "is a folder"},
        {huge, "is too large"},
        {broken, "not valid JSON"},
        {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {png, "picture.karvel is not a Karvel model file."},
        {list, "list.karvel is not a Karvel model file."},
        {empty, "empty.karvel is not a Karvel model file."},
        {markedBroken, "not valid JSON: parse error at line 2, column 13"},
    };
    for (const Case& c : cases) {
        // Each file is opened into the same model, one after another. None of them may change it.
        const Reading reading = open(c.file, model.model, model.grid);
        EXPECT_FALSE(reading.status) << c.file;
        EXPECT_NE(reading.message.find(c.message), std::string::npos) << reading.message;
    }
    ModelComparison::expectSame(before.model, model.model);
}

TEST_F(ModelFileTest, AFileWithoutReadPermissionIsRefused)
{
    // The superuser can read the file despite its permissions, so the refusal could not be seen.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string file = path("locked.karvel");
    writeText(file, TRIANGLE_MODEL);
    // The folder's permissions are unchanged, so TearDown can still delete the locked file.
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
    // Existing content different from the model's text, so the check below shows that the file was
    // replaced whole.
    writeText(file, "old content");
    ASSERT_TRUE(ModelFile::writeFile(file, model.model, model.grid).status);
    // The file now holds exactly toText's output, with nothing of the old content left.
    EXPECT_EQ(readText(file), ModelFile::toText(model.model, model.grid));

    const std::string inFolder = path("folder.karvel");
    fs::create_directory(inFolder);
    // The target is a folder. The save fails, and the folder is still there.
    const ModelFile::Writing failed = ModelFile::writeFile(inFolder, model.model, model.grid);
    EXPECT_FALSE(failed.status);
    EXPECT_FALSE(failed.message.empty());
    EXPECT_TRUE(fs::is_directory(inFolder));

    const ModelFile::Writing nowhere =
        ModelFile::writeFile(path("no/such/folder.karvel"), model.model, model.grid);
    EXPECT_FALSE(nowhere.status);
    EXPECT_NE(nowhere.message.find("No such file or directory"), std::string::npos);

    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the saved file and the folder remain: neither the successful save nor the failed ones
    // left a temporary file.
    EXPECT_EQ(names, (std::vector<std::string>{"folder.karvel", "model.karvel"}));
}

// Saving through a symbolic link writes the file it leads to, in that file's
// folder, and keeps the link; a dangling link gets its file made.
TEST_F(ModelFileTest, SavingThroughALinkWritesTheLinkedFile)
{
    ShowcaseModel model;
    model.addTwoSquares();
    const std::string text = ModelFile::toText(model.model, model.grid);
    fs::create_directories(folder / "links");
    fs::create_directories(folder / "files");
    const std::string existing = path("files/existing.karvel");
    writeText(existing, "old content");
    const struct {
        const char* name;
        fs::path link;
        fs::path leadsTo;
        std::string target;
    } cases[] = {
        {"to a file in another folder", folder / "links/existing.karvel",
         "../files/existing.karvel", existing},
        {"dangling", folder / "links/new.karvel", folder / "files/new.karvel",
         path("files/new.karvel")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_symlink(c.leadsTo, c.link);
        ASSERT_TRUE(ModelFile::writeFile(c.link.string(), model.model, model.grid).status);
        // The link is still a link after the save, and it still holds the same target text.
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(fs::read_symlink(c.link), c.leadsTo);
        // The content arrives in the file the link points to.
        EXPECT_EQ(readText(c.target), text);
    }
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    // No extra files appear in either folder, and nothing was written beside the links.
    EXPECT_EQ(names,
              (std::vector<std::string>{"files", "files/existing.karvel", "files/new.karvel",
                                        "links", "links/existing.karvel", "links/new.karvel"}));
}

// The example of the format's documentation opens and saves to the same bytes.
TEST_F(ModelFileTest, DocumentedExampleOpensAndSavesToTheSameBytes)
{
    // The documentation is found through the source-folder macro given to the build.
    const std::string doc = readText(KARVEL_SOURCE_DIR "/docs/file-format.md");
    // The first fenced JSON block in the documentation is the example.
    const std::size_t start = doc.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = doc.find("```\n", start + 8);
    ASSERT_NE(end, std::string::npos);
    // 8 is the length of the opening fence line. The example keeps its final newline, which the
    // saved text must also end with.
    const std::string example = doc.substr(start + 8, end - start - 8);

    const Reading reading = ModelFile::fromText(example);
    ASSERT_TRUE(reading.status) << reading.message;
    AppModel model(nullptr, nullptr, nullptr);
    Grid grid;
    ModelFile::install(reading.content, model, &grid);
    // The example has at least one region with a mesh, so the test covers meshes as well.
    ASSERT_FALSE(model.getPatches().empty());
    EXPECT_FALSE(model.getPatches()[0]->getMesh().elements.empty());
    // The example must be written exactly as toText writes it, so the documentation shows the real
    // format byte for byte.
    EXPECT_EQ(ModelFile::toText(model, grid), example);
    expectSameAsPlain(example, reading);
}

} // namespace
