/*
 * Turns a ConformingMesh into Gmsh MSH 4.1 text or a VTK XML unstructured grid, and a view's draw
 * list into an SVG picture, each built in a string stream and returned whole. toMsh writes its
 * sections in a fixed order (physical names, entities, nodes, elements), and the node and element
 * blocks are derived from the mesh's corners, curves and regions in that same order. toVtu walks
 * regions and their elements in one order for every cell array, so line k of each array describes
 * the same cell. writeFile picks the format from the extension, builds the mesh only for MSH and
 * VTU, and writes the text through TextFile::writeAtomically.
 */
#include "io/meshexport.h"

#include "model/appmodel.h"
#include "model/appview.h"
#include "model/drawlist.h"
#include "io/conformingmesh.h"
#include "compgeom/decimaltext.h"
#include "io/textfile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

// Every real number written in any of the three formats goes through DecimalText, so all
// coordinates share one text form.
std::string num(double value)
{
    return DecimalText::fromDouble(value);
}

// Gmsh tags start at 1, so zero-based index k becomes tag k + 1 (node 0 is tag 1). The same rule
// gives point, curve, surface, node and region tags.
int tagOf(int index)
{
    return index + 1;
}

// Gmsh element types.
constexpr int MSH_LINE = 1;
constexpr int MSH_TRIANGLE = 2;
constexpr int MSH_QUADRANGLE = 3;

// VTK cell types.
constexpr int VTK_TRIANGLE = 5;
constexpr int VTK_QUAD = 9;

// Starts inverted (min at +infinity, max at -infinity), so the first add sets all four bounds.
struct Box {
    double xmin = HUGE_VAL, ymin = HUGE_VAL, xmax = -HUGE_VAL, ymax = -HUGE_VAL;

    void add(const Pnt2D& p)
    {
        xmin = std::min(xmin, p.x);
        ymin = std::min(ymin, p.y);
        xmax = std::max(xmax, p.x);
        ymax = std::max(ymax, p.y);
    }

    std::string text() const
    {
        // Six numbers as Gmsh writes an entity's bounds: min x, y, z, then max x, y, z, with z
        // always 0 because the mesh lies in the plane.
        return num(xmin) + " " + num(ymin) + " 0 " + num(xmax) + " " + num(ymax) + " 0";
    }
};

void writeMshHeader(const ConformingMesh& mesh, std::ostringstream& out)
{
    // Version 4.1, file type 0 (ASCII) and a data size of 8.
    out << "$MeshFormat\n4.1 0 8\n$EndMeshFormat\n";
    // The group count, then one line per group: its dimension, its tag and its quoted name.
    out << "$PhysicalNames\n" << mesh.getGroups().size() << "\n";
    for (const ConformingMesh::Group& group : mesh.getGroups())
        out << group.dim << " " << group.tag << " \"" << group.name << "\"\n";
    out << "$EndPhysicalNames\n";
}

// Point entity k + 1 is corner node k; a curve runs from its start point
// entity to its end one (the end's tag negated, as Gmsh writes it); a
// surface is bounded by its curves in loop order, negated where the loop
// runs against the curve.
void writeMshEntities(const ConformingMesh& mesh, std::ostringstream& out)
{
    const std::vector<Pnt2D>& nodes = mesh.getNodes();
    // Counts of point, curve and surface entities, and 0 volumes. Each point line is its tag, x,
    // y, z and 0 physical tags.
    out << "$Entities\n"
        << mesh.getCornerCount() << " " << mesh.getCurves().size() << " "
        << mesh.getRegions().size() << " 0\n";
    // The first getCornerCount nodes are the corners, so corner k's coordinates are nodes[k].
    for (int corner = 0; corner < mesh.getCornerCount(); ++corner) {
        const Pnt2D& p = nodes[static_cast<std::size_t>(corner)];
        out << tagOf(corner) << " " << num(p.x) << " " << num(p.y) << " 0 0\n";
    }
    for (const ConformingMesh::BoundaryCurve& curve : mesh.getCurves()) {
        Box box;
        for (int node : curve.nodes)
            box.add(nodes[static_cast<std::size_t>(node)]);
        // The tag and bounds, one physical tag (the group), then 2 bounding points. A curve whose
        // nodes run from node 0 to node 3 ends in "2 1 -4".
        out << tagOf(curve.segment) << " " << box.text() << " 1 " << curve.group << " 2 "
            << tagOf(curve.nodes.front()) << " " << -tagOf(curve.nodes.back()) << "\n";
    }
    for (const ConformingMesh::Region& region : mesh.getRegions()) {
        Box box;
        for (const MeshElement& element : region.elements)
            for (int node : element)
                box.add(nodes[static_cast<std::size_t>(node)]);
        // The tag and bounds, one physical tag, then the number of bounding curves and each
        // curve's tag, with a minus sign where orientations[k] is false.
        out << tagOf(region.patch) << " " << box.text() << " 1 " << region.group << " "
            << region.segments.size();
        for (std::size_t k = 0; k < region.segments.size(); ++k)
            out << " " << (region.orientations[k] ? "" : "-") << tagOf(region.segments[k]);
        out << "\n";
    }
    out << "$EndEntities\n";
}

// Consecutive nodes on one entity.
struct NodeBlock {
    int dim;
    int entity;
    // The index of the block's first node; count is the length of its run.
    int first;
    int count;
};

// Each node on the lowest-dimensional entity it lies on: a corner on its
// point, a subdivision point on its segment's curve, any other node on its
// region's surface. The nodes come in that order, so the blocks follow them.
std::vector<NodeBlock> mshNodeBlocks(const ConformingMesh& mesh)
{
    std::vector<NodeBlock> blocks;
    for (int corner = 0; corner < mesh.getCornerCount(); ++corner)
        blocks.push_back({0, tagOf(corner), corner, 1});
    for (const ConformingMesh::BoundaryCurve& curve : mesh.getCurves()) {
        // A curve's node list includes both end corners, so its inner nodes start at nodes[1] and
        // number size - 2. With 5 nodes the block holds 3 nodes from nodes[1]; with 2 nodes it has
        // none and gets no block.
        const int inner = static_cast<int>(curve.nodes.size()) - 2;
        if (inner > 0)
            blocks.push_back({1, tagOf(curve.segment), curve.nodes[1], inner});
    }
    for (const ConformingMesh::Region& region : mesh.getRegions())
        if (region.interiorCount > 0)
            blocks.push_back({2, tagOf(region.patch), region.firstInterior, region.interiorCount});
    return blocks;
}

// Node tags are the node indices plus 1. No parametric coordinates: the
// subdivision points' curve parameters are not kept, and some readers refuse
// parametric nodes.
void writeMshNodes(const ConformingMesh& mesh, std::ostringstream& out)
{
    const std::vector<Pnt2D>& nodes = mesh.getNodes();
    const std::vector<NodeBlock> blocks = mshNodeBlocks(mesh);
    // The block count, the node count, then the tag range 1 to node count. The header thus takes
    // every node to lie in exactly one block.
    out << "$Nodes\n" << blocks.size() << " " << nodes.size() << " 1 " << nodes.size() << "\n";
    for (const NodeBlock& block : blocks) {
        // The block line: dimension, entity tag, 0 for no parametric coordinates, and node count.
        // Then come all of the block's tags, followed by all of its coordinates.
        out << block.dim << " " << block.entity << " 0 " << block.count << "\n";
        for (int n = block.first; n < block.first + block.count; ++n)
            out << tagOf(n) << "\n";
        for (int n = block.first; n < block.first + block.count; ++n)
            out << num(nodes[static_cast<std::size_t>(n)].x) << " "
                << num(nodes[static_cast<std::size_t>(n)].y) << " 0\n";
    }
    out << "$EndNodes\n";
}

struct ElementBlock {
    int dim;
    int entity;
    int type;
    std::vector<MeshElement> elements;
};

// A Gmsh element block holds one element type, so each region yields up to two blocks, triangles
// before quadrangles. Each curve yields one block of line elements.
std::vector<ElementBlock> mshElementBlocks(const ConformingMesh& mesh)
{
    std::vector<ElementBlock> blocks;
    for (const ConformingMesh::BoundaryCurve& curve : mesh.getCurves()) {
        const ElementBlock block{1, tagOf(curve.segment), MSH_LINE,
                                 ConformingMesh::lineElements(curve)};
        // A curve without line elements gets no block.
        if (!block.elements.empty())
            blocks.push_back(block);
    }
    for (const ConformingMesh::Region& region : mesh.getRegions()) {
        for (int type : {MSH_TRIANGLE, MSH_QUADRANGLE}) {
            ElementBlock block{2, tagOf(region.patch), type, {}};
            // Only elements with exactly this many nodes go into the block.
            const std::size_t corners = type == MSH_TRIANGLE ? 3 : 4;
            for (const MeshElement& element : region.elements)
                if (element.size() == corners)
                    block.elements.push_back(element);
            if (!block.elements.empty())
                blocks.push_back(block);
        }
    }
    return blocks;
}

void writeMshElements(const ConformingMesh& mesh, std::ostringstream& out)
{
    const std::vector<ElementBlock> blocks = mshElementBlocks(mesh);
    std::size_t total = 0;
    for (const ElementBlock& block : blocks)
        total += block.elements.size();
    // The block count, the total element count, then the tag range 1 to total. Tags are given in
    // write order across all blocks.
    out << "$Elements\n" << blocks.size() << " " << total << " 1 " << total << "\n";
    std::size_t tag = 0;
    for (const ElementBlock& block : blocks) {
        out << block.dim << " " << block.entity << " " << block.type << " " << block.elements.size()
            << "\n";
        for (const MeshElement& element : block.elements) {
            // The pre-increment makes the first tag 1, and the count carries on across blocks, so
            // tags stay unique.
            out << ++tag;
            for (int node : element)
                out << " " << node + 1;
            out << "\n";
        }
    }
    out << "$EndElements\n";
}

// Names go into XML attributes; the name rule keeps out quotes.
std::string xmlEscaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

// The regions' groups as field data, one array per group named after it and
// holding its tag, the value of the cell data "group". Readers that know no
// string arrays read these.
void writeVtuGroupNames(const ConformingMesh& mesh, std::ostringstream& out)
{
    // Only groups of dimension 2 are written, since the cell data "group" holds only the regions'
    // groups.
    out << "    <FieldData>\n";
    for (const ConformingMesh::Group& group : mesh.getGroups())
        if (group.dim == 2)
            out << "      <DataArray type=\"Int32\" Name=\"" << xmlEscaped(group.name)
                << "\" NumberOfTuples=\"1\" format=\"ascii\">" << group.tag << "</DataArray>\n";
    out << "    </FieldData>\n";
}

std::string svgColor(const Color& c)
{
    // Takes a channel as a fraction and scales it to 0..255, rounding half away from zero (0.5
    // gives 127.5, which becomes 128).
    auto channel = [](double v) {
        return std::to_string(static_cast<int>(std::lround(v * 255.0)));
    };
    return "rgb(" + channel(c[0]) + "," + channel(c[1]) + "," + channel(c[2]) + ")";
}

// World coordinates to the picture's, y pointing down, with a margin.
class SvgFrame {
  public:
    static constexpr double WIDTH = 800.0;
    static constexpr double MARGIN = 20.0;

    // The larger of the box's width and height is fitted into 760 units. The 1e-12 floor keeps a
    // point-sized box from dividing by zero. A box 10 wide and 5 high gives scale 76 and height 2
    // * 20 + 5 * 76 = 420.
    explicit SvgFrame(const BoundBox& box)
        : xmin(box.xmin), ymax(box.ymax),
          scale((WIDTH - 2.0 * MARGIN) /
                std::max({box.xmax - box.xmin, box.ymax - box.ymin, 1e-12})),
          height(2.0 * MARGIN + (box.ymax - box.ymin) * scale)
    {
    }

    std::string x(const Pnt2D& p) const { return num(MARGIN + (p.x - xmin) * scale); }
    // Flips y, so a point at ymax lands on the top margin and one at ymin lands extent * scale
    // lower.
    std::string y(const Pnt2D& p) const { return num(MARGIN + (ymax - p.y) * scale); }
    std::string xy(const Pnt2D& p) const { return x(p) + "," + y(p); }

    std::string pointList(const std::vector<Pnt2D>& pts) const
    {
        std::string list;
        for (const Pnt2D& p : pts)
            list += (list.empty() ? "" : " ") + xy(p);
        return list;
    }

    // The loop holds indices into pts rather than points.
    std::string pointList(const std::vector<Pnt2D>& pts, const MeshElement& loop) const
    {
        std::string list;
        for (const int index : loop)
            list += (list.empty() ? "" : " ") + xy(pts[static_cast<std::size_t>(index)]);
        return list;
    }

    // One closed subpath per loop of the points, the loops taking sizes[k]
    // points each in turn.
    std::string loopsPath(const std::vector<Pnt2D>& pts,
                          const std::vector<std::size_t>& sizes) const
    {
        std::string path;
        std::size_t start = 0;
        for (const std::size_t size : sizes) {
            // Each loop moves to its first point, draws lines to the rest and closes. Sizes {4, 3}
            // take points 0 to 3, then 4 to 6, so the sizes must not add up to more than
            // pts.size().
            path += (path.empty() ? "M " : " M ") + xy(pts[start]) + " L";
            for (std::size_t k = start + 1; k < start + size; ++k)
                path += " " + xy(pts[k]);
            path += " Z";
            start += size;
        }
        return path;
    }

    double getHeight() const { return height; }

  private:
    double xmin;
    double ymax;
    double scale;
    double height;
};

std::string svgStroke(const DrawPrimitive& primitive)
{
    // The stroke width is primitive.size as given, not multiplied by the frame's scale.
    return "fill=\"none\" stroke=\"" + svgColor(primitive.color) + "\" stroke-width=\"" +
           num(primitive.size) + "\"";
}

// A polygon per fill (a path of its loops, holes left open, for a fill with
// holes) and per closed outline, a polyline per open line, a circle per marker.
void writeSvgPrimitive(const DrawPrimitive& primitive, const SvgFrame& frame,
                       std::ostringstream& out)
{
    const std::vector<Pnt2D>& points = primitive.points;
    switch (primitive.kind) {
    case DrawPrimitive::Kind::FILL:
        // Without loop sizes the fill is a single polygon. With them, the evenodd rule turns the
        // inner loops into holes.
        if (primitive.loopSizes.empty())
            out << "  <polygon points=\"" << frame.pointList(points) << "\" fill=\""
                << svgColor(primitive.color) << "\"/>\n";
        else
            out << "  <path d=\"" << frame.loopsPath(points, primitive.loopSizes) << "\" fill=\""
                << svgColor(primitive.color) << "\" fill-rule=\"evenodd\"/>\n";
        break;
    case DrawPrimitive::Kind::LINE_LOOPS:
        // Each loop is a closed outline of indices into points.
        for (const MeshElement& loop : primitive.loops)
            out << "  <polygon points=\"" << frame.pointList(points, loop) << "\" "
                << svgStroke(primitive) << "/>\n";
        break;
    case DrawPrimitive::Kind::LINE_STRIP:
        out << "  <polyline points=\"" << frame.pointList(points) << "\" " << svgStroke(primitive)
            << "/>\n";
        break;
    case DrawPrimitive::Kind::MARKERS:
        for (const Pnt2D& p : points)
            out << "  <circle cx=\"" << frame.x(p) << "\" cy=\"" << frame.y(p) << "\" r=\""
                << num(primitive.size / 2.0) << "\" fill=\"" << svgColor(primitive.color)
                << "\"/>\n";
        break;
    }
}

} // namespace

std::optional<MeshExport::Format> MeshExport::formatOf(const std::string& path)
{
    // The extension includes the dot. Lower-casing goes through unsigned char, so std::tolower
    // gets a valid argument for bytes above 127.
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".msh")
        return Format::MSH;
    if (extension == ".vtu")
        return Format::VTU;
    if (extension == ".svg")
        return Format::SVG;
    return std::nullopt;
}

// Gmsh wants $MeshFormat first, and the entities come before the nodes and elements that name
// their tags.
std::string MeshExport::toMsh(const ConformingMesh& mesh)
{
    std::ostringstream out;
    writeMshHeader(mesh, out);
    writeMshEntities(mesh, out);
    writeMshNodes(mesh, out);
    writeMshElements(mesh, out);
    return out.str();
}

std::string MeshExport::toVtu(const ConformingMesh& mesh)
{
    // The cell count is every region's elements, the same elements that the loops below write.
    std::size_t cells = 0;
    for (const ConformingMesh::Region& region : mesh.getRegions())
        cells += region.elements.size();
    std::ostringstream out;
    out << "<?xml version=\"1.0\"?>\n"
        << "<VTKFile type=\"UnstructuredGrid\" version=\"1.0\" byte_order=\"LittleEndian\" "
           "header_type=\"UInt64\">\n"
        << "  <UnstructuredGrid>\n";
    writeVtuGroupNames(mesh, out);
    out << "    <Piece NumberOfPoints=\"" << mesh.getNodes().size() << "\" NumberOfCells=\""
        << cells << "\">\n"
        << "      <Points>\n"
        << "        <DataArray type=\"Float64\" NumberOfComponents=\"3\" format=\"ascii\">\n";
    for (const Pnt2D& p : mesh.getNodes())
        out << "          " << num(p.x) << " " << num(p.y) << " 0\n";
    out << "        </DataArray>\n      </Points>\n      <Cells>\n"
        << "        <DataArray type=\"Int64\" Name=\"connectivity\" format=\"ascii\">\n";
    // Connectivity uses zero-based node indices, unlike the tags written by toMsh.
    for (const ConformingMesh::Region& region : mesh.getRegions()) {
        for (const MeshElement& element : region.elements) {
            out << "         ";
            for (int node : element)
                out << " " << node;
            out << "\n";
        }
    }
    out << "        </DataArray>\n"
        << "        <DataArray type=\"Int64\" Name=\"offsets\" format=\"ascii\">\n";
    // Each offset is the end of its cell in the connectivity list: a triangle then a quad give 3,
    // then 7.
    std::size_t offset = 0;
    for (const ConformingMesh::Region& region : mesh.getRegions())
        for (const MeshElement& element : region.elements)
            out << "          " << (offset += element.size()) << "\n";
    out << "        </DataArray>\n"
        << "        <DataArray type=\"UInt8\" Name=\"types\" format=\"ascii\">\n";
    for (const ConformingMesh::Region& region : mesh.getRegions())
        for (const MeshElement& element : region.elements)
            out << "          " << (element.size() == 3 ? VTK_TRIANGLE : VTK_QUAD) << "\n";
    out << "        </DataArray>\n      </Cells>\n"
        << "      <CellData Scalars=\"region\">\n"
        << "        <DataArray type=\"Int32\" Name=\"region\" format=\"ascii\">\n";
    // One value per cell, in the same region and element order as the connectivity.
    for (const ConformingMesh::Region& region : mesh.getRegions())
        for (std::size_t e = 0; e < region.elements.size(); ++e)
            out << "          " << tagOf(region.patch) << "\n";
    out << "        </DataArray>\n"
        << "        <DataArray type=\"Int32\" Name=\"group\" format=\"ascii\">\n";
    for (const ConformingMesh::Region& region : mesh.getRegions())
        for (std::size_t e = 0; e < region.elements.size(); ++e)
            out << "          " << region.group << "\n";
    out << "        </DataArray>\n      </CellData>\n"
        << "    </Piece>\n  </UnstructuredGrid>\n</VTKFile>\n";
    return out.str();
}

std::string MeshExport::toSvg(const AppView& view)
{
    const SvgFrame frame(view.getBoundBox());
    std::ostringstream out;
    // The width, height and viewBox share the same numbers, so one picture unit is one unit of the
    // frame.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(SvgFrame::WIDTH)
        << "\" height=\"" << num(frame.getHeight()) << "\" viewBox=\"0 0 " << num(SvgFrame::WIDTH)
        << " " << num(frame.getHeight()) << "\">\n"
        << "  <rect width=\"100%\" height=\"100%\" fill=\"" << svgColor(DrawStyle::COLOR_BACKGROUND)
        << "\"/>\n";
    // Primitives are written in draw list order, so later ones are painted over earlier ones.
    for (const DrawPrimitive& primitive : DrawList::ofView(view))
        writeSvgPrimitive(primitive, frame, out);
    out << "</svg>\n";
    return out.str();
}

MeshExport::Writing MeshExport::writeFile(const std::string& path, AppModel& model)
{
    const std::optional<Format> format = formatOf(path);
    if (!format)
        return {false, path + ": the file name must end in .msh, .vtu or .svg."};
    std::string text;
    if (*format == Format::SVG) {
        // SVG needs no ConformingMesh; it draws the model as the view shows it.
        text = toSvg(AppView(&model, nullptr));
    } else {
        // A mesh the builder refuses passes its message through unchanged.
        const ConformingMesh::Building built = ConformingMesh::build(model);
        if (!built.status)
            return {false, built.message};
        if (built.mesh.getRegions().empty())
            return {false, "The model has no meshed region."};
        text = *format == Format::MSH ? toMsh(built.mesh) : toVtu(built.mesh);
    }
    // The write result's status and message become the export's own.
    const TextFile::WriteResult written = TextFile::writeAtomically(path, text);
    return {written.status, written.message};
}
