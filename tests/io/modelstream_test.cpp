#include "io/modelfile.h"

#include "io/blockreader.h"
#include "io/jsontext.h"
#include "model/appmodel.h"
#include "model/grid.h"
#include "support/showcasemodel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>

// Save writes the model straight to its text and Open reads the file block
// by block; both must agree byte for byte with the document form
// (ModelFile::capture written by JsonText, and ModelFile::build on the plain
// parsed value), on small models with every layout case and on large ones.
namespace {

namespace fs = std::filesystem;
using Reading = ModelFile::Reading;

// The text the document form gives for the model.
std::string documentText(const AppModel& model, const Grid& grid)
{
    return JsonText::toText(ModelFile::capture(model, grid));
}

std::string savedText(Reading reading)
{
    AppModel model(nullptr, nullptr, nullptr);
    Grid grid;
    ModelFile::install(std::move(reading.content), model, &grid);
    return ModelFile::toText(model, grid);
}

// Models whose texts hit each layout rule: lists empty or not, a region
// without holes or mesh on one line, a mesh without elements on one line
// unless it has settings, holes, names in any script.
TEST(ModelStream, SavedTextIsTheDocumentsText)
{
    const struct {
        const char* name;
        std::function<void(ShowcaseModel&)> build;
    } cases[] = {
        {"an empty model", [](ShowcaseModel&) {}},
        {"every kind of curve, region and mesh",
         [](ShowcaseModel& m) {
             m.addTwoSquares();
             m.addEverythingElse();
             m.model.getSegments()[1]->setName("Grenzfl\xC3\xA4"
                                               "che \xF0\x9F\x99\x82 & <x>");
             m.model.getPatches()[2]->setName("steel");
         }},
        {"an unmeshed region",
         [](ShowcaseModel& m) {
             m.addLines({{0, 0, 4, 0}, {4, 0, 4, 4}, {4, 4, 0, 4}, {0, 4, 0, 0}});
             m.region({0, 1, 2, 3});
             m.model.getPatches()[0]->setName("plate");
         }},
        {"a region with a hole, meshed with settings",
         [](ShowcaseModel& m) {
             m.addLines({{0, 0, 4, 0},
                         {4, 0, 4, 4},
                         {4, 4, 0, 4},
                         {0, 4, 0, 0},
                         {1, 1, 1, 3},
                         {1, 3, 3, 3},
                         {3, 3, 3, 1},
                         {3, 1, 1, 1}});
             m.region({0, 1, 2, 3, 4, 5, 6, 7});
             m.subdivide({0, 1, 2, 3}, 4, 1.0);
             m.mesh({0}, MeshGenerator::QUALITY_TRIANGLES);
         }},
        // A circle not subdivided bounds a region of one boundary point,
        // which the triangle generators leave without elements.
        {"meshes without elements, with and without settings",
         [](ShowcaseModel& m) {
             addCurve(m.model, collectCurve<Circle>({{0, 0}, {2, 0}}));
             m.region({0});
             m.mesh({0}, MeshGenerator::DELAUNAY_TRIANGULATION);
             addCurve(m.model, collectCurve<Circle>({{10, 0}, {12, 0}}));
             m.region({1});
             m.mesh({1}, MeshGenerator::QUALITY_TRIANGLES);
             for (const PatchPtr& patch : m.model.getPatches())
                 ASSERT_TRUE(patch->getMesh().elements.empty());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowcaseModel saved;
        c.build(saved);
        const std::string text = ModelFile::toText(saved.model, saved.grid);
        EXPECT_EQ(text, documentText(saved.model, saved.grid));
        const Reading reading = ModelFile::fromText(text);
        ASSERT_TRUE(reading.status) << reading.message;
        EXPECT_EQ(savedText(reading), text);
    }
}

// A large model in the layout of the format: a zigzag polyline of n
// vertices on rows of 1,000 points half a unit apart, and far from it a
// square of m x m bilinear quadrilaterals.
std::string largeModelText(int n, int m)
{
    std::ostringstream text;
    text << "{\n  \"format\": \"karvel-model\",\n  \"version\": 3,\n"
         << "  \"grid\": {\"dx\": 1.0, \"dy\": 1.0, \"snap\": false},\n  \"points\": [\n";
    for (int k = 0; k < n; ++k) {
        const int i = k % 1000;
        const int row = k / 1000;
        text << "    [" << 0.5 * (row % 2 == 0 ? i : 999 - i) << ", " << row << "],\n";
    }
    const auto id = [n, m](int i, int j) { return n + j * (m + 1) + i; };
    for (int j = 0; j <= m; ++j)
        for (int i = 0; i <= m; ++i)
            text << "    [" << 5000 + i << ", " << j << "]" << (i == m && j == m ? "\n" : ",\n");
    const auto ids = [](const std::vector<int>& list) {
        std::string out = "[";
        for (std::size_t k = 0; k < list.size(); ++k)
            out += (k > 0 ? ", " : "") + std::to_string(list[k]);
        return out + "]";
    };
    std::vector<int> polyline;
    for (int k = 0; k < n; ++k)
        polyline.push_back(k);
    text << "  ],\n  \"segments\": [\n    {\"curve\": {\"kind\": \"POLYLINE\", \"points\": "
         << ids(polyline) << "}, \"polyline\": " << ids(polyline) << ", \"subdivision\": []}";
    // The square's sides, counter-clockwise from the origin, each subdivided.
    const int corners[4][2] = {{0, 0}, {m, 0}, {m, m}, {0, m}};
    for (int side = 0; side < 4; ++side) {
        const int* from = corners[side];
        const int* to = corners[(side + 1) % 4];
        std::vector<int> inner;
        for (int s = 1; s < m; ++s)
            inner.push_back(
                id(from[0] + s * (to[0] - from[0]) / m, from[1] + s * (to[1] - from[1]) / m));
        const std::vector<int> ends = {id(from[0], from[1]), id(to[0], to[1])};
        text << ",\n    {\"curve\": {\"kind\": \"LINE\", \"points\": " << ids(ends)
             << "}, \"polyline\": " << ids(ends) << ", \"subdivision\": " << ids(inner) << "}";
    }
    std::vector<int> nodes;
    for (int k = 0; k < (m + 1) * (m + 1); ++k)
        nodes.push_back(n + k);
    text << "\n  ],\n  \"regions\": [\n    {\"segments\": [1, 2, 3, 4], "
         << "\"orientations\": [true, true, true, true], \"polygon\": "
         << ids({id(0, 0), id(m, 0), id(m, m), id(0, m)}) << ", \"holes\": [], "
         << "\"mesh\": {\"generator\": 1, \"nodes\": " << ids(nodes) << ", \"elements\": [\n";
    const auto node = [m](int i, int j) { return j * (m + 1) + i; };
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i)
            text << "      "
                 << ids({node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)})
                 << (i == m - 1 && j == m - 1 ? "\n" : ",\n");
    text << "    ]}}\n  ]\n}\n";
    return text.str();
}

constexpr int LARGE_POLYLINE = 100000;
constexpr int LARGE_SQUARE = 150;

// The large model as Karvel saves it.
const std::string& largeSavedText()
{
    static const std::string text =
        savedText(ModelFile::fromText(largeModelText(LARGE_POLYLINE, LARGE_SQUARE)));
    return text;
}

class ModelStreamFileTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("karvel-modelstream-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    void TearDown() override { fs::remove_all(folder); }

    std::string write(const std::string& name, const std::string& text) const
    {
        const std::string file = (folder / name).string();
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
};

// Files of several blocks open and save to the same bytes, the same as the
// document form's.
TEST_F(ModelStreamFileTest, LargeModelsSaveOpenAndSaveToTheSameBytes)
{
    const std::string& text = largeSavedText();
    ASSERT_GT(text.size(), 3u * BlockReader::BLOCK_BYTES);
    const std::string file = write("large.karvel", text);
    const Reading reading = ModelFile::readFile(file);
    ASSERT_TRUE(reading.status) << reading.message;
    ASSERT_EQ(reading.content.segments.size(), 5u);
    EXPECT_EQ(reading.content.segments[0]->getPolylinePts().size(), std::size_t{LARGE_POLYLINE});
    EXPECT_EQ(reading.content.patches.at(0)->getMesh().elements.size(),
              std::size_t{LARGE_SQUARE * LARGE_SQUARE});

    AppModel model(nullptr, nullptr, nullptr);
    Grid grid;
    ModelFile::install(reading.content, model, &grid);
    const std::string again = (folder / "again.karvel").string();
    ASSERT_TRUE(ModelFile::writeFile(again, model, grid).status);
    EXPECT_EQ(read(again), text);
    EXPECT_EQ(documentText(model, grid), text);
}

// The line of the text that starts with the k-th item after the line that
// holds the marker, as the offsets of its start and end.
std::pair<std::size_t, std::size_t> itemLine(const std::string& text, const std::string& marker,
                                             std::size_t k)
{
    std::size_t start = text.find('\n', text.find(marker)) + 1;
    for (std::size_t i = 0; i < k; ++i)
        start = text.find('\n', start) + 1;
    return {start, text.find('\n', start)};
}

std::string withLine(std::string text, const std::string& marker, std::size_t k,
                     const std::function<std::string(const std::string&)>& edit)
{
    const auto [start, end] = itemLine(text, marker, k);
    return text.replace(start, end - start, edit(text.substr(start, end - start)));
}

// The element in the middle of the large model's square, [a, b, c, d], as
// [a, d, c, b]: the same corners, clockwise.
std::string reversedElement(const std::string&)
{
    const int m = LARGE_SQUARE;
    const int e = m * m / 2;
    const int i = e % m;
    const int j = e / m;
    const auto node = [m](int x, int y) { return std::to_string(y * (m + 1) + x); };
    return "      [" + node(i, j) + ", " + node(i, j + 1) + ", " + node(i + 1, j + 1) + ", " +
           node(i + 1, j) + "],";
}

// Damage deep inside a large file, past the first blocks, is refused as the
// document form refuses it, with nothing made.
TEST_F(ModelStreamFileTest, DamageInTheMiddleOfALargeFileIsRefusedAndTheModelStays)
{
    const std::string& valid = largeSavedText();
    const std::size_t point = LARGE_POLYLINE / 2;
    const std::size_t element = LARGE_SQUARE * LARGE_SQUARE / 2;
    const std::string elements = "\"elements\": [";
    const struct {
        const char* fault;
        std::string text;
        std::string message;
    } cases[] = {
        {"a comma missing in the point table",
         withLine(valid, "\"points\": [", point,
                  [](const std::string& line) { return line.substr(0, line.size() - 1); }),
         "not valid JSON: parse error at line " + std::to_string(point + 7)},
        {"a coordinate out of range",
         withLine(valid, "\"points\": [", point,
                  [](const std::string&) { return "    [1.0, 1e300],"; }),
         "At /points/" + std::to_string(point) + "/1: the number 1e+300 is out of range."},
        {"a point of three numbers",
         withLine(valid, "\"points\": [", point,
                  [](const std::string&) { return "    [1.0, 2.0, 3.0],"; }),
         "At /points/" + std::to_string(point) + ": a point [x, y] is expected."},
        {"an element with a text for a node",
         withLine(valid, elements, element, [](const std::string&) { return "[0, 1, \"2\"],"; }),
         "At /regions/0/mesh/elements/" + std::to_string(element) +
             "/2: an index (a whole number) is expected."},
        {"an element with a node out of range",
         withLine(valid, elements, element, [](const std::string&) { return "[0, 1, 99999999],"; }),
         "At /regions/0/mesh/elements/" + std::to_string(element) +
             "/2: the index 99999999 is out of range (0 to 22800)."},
        {"a clockwise element", withLine(valid, elements, element, reversedElement),
         "At /regions/0/mesh/elements/" + std::to_string(element) + ": the element runs clockwise"},
        {"cut off in the middle", valid.substr(0, valid.size() / 2),
         "not valid JSON: parse error at line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string file = write("damaged.karvel", c.text);
        const Reading reading = ModelFile::readFile(file);
        ASSERT_FALSE(reading.status);
        EXPECT_NE(reading.message.find(c.message), std::string::npos) << reading.message;
        EXPECT_TRUE(reading.content.segments.empty() && reading.content.patches.empty());
        EXPECT_EQ(reading.message, ModelFile::fromText(c.text).message);
        const JsonText::Parsed plain = JsonText::parse(c.text);
        if (plain.status) {
            EXPECT_EQ(reading.message, ModelFile::build(plain.value).message);
        }
    }
}

} // namespace
