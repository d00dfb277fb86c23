#ifndef MODELFILE_H
#define MODELFILE_H

#include "model/patch.h"
#include "model/segment.h"
#include "io/jsontext.h"

#include <cstdint>
#include <string>
#include <vector>

class AppModel;
class Grid;

// The model file: the whole model (segments with their curves, polylines and
// subdivisions, regions with their meshes) and the grid settings as one JSON
// document. Every distinct point object is written once, in a table, and
// referred to by its index, so that points shared in memory are shared again
// after reading. The document is also the in-memory snapshot of a model:
// capture, then build and install, gives back the same model.
//
// Reading is all or nothing: build checks the whole document and makes new
// entities without touching any model; only install changes one.
class ModelFile {
  public:
    static constexpr const char* FORMAT = "karvel-model";
    static constexpr int VERSION = 3;
    // The oldest version that still opens: version 1 has no names, version 2
    // no quality triangle or quadrilateral meshes.
    static constexpr int OLDEST_VERSION = 1;
    // Coordinates and grid spacings beyond this size are taken as a damaged file.
    static constexpr double MAX_ABS_COORD = 1e12;
    static constexpr std::uintmax_t MAX_FILE_SIZE = std::uintmax_t{256} << 20;

    struct GridSettings {
        double dx = 1.0;
        double dy = 1.0;
        bool snap = false;

        bool operator==(const GridSettings& other) const
        {
            return dx == other.dx && dy == other.dy && snap == other.snap;
        }
    };

    // Entities made from a document, ready to be installed in a model.
    struct Content {
        std::vector<SegmentPtr> segments;
        std::vector<PatchPtr> patches;
        GridSettings grid;
    };

    struct Reading {
        bool status = false;
        Content content;
        // On failure: what is wrong and where.
        std::string message;
    };

    struct Writing {
        bool status = false;
        std::string message;
    };

    // The settings of the grid that the file holds.
    static GridSettings gridSettingsOf(const Grid& grid);

    static JsonValue capture(const AppModel& model, const Grid& grid);
    // The document may hold the lists of packings() packed, or as list values.
    static Reading build(const JsonValue& doc);
    // Replaces the model's content; the grid, when given, takes the settings.
    static void install(Content content, AppModel& model, Grid* grid);

    static std::string toText(const AppModel& model, const Grid& grid);
    static Reading fromText(const std::string& text);

    // A file that does not start as a JSON object (after a UTF-8 byte-order
    // mark and white space, its first byte is not "{") is refused as no model
    // file at all; any other fault gets its detailed reason.
    static Reading readFile(const std::string& path);
    static Writing writeFile(const std::string& path, const AppModel& model, const Grid& grid);

    // The lists that hold a model's bulk (the point table, the lists of point
    // indices, the mesh elements), which reading a text keeps packed.
    static const std::vector<JsonText::Packing>& packings();

  private:
    static Reading fromParsed(JsonText::Parsed parsed);
};

#endif
