#include "io/meshexport.h"

#include "model/drawlist.h"
#include "support/smalldrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SvgElement {
    std::string tag;
    std::map<std::string, std::string> attributes;
};

// The value with each number in it written as an ostream writes a double, so
// that "20.0" and "20" compare equal.
std::string withPlainNumbers(const std::string& value)
{
    static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?(e-?[0-9]+)?)");
    std::ostringstream out;
    std::size_t last = 0;
    for (std::sregex_iterator it(value.begin(), value.end(), number), end; it != end; ++it) {
        out << value.substr(last, static_cast<std::size_t>(it->position()) - last)
            << std::stod(it->str());
        last = static_cast<std::size_t>(it->position() + it->length());
    }
    out << value.substr(last);
    return out.str();
}

// The elements inside the svg element, one a line as the export writes them.
std::vector<SvgElement> svgElements(const std::string& svg)
{
    static const std::regex element(R"(^\s*<(\w+) (.*)/>$)");
    static const std::regex attribute(R"(([\w-]+)="([^"]*)\")");
    std::vector<SvgElement> elements;
    std::istringstream lines(svg);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, element))
            continue;
        SvgElement parsed{match[1], {}};
        const std::string rest = match[2];
        for (std::sregex_iterator it(rest.begin(), rest.end(), attribute), end; it != end; ++it)
            parsed.attributes[(*it)[1]] = withPlainNumbers((*it)[2]);
        elements.push_back(parsed);
    }
    return elements;
}

std::string rgbOf(const Color& color)
{
    auto channel = [](double c) { return std::to_string(std::lround(c * 255.0)); };
    return "rgb(" + channel(color[0]) + "," + channel(color[1]) + "," + channel(color[2]) + ")";
}

// The small drawing spans [0, 5] x [0, 3]: 760 units across between margins
// of 20 make 152 units per world unit, y pointing down. Every coordinate is
// an integer, so the text of the numbers is exact.
std::string pictureXY(const Pnt2D& p)
{
    auto text = [](double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    };
    return text(20.0 + 152.0 * p.x) + "," + text(20.0 + 152.0 * (3.0 - p.y));
}

std::string pointList(const std::vector<Pnt2D>& points)
{
    std::string list;
    for (const Pnt2D& p : points)
        list += (list.empty() ? "" : " ") + pictureXY(p);
    return list;
}

// What the export writes for each primitive: a polygon per fill and per
// closed outline, a polyline per open line, a circle per marker.
std::vector<SvgElement> expectedElements(const DrawPrimitive& primitive)
{
    const std::string color = rgbOf(primitive.color);
    std::ostringstream size;
    size << primitive.size;
    std::vector<SvgElement> elements;
    switch (primitive.kind) {
    case DrawPrimitive::Kind::FILL:
        EXPECT_TRUE(primitive.loopSizes.empty()) << "the small drawing has no holes";
        elements.push_back({"polygon", {{"points", pointList(primitive.points)}, {"fill", color}}});
        break;
    case DrawPrimitive::Kind::LINE_LOOPS:
        for (const MeshElement& loop : primitive.loops) {
            std::vector<Pnt2D> corners;
            for (int index : loop)
                corners.push_back(primitive.points[static_cast<std::size_t>(index)]);
            elements.push_back({"polygon",
                                {{"points", pointList(corners)},
                                 {"fill", "none"},
                                 {"stroke", color},
                                 {"stroke-width", size.str()}}});
        }
        break;
    case DrawPrimitive::Kind::LINE_STRIP:
        elements.push_back({"polyline",
                            {{"points", pointList(primitive.points)},
                             {"fill", "none"},
                             {"stroke", color},
                             {"stroke-width", size.str()}}});
        break;
    case DrawPrimitive::Kind::MARKERS:
        for (const Pnt2D& p : primitive.points) {
            const std::string xy = pictureXY(p);
            std::ostringstream radius;
            radius << primitive.size / 2.0;
            elements.push_back({"circle",
                                {{"cx", xy.substr(0, xy.find(','))},
                                 {"cy", xy.substr(xy.find(',') + 1)},
                                 {"r", radius.str()},
                                 {"fill", color}}});
        }
        break;
    }
    return elements;
}

using SvgExportTest = SmallDrawing;

TEST_F(SvgExportTest, PictureHasTheDrawListsElementsInItsOrderAndColours)
{
    const std::string svg = MeshExport::toSvg(view);
    EXPECT_NE(svg.find("width=\"800.0\" height=\"496.0\""), std::string::npos);

    std::vector<SvgElement> expected = {
        {"rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "rgb(255,255,255)"}}}};
    for (const DrawPrimitive& primitive : DrawList::ofView(view))
        for (const SvgElement& element : expectedElements(primitive))
            expected.push_back(element);
    // Four mesh quads, sixteen end points and four subdivision points.
    ASSERT_EQ(expected.size(), 1u + 2u + 4u + 8u + 4u + 16u);

    const std::vector<SvgElement> written = svgElements(svg);
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t k = 0; k < written.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(written[k].tag, expected[k].tag);
        EXPECT_EQ(written[k].attributes, expected[k].attributes);
    }
}

// The rectangle [0, 5] x [0, 3], as the small drawing spans, with the square
// hole [1, 2]²: its fill is one path of the two loops, filled by the even-odd
// rule, so that the hole stays open.
using SvgExportHolesTest = ModelFixture;

TEST_F(SvgExportHolesTest, AFillWithAHoleIsOnePathOfItsLoops)
{
    const auto selectedBox = [&](double x0, double y0, double x1, double y1) {
        const Pnt2D corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (int k = 0; k < 4; ++k) {
            const Pnt2D& a = corners[k];
            const Pnt2D& b = corners[(k + 1) % 4];
            addCurve(makeLine(a.x, a.y, b.x, b.y))->setSelected(true);
        }
    };
    selectedBox(0, 0, 5, 3);
    selectedBox(1, 1, 2, 2);
    createPatch();
    ASSERT_EQ(model.getPatches().size(), 1u);
    const PatchPtr plate = model.getPatches()[0];
    ASSERT_EQ(plate->getHoles().size(), 1u);
    plate->setSelected(false);

    std::string path;
    for (const PatchLoop& loop : plate->getLoops()) {
        path += (path.empty() ? "M " : " M ") + pictureXY(*loop.pts[0]) + " L";
        for (std::size_t k = 1; k < loop.pts.size(); ++k)
            path += " " + pictureXY(*loop.pts[k]);
        path += " Z";
    }
    const AppView view(&model, nullptr);
    const std::vector<SvgElement> written = svgElements(MeshExport::toSvg(view));
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written[1].tag, "path");
    EXPECT_EQ(written[1].attributes,
              (std::map<std::string, std::string>{{"d", withPlainNumbers(path)},
                                                  {"fill", rgbOf(DrawStyle::COLOR_PATCH)},
                                                  {"fill-rule", "evenodd"}}));
}

} // namespace
