/*
 * CurveReshape keeps the curve and handle index for one drag. setCtrlPointId must succeed before
 * changeCtrlPoint will move anything.
 */
#include "model/curvereshape.h"

#include "model/appmodel.h"
#include "curves/curve.h"

bool CurveReshape::setCtrlPointId(int id)
{
    if (curve == nullptr)
        return false;
    const int count = curve->getNumberOfReshapeCtrlPoints();
    // A curve with fewer than 2 handles cannot be reshaped, whatever the id.
    if (count < 2 || id < 0 || id >= count)
        return false;
    ctrlPtId = id;
    return true;
}

bool CurveReshape::changeCtrlPoint(double x, double y, double tol)
{
    if (ctrlPtId == -1 || curve == nullptr)
        return false;
    // A refused position leaves both the curve and the model untouched.
    if (!curve->setCtrlPoint(ctrlPtId, x, y, tol))
        return false;
    model->reshapeCurve(curve, tol);
    return true;
}

void CurveReshape::reset()
{
    curve = nullptr;
    ctrlPtId = -1;
}
