/*
 * Writes an AppModel as ASCII DXF text, with header, tables, blocks, entities and objects, each
 * segment becoming one entity on a layer made from its name. toText first writes the body with one
 * GroupWriter, so that every automatic handle is known, then writes the header with a second
 * writer whose $HANDSEED is the body's next free handle, and puts the header before the body.
 * Fixed objects carry the handles named by the constants below; tables, records, blocks and
 * dictionaries refer to them through owner (330) and reference (350) groups. layerOfName fits
 * segment names into the drawing's code page.
 */
#include "io/dxfwriter.h"

#include "compgeom/decimaltext.h"
#include "curves/curve.h"
#include "model/appmodel.h"
#include "io/textfile.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Writes groups and hands out entity handles (hexadecimal, from 0x20 up; the
// lower ones are those of the fixed objects below).
class GroupWriter {
  public:
    // Each group is two lines, the code and then the value, each ended by '\n'.
    void text(int code, const std::string& value) { out << code << '\n' << value << '\n'; }
    void real(int code, double value) { text(code, DecimalText::fromDouble(value)); }
    void integer(int code, long value) { text(code, std::to_string(value)); }
    // A point is three groups at xCode, xCode + 10 and xCode + 20, with z always 0: point(11, p)
    // writes codes 11, 21 and 31.
    void point(int xCode, const Pnt2D& p)
    {
        real(xCode, p.x);
        real(xCode + 10, p.y);
        real(xCode + 20, 0.0);
    }
    // Returns the current handle in upper-case hexadecimal and advances it: the first call gives
    // "20", the next "21".
    std::string handle()
    {
        char hex[32];
        std::snprintf(hex, sizeof hex, "%X", nextHandle++);
        return hex;
    }
    // The handle the next call would give; toText reads it for $HANDSEED.
    unsigned next() const { return nextHandle; }
    std::string str() const { return out.str(); }

  private:
    std::ostringstream out;
    // Starts above 0x1F (MODEL_RECORD), the highest fixed handle, so automatic handles never take
    // a fixed one.
    unsigned nextHandle = 0x20;
};

// Handles of the fixed objects.
constexpr const char* ROOT_DICT = "C";
constexpr const char* GROUP_DICT = "D";
constexpr const char* BLOCK_RECORDS = "1";
constexpr const char* LAYERS = "2";
constexpr const char* LTYPES = "5";
constexpr const char* MODEL_RECORD = "1F";
constexpr const char* PAPER_RECORD = "1E";

// Common start of every entity: type, a fresh handle, model space's block record as owner, and the
// layer; callers then add their own subclass marker and data.
void entityHead(GroupWriter& w, const std::string& type, const std::string& layer)
{
    w.text(0, type);
    w.text(5, w.handle());
    w.text(330, MODEL_RECORD);
    w.text(100, "AcDbEntity");
    w.text(8, layer);
}

void writeLine(GroupWriter& w, const Curve& crv, const std::string& layer)
{
    entityHead(w, "LINE", layer);
    w.text(100, "AcDbLine");
    w.point(10, *crv.getPntInit());
    w.point(11, *crv.getPntEnd());
}

void writePolyline(GroupWriter& w, const Curve& crv, const std::string& layer)
{
    std::vector<PntPtr> pts = crv.getCtrlPoints();
    // A polyline of more than two points whose last point equals its first is written as closed,
    // without the repeated point: a square given by five points gives 4 vertices and flag 1.
    const bool closed = pts.size() > 2 && *pts.front() == *pts.back();
    if (closed)
        pts.pop_back();
    entityHead(w, "LWPOLYLINE", layer);
    w.text(100, "AcDbPolyline");
    // Vertex count in group 90, then only x and y (groups 10 and 20) per vertex.
    w.integer(90, static_cast<long>(pts.size()));
    w.integer(70, closed ? 1 : 0);
    for (const PntPtr& p : pts) {
        w.real(10, p->x);
        w.real(20, p->y);
    }
}

double degreesAround(const Pnt2D& centre, const Pnt2D& p)
{
    // Converted because groups 50 and 51 of an arc hold degrees; the range is whatever
    // Curve::angleAround returns.
    return Curve::angleAround(centre, p) * 180.0 / M_PI;
}

void writeCircle(GroupWriter& w, const Curve& crv, const std::string& layer)
{
    const std::vector<PntPtr> pts = crv.getCtrlPoints();
    entityHead(w, "CIRCLE", layer);
    w.text(100, "AcDbCircle");
    // Control point 0 is the centre and point 1 lies on the circle, so the radius is their
    // distance.
    w.point(10, *pts[0]);
    w.real(40, Pnt2D::euclidiandistance(*pts[0], *pts[1]));
}

void writeArc(GroupWriter& w, const Curve& crv, const std::string& layer)
{
    const std::vector<PntPtr> pts = crv.getCtrlPoints();
    entityHead(w, "ARC", layer);
    w.text(100, "AcDbCircle");
    w.point(10, *pts[0]);
    w.real(40, Pnt2D::euclidiandistance(*pts[0], *pts[1]));
    w.text(100, "AcDbArc");
    // Start and end angles run from the centre to points 1 and 2; no direction is written, so a
    // reader goes counter-clockwise from 50 to 51.
    w.real(50, degreesAround(*pts[0], *pts[1]));
    w.real(51, degreesAround(*pts[0], *pts[2]));
}

void writeBezier(GroupWriter& w, const Curve& crv, const std::string& layer)
{
    const std::vector<PntPtr> pts = crv.getCtrlPoints();
    const int degree = static_cast<int>(pts.size()) - 1;
    entityHead(w, "SPLINE", layer);
    w.text(100, "AcDbSpline");
    w.integer(70, 8);
    w.integer(71, degree);
    // A Bezier of degree d is written as a B-spline with 2(d + 1) knots and d + 1 control points:
    // 6 knots and 3 points for a quadratic.
    w.integer(72, 2 * (degree + 1));
    w.integer(73, degree + 1);
    w.integer(74, 0);
    // d + 1 zeros, then d + 1 ones, e.g. 0,0,0,0,1,1,1,1 for a cubic, make the B-spline coincide
    // with the Bezier curve over [0, 1].
    for (int k = 0; k < 2 * (degree + 1); ++k)
        w.real(40, k <= degree ? 0.0 : 1.0);
    for (const PntPtr& p : pts)
        w.point(10, *p);
}

void writeCurve(GroupWriter& w, const Curve& crv, const std::string& layer)
{
    // QUADBEZIER and CUBICBEZIER share one writer, which takes the degree from the number of
    // control points; NONE writes nothing and uses no handle.
    switch (crv.getType()) {
    case CurveType::LINE:
        return writeLine(w, crv, layer);
    case CurveType::POLYLINE:
        return writePolyline(w, crv, layer);
    case CurveType::CIRCLE:
        return writeCircle(w, crv, layer);
    case CurveType::CIRCLEARC:
        return writeArc(w, crv, layer);
    case CurveType::QUADBEZIER:
    case CurveType::CUBICBEZIER:
        return writeBezier(w, crv, layer);
    case CurveType::NONE:
        return;
    }
}

// Tables have owner "0" and their record count in group 70.
void tableHead(GroupWriter& w, const std::string& name, const char* handle, long count)
{
    w.text(0, "TABLE");
    w.text(2, name);
    w.text(5, handle);
    w.text(330, "0");
    w.text(100, "AcDbSymbolTable");
    w.integer(70, count);
}

void writeTables(GroupWriter& w, const std::set<std::string>& layers)
{
    w.text(0, "SECTION");
    w.text(2, "TABLES");
    // One linetype record, Continuous, with fixed handle "14"; every layer record below refers to
    // it by name.
    tableHead(w, "LTYPE", LTYPES, 1);
    w.text(0, "LTYPE");
    w.text(5, "14");
    w.text(330, LTYPES);
    w.text(100, "AcDbSymbolTableRecord");
    w.text(100, "AcDbLinetypeTableRecord");
    w.text(2, "Continuous");
    w.integer(70, 0);
    w.text(3, "Solid line");
    w.integer(72, 65);
    w.integer(73, 0);
    w.real(40, 0.0);
    w.text(0, "ENDTAB");

    // The count is that of the set, which is sorted and holds each layer once, so it matches the
    // records written.
    tableHead(w, "LAYER", LAYERS, static_cast<long>(layers.size()));
    for (const std::string& layer : layers) {
        w.text(0, "LAYER");
        w.text(5, w.handle());
        w.text(330, LAYERS);
        w.text(100, "AcDbSymbolTableRecord");
        w.text(100, "AcDbLayerTableRecord");
        w.text(2, layer);
        w.integer(70, 0);
        w.integer(62, 7);
        w.text(6, "Continuous");
    }
    w.text(0, "ENDTAB");

    // Two block records, model and paper space, at the fixed handles that entities and blocks use
    // as owners.
    tableHead(w, "BLOCK_RECORD", BLOCK_RECORDS, 2);
    for (const auto& [handle, name] :
         {std::pair(MODEL_RECORD, "*Model_Space"), std::pair(PAPER_RECORD, "*Paper_Space")}) {
        w.text(0, "BLOCK_RECORD");
        w.text(5, handle);
        w.text(330, BLOCK_RECORDS);
        w.text(100, "AcDbSymbolTableRecord");
        w.text(100, "AcDbBlockTableRecord");
        w.text(2, name);
    }
    w.text(0, "ENDTAB");
    w.text(0, "ENDSEC");
}

void writeBlocks(GroupWriter& w)
{
    w.text(0, "SECTION");
    w.text(2, "BLOCKS");
    // Each record gets a BLOCK and an ENDBLK with fresh handles, owned by that record, on layer 0
    // and with nothing between them.
    const std::pair<const char*, const char*> records[] = {{MODEL_RECORD, "*Model_Space"},
                                                           {PAPER_RECORD, "*Paper_Space"}};
    for (const auto& [owner, name] : records) {
        w.text(0, "BLOCK");
        w.text(5, w.handle());
        w.text(330, owner);
        w.text(100, "AcDbEntity");
        w.text(8, "0");
        w.text(100, "AcDbBlockBegin");
        w.text(2, name);
        w.integer(70, 0);
        w.point(10, Pnt2D(0.0, 0.0));
        w.text(3, name);
        w.text(1, "");
        w.text(0, "ENDBLK");
        w.text(5, w.handle());
        w.text(330, owner);
        w.text(100, "AcDbEntity");
        w.text(8, "0");
        w.text(100, "AcDbBlockEnd");
    }
    w.text(0, "ENDSEC");
}

// A root dictionary holding only ACAD_GROUP, which refers to an empty group dictionary; the two
// refer to each other by fixed handles.
void writeObjects(GroupWriter& w)
{
    w.text(0, "SECTION");
    w.text(2, "OBJECTS");
    w.text(0, "DICTIONARY");
    w.text(5, ROOT_DICT);
    w.text(330, "0");
    w.text(100, "AcDbDictionary");
    w.text(3, "ACAD_GROUP");
    w.text(350, GROUP_DICT);
    w.text(0, "DICTIONARY");
    w.text(5, GROUP_DICT);
    w.text(330, ROOT_DICT);
    w.text(100, "AcDbDictionary");
    w.text(0, "ENDSEC");
}

} // namespace

// Layer "0" for an unnamed segment. ASCII characters pass, except the ten in the list below, which
// become '_': "a/b" gives "a_b".
std::string DxfWriter::layerOfName(const std::string& name)
{
    if (name.empty())
        return "0";
    std::string layer;
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        if (lead < 0x80) {
            const bool banned = std::string("<>/:;?*|=`").find(name[i]) != std::string::npos;
            layer += banned ? '_' : name[i];
            ++i;
            continue;
        }
        // The names are valid UTF-8 (EntityName's rule).
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // The mask 0x7F >> length keeps the lead byte's payload bits: 5 for 2 bytes, 4 for 3, 3
        // for 4. The bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9.
        unsigned long code = lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(name[i + k]) & 0x3Fu);
        // The drawing's code page is Windows-1252, which holds U+00A0 to
        // U+00FF as single bytes of the same value.
        if (code >= 0xA0 && code <= 0xFF) {
            layer += static_cast<char>(code);
        } else {
            char escape[16];
            // Other characters become \U+ and four hex digits: U+20AC gives "\U+20AC". Those above
            // U+FFFF, which four digits cannot hold, become U+FFFD.
            std::snprintf(escape, sizeof escape, "\\U+%04lX", code > 0xFFFF ? 0xFFFDul : code);
            layer += escape;
        }
        i += length;
    }
    return layer;
}

std::string DxfWriter::toText(const AppModel& model)
{
    // Each distinct layer once, "0" included even when every segment has a name.
    std::set<std::string> layers{"0"};
    for (const SegmentPtr& seg : model.getSegments())
        layers.insert(layerOfName(seg->getName()));

    // The body is written first so that its final handle count can seed the header. Table, block
    // and entity handles follow in that order.
    GroupWriter body;
    writeTables(body, layers);
    writeBlocks(body);
    body.text(0, "SECTION");
    body.text(2, "ENTITIES");
    for (const SegmentPtr& seg : model.getSegments())
        writeCurve(body, *seg->getCurve(), layerOfName(seg->getName()));
    body.text(0, "ENDSEC");
    writeObjects(body);
    body.text(0, "EOF");

    GroupWriter head;
    head.text(0, "SECTION");
    head.text(2, "HEADER");
    head.text(9, "$ACADVER");
    head.text(1, "AC1015");
    head.text(9, "$DWGCODEPAGE");
    head.text(3, "ANSI_1252");
    head.text(9, "$HANDSEED");
    char seed[32];
    // The first handle not used: "2A" when the body handed out 0x20 through 0x29.
    std::snprintf(seed, sizeof seed, "%X", body.next());
    head.text(5, seed);
    head.text(0, "ENDSEC");
    return head.str() + body.str();
}

DxfWriter::Writing DxfWriter::writeFile(const AppModel& model, const std::string& path)
{
    // The whole text is built in memory before TextFile::writeAtomically writes it; its status and
    // message are passed on unchanged.
    const TextFile::WriteResult written = TextFile::writeAtomically(path, toText(model));
    return {written.status, written.message};
}
