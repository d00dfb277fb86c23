#ifndef MODELCOMPARE_H
#define MODELCOMPARE_H

// Compares two models entity by entity: the same kinds, the same coordinates
// (exactly) and the same sharing of point objects. Written independently of
// the model file, so that it can judge a model read back from one.

#include "model/appmodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class ModelComparison {
  public:
    // Fails the current test, with the place of the first difference, when b
    // is not a faithful copy of a.
    static void expectSame(const AppModel& a, const AppModel& b)
    {
        ModelComparison comparison;
        comparison.compare(a, b);
        EXPECT_EQ(comparison.difference, "");
    }

    // The place of the first difference, empty when b is a faithful copy of
    // a; needs no test framework.
    static std::string describeDifference(const AppModel& a, const AppModel& b)
    {
        ModelComparison comparison;
        comparison.compare(a, b);
        return comparison.difference;
    }

  private:
    void differ(const std::string& where)
    {
        if (difference.empty())
            difference = where;
    }

    // The points must correspond one to one: a point of a always meets the
    // same point of b, and no other point of a meets that one.
    void points(const std::vector<PntPtr>& pa, const std::vector<PntPtr>& pb,
                const std::string& where)
    {
        if (pa.size() != pb.size())
            return differ(where + ": " + std::to_string(pa.size()) + " vs " +
                          std::to_string(pb.size()) + " points");
        for (std::size_t i = 0; i < pa.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (pa[i]->x != pb[i]->x || pa[i]->y != pb[i]->y)
                differ(at + ": other coordinates");
            const auto [ab, newA] = aToB.emplace(pa[i].get(), pb[i].get());
            const auto [ba, newB] = bToA.emplace(pb[i].get(), pa[i].get());
            if (ab->second != pb[i].get() || ba->second != pa[i].get())
                differ(at + ": shared otherwise");
        }
    }

    static std::map<const Segment*, int> indices(const AppModel& model)
    {
        std::map<const Segment*, int> index;
        for (const SegmentPtr& segment : model.getSegments())
            index.emplace(segment.get(), static_cast<int>(index.size()));
        return index;
    }

    void compare(const AppModel& a, const AppModel& b)
    {
        if (a.getSegments().size() != b.getSegments().size() ||
            a.getPatches().size() != b.getPatches().size())
            return differ("entity counts");
        for (std::size_t i = 0; i < a.getSegments().size(); ++i)
            segment(*a.getSegments()[i], *b.getSegments()[i], "segment " + std::to_string(i));
        const std::map<const Segment*, int> indexA = indices(a);
        const std::map<const Segment*, int> indexB = indices(b);
        for (std::size_t i = 0; i < a.getPatches().size(); ++i) {
            const Patch& pa = *a.getPatches()[i];
            const Patch& pb = *b.getPatches()[i];
            const std::string where = "patch " + std::to_string(i);
            const std::vector<PatchLoop> loopsA = pa.getLoops();
            const std::vector<PatchLoop> loopsB = pb.getLoops();
            if (loopsA.size() != loopsB.size())
                differ(where + " loop count");
            for (std::size_t k = 0; k < std::min(loopsA.size(), loopsB.size()); ++k) {
                std::vector<int> loopA, loopB;
                for (const SegmentPtr& s : loopsA[k].segments)
                    loopA.push_back(indexA.at(s.get()));
                for (const SegmentPtr& s : loopsB[k].segments)
                    loopB.push_back(indexB.at(s.get()));
                if (loopA != loopB || loopsA[k].orients != loopsB[k].orients)
                    differ(where + " loop " + std::to_string(k));
                points(loopsA[k].pts, loopsB[k].pts, where + " polygon " + std::to_string(k));
            }
            if (pa.getName() != pb.getName())
                differ(where + " name");
            const PatchMesh& ma = pa.getMesh();
            const PatchMesh& mb = pb.getMesh();
            points(ma.points, mb.points, where + " mesh nodes");
            if (ma.elements != mb.elements || pa.getMeshGenerator() != pb.getMeshGenerator() ||
                pa.getMeshSettings() != pb.getMeshSettings())
                differ(where + " mesh elements, generator or settings");
        }
    }

    void segment(const Segment& sa, const Segment& sb, const std::string& where)
    {
        Curve& ca = *sa.getCurve();
        Curve& cb = *sb.getCurve();
        if (ca.getType() != cb.getType())
            return differ(where + " kind");
        points(ca.getCtrlPoints(), cb.getCtrlPoints(), where + " control points");
        points(sa.getPolylinePts(), sb.getPolylinePts(), where + " polyline");
        points(ca.getEquivPolyline(), cb.getEquivPolyline(), where + " curve's own polyline");
        points(sa.getSdvPoints(), sb.getSdvPoints(), where + " subdivision");
        if (sa.getNumberSdv() != sb.getNumberSdv())
            differ(where + " subdivision count");
        if (sa.getName() != sb.getName())
            differ(where + " name");
    }

    std::map<const Pnt2D*, const Pnt2D*> aToB;
    std::map<const Pnt2D*, const Pnt2D*> bToA;
    std::string difference;
};

#endif
