/*
 * Reads DXF text into a list of 2D curves. The text is first split into numbered groups elsewhere;
 * then a Reader walks the sections, keeps the $INSUNITS header value, and collects block
 * definitions. Each entity of the ENTITIES section becomes lines, circles, arcs, polylines or
 * Bézier pieces. Every entity is emitted under a Placement, whose affine map gathers the
 * object-plane mirror and each enclosing INSERT's translation, rotation, scale and array offset,
 * so nested blocks are drawn by recursion through emitRecords. Arcs stay exact circles only while
 * that map is a similarity, and are otherwise turned into cubic pieces. The first error stops
 * reading; unsupported entities are counted by kind instead.
 */
#include "io/dxfdrawing.h"

#include "model/entityname.h"
#include "io/dxfgroups.h"
#include "io/dxfspline.h"
#include "io/blockreader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

namespace {

// x' = a x + b y + e, y' = c x + d y + f.
struct Affine {
    // Defaults to the identity map; a, b, c, d are the linear part and e, f the translation.
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

    Pnt2D apply(const Pnt2D& p) const { return {a * p.x + b * p.y + e, c * p.x + d * p.y + f}; }
    // Maps a direction rather than a point, leaving out the translation, so tangent vectors in
    // emitArc are not shifted.
    Pnt2D linear(const Pnt2D& v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    // A negative determinant means the map mirrors, which reverses the turning sense of arcs (see
    // emitArc).
    double det() const { return a * d - b * c; }

    // This map after inner.
    Affine after(const Affine& in) const
    {
        // The result applied to p equals this map applied to in(p); for example,
        // translation(t).after(scaling(2, 2)) sends p to 2p + t.
        return {a * in.a + b * in.c, a * in.b + b * in.d,     c * in.a + d * in.c,
                c * in.b + d * in.d, a * in.e + b * in.f + e, c * in.e + d * in.f + f};
    }

    // Whether the map keeps circles circles: orthogonal columns of equal
    // length, within a relative 1e-9 (far inside the reader's tolerance).
    bool isSimilarity() const
    {
        // uu and vv are the squared lengths of the images of the x and y unit vectors, and uv is
        // their dot product. For example, scaling(2, 2) gives uu = vv = 4 and uv = 0, which is a
        // similarity; scaling(2, 1) gives 4 and 1, so its circles must be drawn as ellipses.
        const double uu = a * a + c * c;
        const double vv = b * b + d * d;
        const double uv = a * b + c * d;
        const double tol = 1e-9 * std::max(uu, vv);
        return std::abs(uu - vv) <= tol && std::abs(uv) <= tol;
    }

    static Affine translation(const Pnt2D& t) { return {1.0, 0.0, 0.0, 1.0, t.x, t.y}; }
    static Affine rotation(double rad)
    {
        // A counter-clockwise turn by rad radians about the origin.
        return {std::cos(rad), -std::sin(rad), std::sin(rad), std::cos(rad), 0.0, 0.0};
    }
    static Affine scaling(double sx, double sy) { return {sx, 0.0, 0.0, sy, 0.0, 0.0}; }
};

// ARC angles and INSERT rotations are read in degrees and multiplied by this before any
// trigonometry.
constexpr double DEG = M_PI / 180.0;

// Each char is cast to unsigned char before std::toupper, because negative char values are not
// valid input to it. This lets entity types and block names be compared without regard to case.
std::string upper(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

// Strips spaces and tabs from both ends; an all-blank value gives the empty string.
std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The groups of one entity or table entry: from its "0 / TYPE" group up to
// the next code 0.
struct Record {
    // Upper-cased and trimmed by recordsOf, so comparisons with "LINE", "VERTEX" and so on ignore
    // case.
    std::string type;
    int line = 0;
    // begin points at the record's own code-0 group and end one past its last group. Lookups start
    // at begin + 1, so the type group is never matched as data.
    const DxfGroup* begin = nullptr;
    const DxfGroup* end = nullptr;

    // Returns the earliest group with the code; later duplicates are ignored by every single-value
    // reader.
    const DxfGroup* first(int code) const
    {
        for (const DxfGroup* g = begin + 1; g != end; ++g)
            if (g->code == code)
                return g;
        return nullptr;
    }
    std::vector<const DxfGroup*> all(int code) const
    {
        std::vector<const DxfGroup*> found;
        for (const DxfGroup* g = begin + 1; g != end; ++g)
            if (g->code == code)
                found.push_back(g);
        return found;
    }
    // absent is returned only when the code is missing; a present but blank value gives an empty
    // string.
    std::string text(int code, const std::string& absent) const
    {
        const DxfGroup* g = first(code);
        return g ? trimmed(g->value) : absent;
    }
};

struct Block {
    // Subtracted from every block point before scaling in emitInsert; defaults to the origin when
    // 10/20 are missing.
    Pnt2D base;
    // The records between BLOCK and ENDBLK, with neither of those two included.
    std::vector<Record> records;
};

// A vertex of a polyline and the bulge of the piece that starts at it.
struct BulgeVertex {
    Pnt2D p;
    // emitPath takes the piece's sweep as 4·atan|bulge|. A positive bulge turns counter-clockwise
    // from this vertex to the next, and a negative one clockwise; near zero, the piece is
    // straight.
    double bulge = 0.0;
};

// Where the emitted curves go and how they are placed.
struct Placement {
    // Takes the entity's 2D coordinates (after its own plane map) to the output plane; identity at
    // the top level.
    Affine map;
    // Inside a block, entities on layer "0" keep the layer of the INSERT that placed them (see
    // emitEntity).
    std::string layer;
    // The line of the outermost entity.
    int line = 0;
    // The number of INSERTs enclosing the entity, capped by DxfDrawing::MAX_BLOCK_DEPTH to stop
    // endless recursion.
    int depth = 0;
};

// Holds a reference to the group vector, and every Record points into its storage, so the vector
// must outlive the reader and must not change while it reads.
class Reader {
  public:
    explicit Reader(const std::vector<DxfGroup>& groups) : groups(groups) {}

    DxfDrawing::Reading read();

  private:
    // Only the first message is kept, so callers that unwind after a failure cannot overwrite the
    // real cause. It returns false so callers can write "return refuse(...)".
    bool refuse(std::string message)
    {
        if (error.empty())
            error = std::move(message);
        return false;
    }
    bool refuseAt(const Record& rec, const std::string& what)
    {
        return refuse("line " + std::to_string(rec.line) + ": " + rec.type + " " + what + ".");
    }
    // Counts skipped entities per description; the strings used as keys name the reason, such as
    // "paper space".
    void skip(const std::string& kind) { ++reading.skipped[kind]; }

    bool readSections();
    std::size_t sectionEnd(std::size_t from, const std::string& name);
    std::vector<Record> recordsOf(std::size_t from, std::size_t to) const;
    bool readHeader(std::size_t from, std::size_t to);
    bool readBlocks(const std::vector<Record>& recs);

    bool number(const Record& rec, int code, double& value, std::optional<double> absent);
    bool point(const Record& rec, int xCode, Pnt2D& p, std::optional<double> absent = {});
    bool integer(const Record& rec, int code, long& value, long absent);
    // The map from the entity's object coordinates to the drawing plane;
    // nothing (and the entity counted as skipped) when its plane is another.
    std::optional<Affine> objectPlane(const Record& rec, bool& ok);

    bool emitRecords(const std::vector<Record>& recs, const Placement& place);
    bool emitEntity(const std::vector<Record>& recs, std::size_t& k, const Placement& place);
    bool emitLine(const Record& rec, const Placement& place);
    bool emitCircle(const Record& rec, const Placement& place, bool isArc);
    bool emitEllipse(const Record& rec, const Placement& place);
    bool emitLwPolyline(const Record& rec, const Placement& place);
    bool emitPolyline(const std::vector<Record>& recs, std::size_t& k, const Placement& place);
    bool emitSpline(const Record& rec, const Placement& place);
    bool emitInsert(const std::vector<Record>& recs, std::size_t& k, const Placement& place);

    bool emitPath(const Record& rec, const std::vector<BulgeVertex>& vertices, bool closed,
                  const Affine& plane, const Placement& place);
    bool emitRun(const Record& rec, const std::vector<Pnt2D>& run, const Affine& map,
                 const Placement& place);
    // The arc of the circle (centre, radius) from angle a0 through the
    // counter-clockwise sweep (radians; a full turn when full), under the map.
    bool emitArc(const Record& rec, const Pnt2D& centre, double radius, double a0, double sweep,
                 bool full, const Affine& map, const Placement& place);
    bool emitCubics(const Record& rec, const ParamCurve& curve, const Placement& place);
    bool addCurve(const Record& rec, CurveType kind, std::vector<Pnt2D> pts,
                  const Placement& place);

    const std::vector<DxfGroup>& groups;
    // Keyed by upper-cased name; filled before any entity is emitted.
    std::map<std::string, Block> blocks;
    DxfDrawing::Reading reading;
    std::string error;
};

DxfDrawing::Reading Reader::read()
{
    // On failure the partial curves are dropped and only the error message is returned.
    if (!readSections())
        return {false, {}, {}, 0, error};
    // Status becomes true only after every section has been read and every entity emitted.
    reading.status = true;
    return std::move(reading);
}

// Returns the index of the section's ENDSEC group. 0 means failure, because a real end is never at
// index 0: the search starts two groups past a SECTION. Meeting SECTION or EOF first records an
// error naming the section.
std::size_t Reader::sectionEnd(std::size_t from, const std::string& name)
{
    for (std::size_t i = from; i < groups.size(); ++i) {
        if (groups[i].code != 0)
            continue;
        const std::string value = trimmed(groups[i].value);
        if (value == "ENDSEC")
            return i;
        if (value == "SECTION" || value == "EOF") {
            refuse("line " + std::to_string(groups[i].line) + ": the " + name +
                   " section has no end (0 / ENDSEC) before this " + value + ".");
            return 0;
        }
    }
    return 0;
}

// Splits [from, to) into records, each starting at a code-0 group; groups before the first code 0
// belong to no record. Setting i to j - 1 makes the loop's ++i land on the next code 0.
std::vector<Record> Reader::recordsOf(std::size_t from, std::size_t to) const
{
    std::vector<Record> recs;
    for (std::size_t i = from; i < to; ++i) {
        if (groups[i].code != 0)
            continue;
        std::size_t j = i + 1;
        while (j < to && groups[j].code != 0)
            ++j;
        recs.push_back(
            {upper(trimmed(groups[i].value)), groups[i].line, &groups[i], groups.data() + j});
        i = j - 1;
    }
    return recs;
}

// Expects a series of 0/SECTION, 2/name ... 0/ENDSEC blocks closed by 0/EOF. Entities are only
// remembered here and emitted after the loop, so INSERTs can find blocks from a BLOCKS section
// that comes after ENTITIES.
bool Reader::readSections()
{
    std::vector<Record> entities;
    std::size_t i = 0;
    while (true) {
        const DxfGroup& g = groups[i];
        const std::string value = trimmed(g.value);
        if (g.code == 0 && value == "EOF")
            break;
        if (g.code != 0 || value != "SECTION")
            return refuse("line " + std::to_string(g.line) +
                          ": a section (0 / SECTION) or the end (0 / EOF) is expected here.");
        // The section name must be the very next group, with code 2.
        if (i + 1 >= groups.size() || groups[i + 1].code != 2)
            return refuse("line " + std::to_string(g.line) + ": the section has no name (2).");
        const std::string name = upper(trimmed(groups[i + 1].value));
        const std::size_t end = sectionEnd(i + 2, name);
        if (end == 0)
            return false;
        // Sections other than HEADER, BLOCKS and ENTITIES are passed over whole.
        if (name == "HEADER" && !readHeader(i + 2, end))
            return false;
        if (name == "BLOCKS" && !readBlocks(recordsOf(i + 2, end)))
            return false;
        if (name == "ENTITIES")
            entities = recordsOf(i + 2, end);
        // Resumes just after ENDSEC, where the next SECTION or EOF must stand.
        i = end + 1;
    }
    return emitRecords(entities, Placement{});
}

// The value of $INSUNITS is the group right after its code-9 name; i + 1 < to keeps that value
// inside the section. A later occurrence overrides an earlier one.
bool Reader::readHeader(std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i + 1 < to; ++i) {
        if (groups[i].code != 9 || trimmed(groups[i].value) != "$INSUNITS")
            continue;
        const DxfGroups::Integer unit = DxfGroups::integer(groups[i + 1]);
        if (!unit.status)
            return refuse(unit.message);
        reading.insUnits = static_cast<int>(unit.value);
    }
    return true;
}

// Each BLOCK record opens a definition that runs to the next ENDBLK. Another BLOCK before it, a
// missing ENDBLK, an empty name or a repeated name is refused. Records outside any BLOCK/ENDBLK
// pair are ignored.
bool Reader::readBlocks(const std::vector<Record>& recs)
{
    for (std::size_t k = 0; k < recs.size(); ++k) {
        const Record& head = recs[k];
        if (head.type != "BLOCK")
            continue;
        // Upper-cased so that emitInsert's lookup, which upper-cases too, ignores case.
        const std::string name = upper(head.text(2, ""));
        if (name.empty())
            return refuseAt(head, "has no name (2)");
        Block block;
        if (!point(head, 10, block.base, 0.0))
            return false;
        std::size_t j = k + 1;
        for (; j < recs.size() && recs[j].type != "ENDBLK"; ++j) {
            if (recs[j].type == "BLOCK")
                return refuseAt(head, "\"" + head.text(2, "") + "\" has no end (ENDBLK)");
            block.records.push_back(recs[j]);
        }
        if (j == recs.size())
            return refuseAt(head, "\"" + head.text(2, "") + "\" has no end (ENDBLK)");
        if (blocks.count(name))
            return refuseAt(head, "\"" + head.text(2, "") + "\" is the second block of that name");
        blocks.emplace(name, std::move(block));
        // Jumps to the ENDBLK, so the loop's ++k continues with the record after it.
        k = j;
    }
    return true;
}

// An empty absent makes the group required. For example, number(rec, 40, r, std::nullopt) on a
// circle without code 40 refuses with "has no group code 40". A present but unparsable value is
// refused whatever absent is.
bool Reader::number(const Record& rec, int code, double& value, std::optional<double> absent)
{
    const DxfGroup* g = rec.first(code);
    if (!g) {
        if (!absent)
            return refuseAt(rec, "has no group code " + std::to_string(code));
        value = *absent;
        return true;
    }
    const DxfGroups::Real real = DxfGroups::real(*g);
    if (!real.status)
        return refuse(real.message);
    value = real.value;
    return true;
}

bool Reader::point(const Record& rec, int xCode, Pnt2D& p, std::optional<double> absent)
{
    // Reads x from xCode and y from xCode + 10 (10/20 or 11/21); z is not read. A failing x stops
    // before y is looked up.
    return number(rec, xCode, p.x, absent) && number(rec, xCode + 10, p.y, absent);
}

// Integers are always optional: a missing group gives absent, and only a malformed one is refused.
bool Reader::integer(const Record& rec, int code, long& value, long absent)
{
    const DxfGroup* g = rec.first(code);
    if (!g) {
        value = absent;
        return true;
    }
    const DxfGroups::Integer found = DxfGroups::integer(*g);
    if (!found.status)
        return refuse(found.message);
    value = found.value;
    return true;
}

// The normal comes from 210/220/230, defaulting to (0, 0, 1). Only normals along z, within a
// relative 1e-9, are accepted. ok turns false only when a value fails to parse, so nullopt with ok
// still true means the entity was skipped. For example, normal (0, 0, -2) has size 2 and zero x
// and y, so it gives the mirror.
std::optional<Affine> Reader::objectPlane(const Record& rec, bool& ok)
{
    double nx = 0.0, ny = 0.0, nz = 1.0;
    ok = number(rec, 210, nx, 0.0) && number(rec, 220, ny, 0.0) && number(rec, 230, nz, 1.0);
    if (!ok)
        return std::nullopt;
    const double size = std::sqrt(nx * nx + ny * ny + nz * nz);
    // The nz == 0 test also catches the zero vector, where size is 0 and the two relative tests
    // pass.
    if (std::abs(nx) > 1e-9 * size || std::abs(ny) > 1e-9 * size || nz == 0.0) {
        skip(rec.type + " (not in the drawing plane)");
        return std::nullopt;
    }
    // The arbitrary axis rule gives the object x axis (-1, 0, 0) for the
    // normal (0, 0, -1): a mirror in the y axis.
    return nz > 0.0 ? Affine{} : Affine::scaling(-1.0, 1.0);
}

// k is passed by reference because POLYLINE and INSERT consume their trailing VERTEX, ATTRIB and
// SEQEND records and move k onto the last of them.
bool Reader::emitRecords(const std::vector<Record>& recs, const Placement& place)
{
    for (std::size_t k = 0; k < recs.size(); ++k)
        if (!emitEntity(recs, k, place))
            return false;
    return true;
}

bool Reader::emitEntity(const std::vector<Record>& recs, std::size_t& k, const Placement& outer)
{
    const Record& rec = recs[k];
    long paperSpace = 0;
    if (!integer(rec, 67, paperSpace, 0))
        return false;
    // Paper space is judged only at the top level; entities inside a block go wherever their
    // INSERT went.
    if (paperSpace != 0 && outer.depth == 0) {
        skip("paper space");
        return true;
    }
    Placement place = outer;
    // Curves from nested blocks report the line of the top-level entity, so messages point at the
    // INSERT the user wrote.
    if (outer.depth == 0)
        place.line = rec.line;
    const std::string layer = rec.text(8, "0");
    // Example: an INSERT on "walls" placing a block whose LINE is on "0" gives a curve on "walls",
    // while a LINE on "doors" stays on "doors". A top-level entity without code 8 gets "0", which
    // nameOfLayer turns into an empty name.
    if (outer.depth == 0 || layer != "0")
        place.layer = layer;

    if (rec.type == "LINE")
        return emitLine(rec, place);
    if (rec.type == "CIRCLE" || rec.type == "ARC")
        return emitCircle(rec, place, rec.type == "ARC");
    if (rec.type == "ELLIPSE")
        return emitEllipse(rec, place);
    if (rec.type == "LWPOLYLINE")
        return emitLwPolyline(rec, place);
    if (rec.type == "POLYLINE")
        return emitPolyline(recs, k, place);
    if (rec.type == "SPLINE")
        return emitSpline(rec, place);
    if (rec.type == "INSERT")
        return emitInsert(recs, k, place);
    // Any other type, including a stray VERTEX, ATTRIB or SEQEND, is counted and passed over.
    skip(rec.type);
    return true;
}

bool Reader::emitLine(const Record& rec, const Placement& place)
{
    Pnt2D p, q;
    // Both endpoints are required; each is taken through the placement map.
    if (!point(rec, 10, p) || !point(rec, 11, q))
        return false;
    return addCurve(rec, CurveType::LINE, {place.map.apply(p), place.map.apply(q)}, place);
}

bool Reader::emitCircle(const Record& rec, const Placement& place, bool isArc)
{
    Pnt2D centre;
    double radius = 0.0, start = 0.0, end = 0.0;
    if (!point(rec, 10, centre) || !number(rec, 40, radius, std::nullopt))
        return false;
    if (isArc && (!number(rec, 50, start, std::nullopt) || !number(rec, 51, end, std::nullopt)))
        return false;
    bool ok = true;
    const std::optional<Affine> plane = objectPlane(rec, ok);
    if (!plane)
        return ok;
    // Normalises the sweep into [0, 360). For example, start 350 and end 10 give fmod(-340, 360) =
    // -340, plus 360 = 20, so a 20° arc through 0°. Equal angles give 0, which makes an ARC
    // degenerate; a CIRCLE ignores the sweep.
    const double sweep = std::fmod(std::fmod(end - start, 360.0) + 360.0, 360.0);
    // Written as !(radius > 0.0) so that a NaN radius is skipped as well.
    if (!(radius > 0.0) || (isArc && sweep == 0.0)) {
        skip("degenerate " + rec.type);
        return true;
    }
    // The plane map is applied first, then the placement, so a mirrored normal flips the arc
    // before any block transform.
    return emitArc(rec, centre, radius, start * DEG, sweep * DEG, !isArc, place.map.after(*plane),
                   place);
}

// 11/21 is the major-axis vector relative to the centre, 40 the minor-to-major ratio, and 41/42
// the start and end parameters in radians, defaulting to the whole turn.
bool Reader::emitEllipse(const Record& rec, const Placement& place)
{
    Pnt2D centre, major;
    double ratio = 0.0, start = 0.0, end = 2.0 * M_PI, nz = 1.0;
    if (!point(rec, 10, centre) || !point(rec, 11, major) ||
        !number(rec, 40, ratio, std::nullopt) || !number(rec, 41, start, 0.0) ||
        !number(rec, 42, end, 2.0 * M_PI) || !number(rec, 230, nz, 1.0))
        return false;
    bool ok = true;
    if (!objectPlane(rec, ok))
        return ok;
    if (!(ratio > 0.0) || Pnt2D::size(major) == 0.0) {
        skip("degenerate ELLIPSE");
        return true;
    }
    // The minor axis is ratio * (normal x major).
    const double side = nz > 0.0 ? ratio : -ratio;
    // Takes the unit circle to the ellipse: (1, 0) goes to centre + major, and (0, 1) to centre +
    // side·(-major.y, major.x). For example, major (2, 0), ratio 0.5 and nz 1 give parameter t →
    // centre + (2 cos t, sin t). A negative nz flips the minor side.
    const Affine axes{major.x, -side * major.y, major.y, side * major.x, centre.x, centre.y};
    const double turn = 2.0 * M_PI;
    const double sweep = std::fmod(std::fmod(end - start, turn) + turn, turn);
    // The default 0 to 2π, or any whole number of turns, counts as the full ellipse.
    const bool full = sweep == 0.0;
    // A circle comes out only when the whole map is a similarity, as with ratio 1 under a similar
    // placement; any other ellipse goes to cubic pieces.
    return emitArc(rec, Pnt2D(0.0, 0.0), 1.0, start, full ? turn : sweep, full,
                   place.map.after(axes), place);
}

bool Reader::emitLwPolyline(const Record& rec, const Placement& place)
{
    long flags = 0;
    if (!integer(rec, 70, flags, 0))
        return false;
    std::vector<BulgeVertex> vertices;
    // Vertices are built in group order: each 10 starts a new vertex, and the following 20 and 42
    // fill its y and bulge. A vertex with no 20 keeps y = 0. Other codes, and any 30, are ignored.
    for (const DxfGroup* g = rec.begin + 1; g != rec.end; ++g) {
        if (g->code != 10 && g->code != 20 && g->code != 42)
            continue;
        const DxfGroups::Real value = DxfGroups::real(*g);
        if (!value.status)
            return refuse(value.message);
        if (g->code == 10)
            vertices.push_back({Pnt2D(value.value, 0.0), 0.0});
        else if (vertices.empty())
            return refuseAt(rec, "has a vertex value before its first x coordinate (10)");
        else if (g->code == 20)
            vertices.back().p.y = value.value;
        else
            vertices.back().bulge = value.value;
    }
    bool ok = true;
    const std::optional<Affine> plane = objectPlane(rec, ok);
    if (!plane)
        return ok;
    // Bit 1 of the flags closes the path back to its first vertex.
    return emitPath(rec, vertices, (flags & 1) != 0, *plane, place);
}

bool Reader::emitPolyline(const std::vector<Record>& recs, std::size_t& k, const Placement& place)
{
    const Record& rec = recs[k];
    long flags = 0;
    if (!integer(rec, 70, flags, 0))
        return false;
    std::vector<BulgeVertex> vertices;
    std::size_t j = k + 1;
    // Reads VERTEX records until the first other record, which must be SEQEND.
    for (; j < recs.size() && recs[j].type == "VERTEX"; ++j) {
        long vertexFlags = 0;
        BulgeVertex v;
        if (!integer(recs[j], 70, vertexFlags, 0) || !point(recs[j], 10, v.p, 0.0) ||
            !number(recs[j], 42, v.bulge, 0.0))
            return false;
        // The frame of a spline-fitted polyline is not part of its shape.
        if ((vertexFlags & 16) == 0)
            vertices.push_back(v);
    }
    if (j == recs.size() || recs[j].type != "SEQEND")
        return refuseAt(rec, "has no end of its vertices (SEQEND)");
    // k moves onto the SEQEND before the mesh check, so a skipped mesh still has all of its
    // vertices consumed.
    k = j;
    // Flag bits 16 and 64 mark mesh polylines, which are counted as skipped rather than drawn.
    if ((flags & (16 | 64)) != 0) {
        skip("POLYLINE (mesh)");
        return true;
    }
    // A 3D polyline is in world coordinates and has no bulges.
    bool ok = true;
    const std::optional<Affine> plane =
        (flags & 8) != 0 ? std::optional<Affine>(Affine{}) : objectPlane(rec, ok);
    if (!plane)
        return ok;
    return emitPath(rec, vertices, (flags & 1) != 0, *plane, place);
}

// Runs of straight pieces are gathered into one POLYLINE curve. A bulged piece first flushes the
// run, then emits its arc, so output order follows the path.
bool Reader::emitPath(const Record& rec, const std::vector<BulgeVertex>& vertices, bool closed,
                      const Affine& plane, const Placement& place)
{
    // Fewer than two vertices, including an empty list, draw nothing and are counted as skipped.
    if (vertices.size() < 2) {
        skip("degenerate " + rec.type);
        return true;
    }
    const Affine map = place.map.after(plane);
    std::vector<Pnt2D> run;
    // For example, three closed vertices give the pieces 0→1, 1→2 and 2→0, the last wrapping
    // through the modulo.
    const std::size_t pieces = closed ? vertices.size() : vertices.size() - 1;
    for (std::size_t i = 0; i < pieces; ++i) {
        const Pnt2D p = vertices[i].p;
        const Pnt2D q = vertices[(i + 1) % vertices.size()].p;
        const double bulge = vertices[i].bulge;
        // Zero-length pieces are dropped so they cannot yield a zero-radius arc.
        if (p == q)
            continue;
        // A bulge this small leaves the piece within 1e-9 of its chord's
        // length of the chord.
        if (std::abs(bulge) < 1e-9) {
            if (run.empty())
                run.push_back(p);
            run.push_back(q);
            continue;
        }
        if (!emitRun(rec, run, map, place))
            return false;
        run.clear();
        // The centre lies off the chord's midpoint along its left normal by
        // (1 - b^2) / (4 b) of the chord vector, since tan(sweep / 2) =
        // 2b / (1 - b^2).
        const Pnt2D chord = q - p;
        // Example: p (0, 0), q (2, 0), bulge 1 give chord (2, 0), normal (0, 2) and factor 0, so
        // the centre is (1, 0) and the sweep is 4·atan(1) = π, a half circle.
        const Pnt2D centre =
            (p + q) * 0.5 + Pnt2D(-chord.y, chord.x) * ((1.0 - bulge * bulge) / (4.0 * bulge));
        // A clockwise arc from p is the same set of points as a counter-clockwise one from q, so a
        // negative bulge starts at q.
        const Pnt2D from = bulge > 0.0 ? p : q;
        const double a0 = std::atan2(from.y - centre.y, from.x - centre.x);
        const double sweep = 4.0 * std::atan(std::abs(bulge));
        if (!emitArc(rec, centre, Pnt2D::euclidiandistance(centre, p), a0, sweep, false, map,
                     place))
            return false;
    }
    // Flushes whatever straight run remains after the last arc.
    return emitRun(rec, run, map, place);
}

bool Reader::emitRun(const Record& rec, const std::vector<Pnt2D>& run, const Affine& map,
                     const Placement& place)
{
    // A run left empty, because the path began with an arc, emits nothing.
    if (run.size() < 2)
        return true;
    std::vector<Pnt2D> pts;
    for (const Pnt2D& p : run)
        pts.push_back(map.apply(p));
    return addCurve(rec, CurveType::POLYLINE, std::move(pts), place);
}

// Under a similarity the arc stays exact: CIRCLE takes the centre and one point on the circle, and
// CIRCLEARC takes the centre, start and end. Otherwise the arc is passed to DxfSpline as a curve
// over t in [0, 1] and approximated by cubics.
bool Reader::emitArc(const Record& rec, const Pnt2D& centre, double radius, double a0, double sweep,
                     bool full, const Affine& map, const Placement& place)
{
    const auto at = [&](double ang) {
        return centre + Pnt2D(std::cos(ang), std::sin(ang)) * radius;
    };
    if (map.isSimilarity()) {
        Pnt2D start = map.apply(at(a0));
        if (full)
            return addCurve(rec, CurveType::CIRCLE, {map.apply(centre), start}, place);
        Pnt2D end = map.apply(at(a0 + sweep));
        // A mirroring map turns counter-clockwise into clockwise, so swapping the ends keeps the
        // emitted arc counter-clockwise from start to end.
        if (map.det() < 0.0)
            std::swap(start, end);
        return addCurve(rec, CurveType::CIRCLEARC, {map.apply(centre), start, end}, place);
    }
    const double turn = full ? 2.0 * M_PI : sweep;
    ParamCurve curve;
    curve.point = [=](double t) { return map.apply(at(a0 + t * turn)); };
    // The chain rule gives d/dt = radius·turn·(-sin, cos), taken through the linear part only,
    // since translation does not affect a tangent.
    curve.derivative = [=](double t) {
        const double ang = a0 + t * turn;
        return map.linear(Pnt2D(-std::sin(ang), std::cos(ang)) * (radius * turn));
    };
    return emitCubics(rec, curve, place);
}

bool Reader::emitCubics(const Record& rec, const ParamCurve& curve, const Placement& place)
{
    // Failure in the approximation becomes a refusal at this entity, with DxfSpline's message.
    const DxfSpline::Cubics cubics = DxfSpline::cubicPieces(curve);
    if (!cubics.status)
        return refuseAt(rec, cubics.message);
    for (const DxfSpline::Cubic& c : cubics.cubics)
        if (!addCurve(rec, CurveType::CUBICBEZIER, {c.begin(), c.end()}, place))
            return false;
    return true;
}

// Degree, knot count and control-point count come from 71/72/73, defaulting to 0. The 10/20 groups
// are paired by order, and knots (40) and weights (41) are gathered in order; weights may be
// empty. Points are mapped before the Bézier split, which is sound because B-spline construction
// commutes with affine maps.
bool Reader::emitSpline(const Record& rec, const Placement& place)
{
    long degree = 0, knotCount = 0, pointCount = 0;
    if (!integer(rec, 71, degree, 0) || !integer(rec, 72, knotCount, 0) ||
        !integer(rec, 73, pointCount, 0))
        return false;
    std::vector<const DxfGroup*> xs = rec.all(10);
    std::vector<const DxfGroup*> ys = rec.all(20);
    // A spline with fit points (11) but no control points is counted as skipped, not refused.
    if (xs.empty() && rec.first(11)) {
        skip("SPLINE (fit points only)");
        return true;
    }
    if (degree < 1 || degree > DxfDrawing::MAX_SPLINE_DEGREE)
        return refuseAt(rec, "has degree " + std::to_string(degree) + ", outside 1 to " +
                                 std::to_string(DxfDrawing::MAX_SPLINE_DEGREE));
    if (xs.size() > DxfDrawing::MAX_SPLINE_POINTS)
        return refuseAt(rec, "has more than " + std::to_string(DxfDrawing::MAX_SPLINE_POINTS) +
                                 " control points");
    // The count check requires 73 to be present and to match, since its default of 0 differs from
    // any non-empty point list.
    if (xs.size() != ys.size() || static_cast<long>(xs.size()) != pointCount)
        return refuseAt(rec, "has " + std::to_string(xs.size()) + " x and " +
                                 std::to_string(ys.size()) + " y coordinates for " +
                                 std::to_string(pointCount) + " control points (73)");
    std::vector<Pnt2D> pts;
    std::vector<double> knots, weights;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const DxfGroups::Real x = DxfGroups::real(*xs[i]);
        const DxfGroups::Real y = DxfGroups::real(*ys[i]);
        if (!x.status || !y.status)
            return refuse(x.status ? y.message : x.message);
        pts.push_back(place.map.apply(Pnt2D(x.value, y.value)));
    }
    for (const auto& [code, values] : {std::pair(40, &knots), std::pair(41, &weights)}) {
        for (const DxfGroup* g : rec.all(code)) {
            const DxfGroups::Real value = DxfGroups::real(*g);
            if (!value.status)
                return refuse(value.message);
            values->push_back(value.value);
        }
    }
    if (static_cast<long>(knots.size()) != knotCount)
        return refuseAt(rec, "has " + std::to_string(knots.size()) + " knots where it declares " +
                                 std::to_string(knotCount) + " (72)");
    const DxfSpline::Pieces pieces =
        DxfSpline::bezierPieces(static_cast<int>(degree), knots, pts, weights);
    if (!pieces.status)
        return refuseAt(rec, pieces.message);
    // One rational piece sends the whole spline through the cubic approximation.
    const bool polynomial =
        std::all_of(pieces.pieces.begin(), pieces.pieces.end(),
                    [](const RationalBezier& piece) { return piece.isPolynomial(); });
    // Degree-1 pieces are straight, so they are chained into one polyline: the first piece's
    // start, then each piece's end.
    if (polynomial && degree == 1) {
        std::vector<Pnt2D> run{pieces.pieces.front().pts.front()};
        for (const RationalBezier& piece : pieces.pieces)
            run.push_back(piece.pts.back());
        return addCurve(rec, CurveType::POLYLINE, std::move(run), place);
    }
    for (const RationalBezier& piece : pieces.pieces) {
        // Polynomial quadratics and cubics are emitted as they stand; higher degrees or rational
        // pieces are approximated.
        if (polynomial && degree <= 3) {
            const CurveType kind = degree == 2 ? CurveType::QUADBEZIER : CurveType::CUBICBEZIER;
            if (!addCurve(rec, kind, piece.pts, place))
                return false;
            continue;
        }
        // Each lambda copies the piece, so the curve stays usable whatever DxfSpline keeps of it.
        const ParamCurve curve{[piece](double t) { return piece.point(t); },
                               [piece](double t) { return piece.derivative(t); }};
        if (!emitCubics(rec, curve, place))
            return false;
    }
    return true;
}

bool Reader::emitInsert(const std::vector<Record>& recs, std::size_t& k, const Placement& place)
{
    const Record& rec = recs[k];
    long hasAttributes = 0;
    if (!integer(rec, 66, hasAttributes, 0))
        return false;
    // With 66 set, ATTRIB records follow up to a SEQEND, and k is moved onto it so emitRecords
    // resumes after the attributes.
    if (hasAttributes != 0) {
        std::size_t j = k + 1;
        while (j < recs.size() && recs[j].type == "ATTRIB")
            ++j;
        if (j == recs.size() || recs[j].type != "SEQEND")
            return refuseAt(rec, "has no end of its attributes (SEQEND)");
        k = j;
    }
    const std::string name = rec.text(2, "");
    const auto block = blocks.find(upper(name));
    if (block == blocks.end())
        return refuseAt(rec, "places block \"" + name + "\", which the drawing does not define");
    // Checked before recursing, so a block that places itself stops at the limit instead of
    // exhausting the stack.
    if (place.depth >= DxfDrawing::MAX_BLOCK_DEPTH)
        return refuseAt(rec, "places blocks more than " +
                                 std::to_string(DxfDrawing::MAX_BLOCK_DEPTH) +
                                 " deep (does a block place itself?)");
    Pnt2D at, spacing;
    double sx = 1.0, sy = 1.0, rotation = 0.0;
    long columns = 1, rows = 1;
    if (!point(rec, 10, at) || !number(rec, 41, sx, 1.0) || !number(rec, 42, sy, 1.0) ||
        !number(rec, 50, rotation, 0.0) || !integer(rec, 70, columns, 1) ||
        !integer(rec, 71, rows, 1) || !number(rec, 44, spacing.x, 0.0) ||
        !number(rec, 45, spacing.y, 0.0))
        return false;
    if (sx == 0.0 || sy == 0.0)
        return refuseAt(rec, "has a scale factor of 0");
    // columns and rows default to 1; at most 10000 copies are placed per INSERT.
    if (columns < 1 || rows < 1 || columns * rows > 10000)
        return refuseAt(rec, "has " + std::to_string(columns) + " columns and " +
                                 std::to_string(rows) + " rows (1 to 10000 copies are read)");
    bool ok = true;
    const std::optional<Affine> plane = objectPlane(rec, ok);
    if (!plane)
        return ok;
    // A block point goes through base subtraction, then scale, then the array offset, then
    // rotation, then the insertion point, then the plane and outer map. Example: base (1, 1),
    // scale 2, 90°, insertion point (10, 0): (2, 1) → (1, 0) → (2, 0) → (0, 2) → (10, 2).
    const Affine placed = place.map.after(*plane)
                              .after(Affine::translation(at))
                              .after(Affine::rotation(rotation * DEG));
    const Affine local =
        Affine::scaling(sx, sy).after(Affine::translation(block->second.base * -1.0));
    for (long row = 0; row < rows; ++row) {
        for (long column = 0; column < columns; ++column) {
            // The offset is added before rotation, so array spacing follows the rotated block
            // axes.
            const Pnt2D offset(column * spacing.x, row * spacing.y);
            // Layer and line come from the placement emitEntity has already set up for this
            // INSERT.
            Placement inner = place;
            inner.depth = place.depth + 1;
            inner.map = placed.after(Affine::translation(offset)).after(local);
            if (!emitRecords(block->second.records, inner))
                return false;
        }
    }
    return true;
}

bool Reader::addCurve(const Record& rec, CurveType kind, std::vector<Pnt2D> pts,
                      const Placement& place)
{
    // Written as !(... <= MAX_ABS_COORD) so that NaN and infinite coordinates are refused too.
    for (const Pnt2D& p : pts)
        if (!(std::abs(p.x) <= DxfDrawing::MAX_ABS_COORD &&
              std::abs(p.y) <= DxfDrawing::MAX_ABS_COORD))
            return refuseAt(rec, "has a point beyond 1e12 from the origin");
    // The message cites the outermost entity's line, since curves inside blocks have no line of
    // their own.
    if (reading.curves.size() == DxfDrawing::MAX_CURVES)
        return refuse("The drawing has more than " + std::to_string(DxfDrawing::MAX_CURVES) +
                      " curves (the entity at line " + std::to_string(place.line) + ").");
    // Each curve's layer goes through nameOfLayer here, so every curve carries a cleaned name or
    // an empty one.
    reading.curves.push_back(
        {kind, std::move(pts), DxfDrawing::nameOfLayer(place.layer), place.line});
    return true;
}

// Appends the UTF-8 bytes of the code point.
void appendUtf8(std::string& out, unsigned long code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// "\U+XXXX" escapes as UTF-8; surrogates and malformed escapes stay as text.
std::string decodeEscapes(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "\\U+") == 0 && i + 7 <= text.size() &&
            std::all_of(text.begin() + i + 3, text.begin() + i + 7,
                        [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); })) {
            const unsigned long code = std::stoul(text.substr(i + 3, 4), nullptr, 16);
            if (code < 0xD800 || code > 0xDFFF) {
                appendUtf8(out, code);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Treats each byte as a code point from 0 to 255; bytes below 0x80 pass through unchanged.
std::string latin1ToUtf8(const std::string& text)
{
    std::string out;
    for (const char ch : text)
        appendUtf8(out, static_cast<unsigned char>(ch));
    return out;
}

// Strips only spaces, unlike trimmed; tabs never reach it, because cleanName has already turned
// them into "_".
std::string trimSpaces(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Control characters, double quotes and backslashes replaced by "_", cut to
// EntityName::MAX_LENGTH characters, without spaces at the ends.
std::string cleanName(const std::string& text)
{
    std::string clean;
    std::size_t count = 0;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        const bool lead = (byte & 0xC0) != 0x80;
        if (lead && count == EntityName::MAX_LENGTH)
            break;
        count += lead ? 1 : 0;
        const bool banned = byte < 0x20 || byte == 0x7F || ch == '"' || ch == '\\';
        clean += banned ? '_' : ch;
    }
    return trimSpaces(clean);
}

} // namespace

DxfDrawing::Reading DxfDrawing::fromText(const std::string& text)
{
    // Errors from splitting the text into groups are returned unchanged.
    const DxfGroups::Reading groups = DxfGroups::fromText(text);
    if (!groups.status)
        return {false, {}, {}, 0, groups.message};
    return Reader(groups.groups).read();
}

DxfDrawing::Reading DxfDrawing::readFile(const std::string& path)
{
    // The file is refused by BlockReader when it is larger than MAX_FILE_SIZE; a read failure is
    // checked after copying the text.
    const BlockReader::Opened opened = BlockReader::open(path, MAX_FILE_SIZE);
    if (!opened.status)
        return {false, {}, {}, 0, opened.message};
    const std::string text(opened.reader->begin(), opened.reader->end());
    if (opened.reader->failed())
        return {false, {}, {}, 0, opened.reader->failure()};
    return fromText(text);
}

// Indexes the table by the $INSUNITS code: for example, 4 gives "millimetres", and any code
// outside the table, such as 99, gives "unit code 99".
std::string DxfDrawing::unitName(int insUnits)
{
    static const char* const names[] = {"unitless",
                                        "inches",
                                        "feet",
                                        "miles",
                                        "millimetres",
                                        "centimetres",
                                        "metres",
                                        "kilometres",
                                        "microinches",
                                        "mils",
                                        "yards",
                                        "angstroms",
                                        "nanometres",
                                        "microns",
                                        "decimetres",
                                        "decametres",
                                        "hectometres",
                                        "gigametres",
                                        "astronomical units",
                                        "light years",
                                        "parsecs",
                                        "US survey feet",
                                        "US survey inches",
                                        "US survey yards",
                                        "US survey miles"};
    if (insUnits >= 0 && insUnits < static_cast<int>(std::size(names)))
        return names[insUnits];
    return "unit code " + std::to_string(insUnits);
}

std::string DxfDrawing::nameOfLayer(const std::string& layer)
{
    // Layer "0" gives the empty name.
    if (layer == "0")
        return {};
    const std::string text = decodeEscapes(layer);
    // Text that is not UTF-8 comes from an older drawing's code page, most
    // often Latin-1 or its Windows variant.
    for (const std::string& candidate : {cleanName(text), cleanName(latin1ToUtf8(text))})
        if (EntityName::isValid(candidate))
            return candidate;
    // If neither is accepted, the "layer " prefix is tried; an empty name results if that fails
    // too.
    const std::string prefixed = cleanName("layer " + text);
    return EntityName::isValid(prefixed) ? prefixed : std::string();
}
