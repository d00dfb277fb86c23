#ifndef CURVERESHAPE_H
#define CURVERESHAPE_H

#include <memory>

class AppModel;
class Curve;

// The state of one reshape operation: the curve whose handles the user drags
// (the very curve held by a segment of the model, changed in place) and the
// index of the handle being dragged. Every accepted move is passed on to the
// model so that the curve's segment is brought up to date at once.
class CurveReshape {
  public:
    explicit CurveReshape(AppModel* model) : model(model) {}

    void setModel(AppModel* newModel) { model = newModel; }
    AppModel* getModel() const { return model; }

    // Sets the curve to reshape; the handle index is left as it is.
    void startReshape(const std::shared_ptr<Curve>& curveToReshape) { curve = curveToReshape; }
    bool isReshaping() const { return curve != nullptr; }

    // Picks the handle to drag. Refused (false, nothing changed) without a
    // curve, for a curve with fewer than 2 handles, or for an id out of range.
    bool setCtrlPointId(int id);

    // Moves the picked handle to (x, y) and updates the model. False, with
    // nothing changed, when no handle is picked or the curve refuses the
    // position.
    bool changeCtrlPoint(double x, double y, double tol);

    // Clears the curve and the handle index.
    void reset();

  private:
    AppModel* model;
    std::shared_ptr<Curve> curve;
    int ctrlPtId = -1;
};

#endif
