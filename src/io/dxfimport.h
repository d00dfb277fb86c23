#ifndef DXFIMPORT_H
#define DXFIMPORT_H

#include <map>
#include <string>

class AppModel;

// A drawing's curves added to a model as if the user had drawn them: each
// through AppModel::insertCurve (cut where it crosses itself), its pieces
// named after its layer. All or nothing: a drawing that DxfDrawing refuses
// leaves the model untouched. Curves that no Karvel curve can be (coinciding
// defining points) or that the model refuses (no extent) are skipped and
// counted.
class DxfImport {
  public:
    struct Result {
        bool status = false;
        // The curves that went into the model (before cutting).
        int curves = 0;
        // Entities and curves left out, by kind.
        std::map<std::string, int> skipped;
        // The drawing's $INSUNITS code.
        int insUnits = 0;
        // On refusal: what is wrong and where.
        std::string message;
    };

    static Result fromText(const std::string& text, AppModel& model);
    static Result fromFile(const std::string& path, AppModel& model);

    // What the user is told: "12 curves imported (millimetres); skipped:
    // 3 TEXT, 1 HATCH".
    static std::string summary(const Result& result);
};

#endif
