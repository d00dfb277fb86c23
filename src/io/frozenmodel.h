#ifndef FROZENMODEL_H
#define FROZENMODEL_H

#include "compgeom/pnt2d.h"
#include "curves/curve.h"
#include "mesh/meshelement.h"
#include "mesh/meshgenerator.h"
#include "io/jsontext.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The content of a model at one moment, as immutable pieces: one piece per
// segment and one per region (with its mesh). A piece is made once, when its
// entity is new or changed, and is shared by every frozen model in which the
// entity is as it was then (ModelFreezer makes them). The model file's
// document of the whole model can be made from the pieces, so that a frozen
// model can be built back into new entities.
//
// Points and segments that the model shares between entities are told by
// their keys: within one frozen model, two entries with the same key are the
// same object.
class FrozenModel {
  public:
    struct Key {
        // The freezer's generation, renewed each time frozen content is built
        // back; the object's address within a generation.
        std::uint64_t generation = 0;
        std::uintptr_t address = 0;

        bool operator==(const Key& other) const
        {
            return generation == other.generation && address == other.address;
        }
    };

    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    struct Points {
        std::vector<Key> keys;
        std::vector<Pnt2D> coords;

        std::size_t byteSize() const;
    };

    struct SegmentPiece {
        Key key;
        std::string name;
        CurveType kind = CurveType::NONE;
        Points ctrlPoints;
        Points polyline;
        Points sdvPoints;
        std::size_t bytes = 0;

        // The same content, keys aside.
        bool sameContent(const SegmentPiece& other) const;
    };

    struct Loop {
        std::vector<Key> segments;
        std::vector<bool> orients;
        Points polygon;
    };

    struct PatchPiece {
        std::string name;
        Loop outer;
        std::vector<Loop> holes;
        int meshGenerator = 0;
        MeshSettings meshSettings;
        Points nodes;
        std::vector<MeshElement> elements;
        std::size_t bytes = 0;

        // The same content, keys aside.
        bool sameContent(const PatchPiece& other) const;
    };

    // An entity of the model as it was frozen: its change stamp then (for a
    // region also the newest shape stamp of its segments, which may move its
    // points), its piece, and whether the piece is new since the frozen model
    // this one was taken after (see basis).
    template <class Piece> struct Entry {
        std::uint64_t stamp = 0;
        std::uint64_t boundaryStamp = 0;
        std::shared_ptr<const Piece> piece;
        bool fresh = true;
    };

    // The model file's document of this content with the grid's default
    // settings, and for each of its regions the index of its entry in
    // patches (a region whose segments are not all in the model is left out,
    // as the model file leaves it out).
    struct Document {
        JsonValue value;
        std::vector<std::size_t> patchEntries;
    };

    Document document() const;

    // The same segments and regions in the same order: the same pieces, or
    // pieces of the same content.
    bool sameModel(const FrozenModel& other) const;

    // The bytes of the pieces of this model that are not pieces of the other.
    std::size_t bytesNotIn(const FrozenModel& other) const;

    // The bytes of the lists of entries, which are this model's own.
    std::size_t listBytes() const;

    std::vector<Entry<SegmentPiece>> segments;
    std::vector<Entry<PatchPiece>> patches;
    // Tells this frozen model from others of the same freezer; a model built
    // back from a frozen one and frozen again keeps its serial.
    std::uint64_t serial = 0;
    // The serial of the frozen model that the fresh entries are new against.
    std::uint64_t basis = 0;
    // The bytes of all pieces, and of the fresh ones.
    std::size_t pieceBytes = 0;
    std::size_t freshBytes = 0;
};

#endif
