#ifndef MESHWINDOWFIXTURE_H
#define MESHWINDOWFIXTURE_H

#include "appview.h"
#include "geometry/patch.h"
#include "guisupport/controllerfixture.h"

#include <QColor>
#include <QLineEdit>
#include <QTest>

#include <initializer_list>
#include <vector>

// The main window with the helpers of the meshing window tests.
class MeshWindowFixture : public ControllerFixture {
  protected:
    // Replaces the whole text of a masked field by typing, as a user would.
    static void typeInto(QLineEdit* field, const char* keys)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        field->home(false);
        QTest::keyClicks(field, keys);
    }

    // The 8-bit colour the canvas shows for one of the view's colours.
    static QColor pixelColor(const Color& color)
    {
        return QColor(qRound(color[0] * 255), qRound(color[1] * 255), qRound(color[2] * 255));
    }

    // A closed chain of lines through the corners, made a region; nothing is
    // left selected.
    PatchPtr addRegion(std::initializer_list<Pnt2D> corners) const
    {
        const std::vector<Pnt2D> pts(corners);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Pnt2D& to = pts[(i + 1) % pts.size()];
            addLine(pts[i].x, pts[i].y, to.x, to.y)->setSelected(true);
        }
        model().createPatch();
        canvas->resetViewDisplay();
        return model().getPatches().back();
    }
};

#endif
