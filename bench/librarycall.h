#ifndef LIBRARYCALL_H
#define LIBRARYCALL_H

#include "compgeom/decimaltext.h"
#include "compgeom/pnt2d.h"
#include "mesh/meshgenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

// The library's header defines short macro names: include this header last.
extern "C" {
#include <triangle.h>
}

// The library's input for boundary points, their loops' edges and a point in
// each hole (the mean of its points: the benchmarks' holes are round), with
// the Delaunay generator's area bound, and the call alone, without the
// filtering and renumbering around it.
class LibraryCall {
  public:
    LibraryCall(const std::vector<PntPtr>& boundary, const MeshLoops& loops)
    {
        int begin = 0;
        double longest = 0.0;
        for (const std::vector<int>& counts : loops) {
            const int size = std::accumulate(counts.begin(), counts.end(), 0);
            Pnt2D sum(0, 0);
            for (int i = begin; i < begin + size; ++i) {
                const int next = i + 1 < begin + size ? i + 1 : begin;
                coords.push_back(boundary[i]->x);
                coords.push_back(boundary[i]->y);
                segments.push_back(i);
                segments.push_back(next);
                longest =
                    std::max(longest, Pnt2D::euclidiandistance(*boundary[i], *boundary[next]));
                sum = sum + *boundary[i];
            }
            if (begin > 0) {
                holes.push_back(sum.x / size);
                holes.push_back(sum.y / size);
            }
            begin += size;
        }
        options = "pzQYa" + DecimalText::fromDouble(longest * longest * std::sqrt(3.0) / 4.0);
    }

    void run()
    {
        triangulateio in{};
        in.pointlist = coords.data();
        in.numberofpoints = static_cast<int>(coords.size() / 2);
        in.segmentlist = segments.data();
        in.numberofsegments = static_cast<int>(segments.size() / 2);
        in.holelist = holes.data();
        in.numberofholes = static_cast<int>(holes.size() / 2);
        triangulateio out{};
        triangulate(options.data(), &in, &out, nullptr);
        benchmark::DoNotOptimize(out.numberoftriangles);
        trifree(out.pointlist);
        trifree(out.pointmarkerlist);
        trifree(out.trianglelist);
        trifree(out.segmentlist);
        trifree(out.segmentmarkerlist);
    }

  private:
    std::vector<REAL> coords;
    std::vector<int> segments;
    std::vector<REAL> holes;
    std::string options;
};

#endif
