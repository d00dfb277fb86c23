#ifndef MESHBLOCKS_H
#define MESHBLOCKS_H

#include "compgeom/boundbox.h"
#include "compgeom/pnt2d.h"
#include "mesh/meshelement.h"
#include "model/worldwindow.h"

#include <cstddef>
#include <vector>

// A mesh laid out for drawing at a cost that follows the screen, not the
// mesh: its elements in blocks of neighbours (in the order of the Z curve
// through their centres), each block with its bounding box and the size of
// its largest element, and the vertex arrays a picture draws from, in block
// order, so that a block is one range of each array:
// - the sides of every element as pairs of points, in the node order of an
//   element that runs them; a side two elements of one block share is there
//   once;
// - the triangles of every element (a quadrilateral cut along a diagonal
//   that leaves two counter-clockwise triangles);
// - the cover: triangles of the polygon the mesh's outline bounds (the sides
//   no two elements share: its boundary, holes left open), which fill what
//   the elements fill.
// Coordinates are single precision, as the drawing takes them.
//
// Which block is seen and which is small is plain floating-point arithmetic
// on the boxes; the cover is cut by Tesselation's exact predicates and left
// empty when the outline does not make one outer loop with holes.
class MeshBlocks {
  public:
    static constexpr std::size_t ELEMENTS_PER_BLOCK = 256;

    struct Block {
        BoundBox box;
        // The larger side of the bounding box of its largest element.
        double largestElement = 0.0;
        // The block's range in the side and the triangle vertex arrays.
        std::size_t sideFirst = 0;
        std::size_t sideCount = 0;
        std::size_t triangleFirst = 0;
        std::size_t triangleCount = 0;
    };

    // What a stretch of vertices is drawn as.
    enum class Drawing {
        // Lines between each pair of side vertices.
        SIDES,
        // The elements' triangles, filled.
        TRIANGLES,
        // The cover's triangles, filled.
        COVER
    };

    // A range of vertices of the array the drawing takes them from
    // (vertices, not coordinates).
    struct Run {
        Drawing drawing;
        std::size_t first;
        std::size_t count;
    };

    // The vertex arrays, x and y of each vertex in turn.
    struct Vertices {
        std::vector<float> sides;
        std::vector<float> triangles;
        std::vector<float> cover;
    };

    MeshBlocks() = default;
    // Element nodes must index the points; the mesh is left as it is.
    MeshBlocks(const std::vector<Pnt2D>& points, const std::vector<MeshElement>& elements);

    const std::vector<Block>& getBlocks() const { return blocks; }
    // The element indices in block order: block b holds ELEMENTS_PER_BLOCK of
    // them from b * ELEMENTS_PER_BLOCK on (the last block those left).
    const std::vector<std::size_t>& getOrder() const { return order; }
    const Vertices& getVertices() const { return vertices; }
    // Hands the vertex arrays over (to a buffer that keeps them) and keeps
    // the blocks; runsFor still answers.
    Vertices takeVertices();

    // What a picture of the window draws, each block that overlaps it once:
    // a block whose largest element is smaller than smallSize (a world
    // length) as its triangles, any other as its sides; neighbouring blocks
    // drawn alike make one run. When every block that overlaps the window is
    // small and the mesh has a cover, the one run is the cover.
    std::vector<Run> runsFor(const WorldWindow::Rect& window, double smallSize) const;

  private:
    class SideTable;

    void buildBlocks(const std::vector<Pnt2D>& points, const std::vector<MeshElement>& elements,
                     const SideTable& sideTable);
    void buildCover(const std::vector<Pnt2D>& points, const SideTable& sideTable);

    std::vector<std::size_t> order;
    std::vector<Block> blocks;
    Vertices vertices;
    std::size_t coverCount = 0;
};

#endif
