#ifndef MODELWRITER_H
#define MODELWRITER_H

#include "io/modelfile.h"
#include "io/textoutput.h"

class AppModel;

// The text of a model file written straight from the model: the very bytes
// that JsonText writes for ModelFile::capture's document, without making
// the document. Every distinct point object is numbered first (in the
// document's order of first appearance), then the parts are written in turn,
// numbers in their shortest round-trip form.
class ModelWriter {
  public:
    static void write(const AppModel& model, const ModelFile::GridSettings& grid,
                      TextOutput& output);
};

#endif
