#ifndef BOUNDBOX_H
#define BOUNDBOX_H

// An axis-aligned bounding box: the smallest and largest x and y.
struct BoundBox {
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
};

#endif
