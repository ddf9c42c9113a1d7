/*
 * Reads a puppet from JSON text into CMotGfxData and refuses unknown fields, wrong types and
 * broken references with a message that says where. The typed readers throw Bad through Fail and
 * the JSON library throws its own exceptions; Parse turns both into the error string and an empty
 * result. ParseAll depends on its order: nodes come first because parent links, options and
 * keyframe headers are looked up by node name, and atlas banks come before the atlas names of
 * nodes and keyframes are checked. Indices are taken from the array sizes while the arrays grow.
 */
#include "anim/MotGfxJson.h"

#include "core/libdef.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_map>

namespace MotGfxJson
{
namespace
{
using json = nlohmann::json;

// Thrown inside the parser only; turned into the error string at the top.
struct Bad
{
    // The whole message with its place in front, handed to the caller unchanged.
    std::string m_What;
};

// Does not return, so code after a failed check may rely on the value being good. An empty where
// leaves out the prefix.
[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    throw Bad{where.empty() ? what : where + ": " + what};
}

// Makes a misspelt optional field an error instead of letting it silently take its default. It
// also establishes that obj is an object, which the lookups by key after it need. A field added to
// the format must be added to the list at the matching call.
void CheckKeys(const json& obj, const std::string& where, std::initializer_list<const char*> allowed)
{
    if (!obj.is_object())
        Fail(where, "expected an object");
    for (auto it = obj.begin(); it != obj.end(); ++it)
    {
        bool known = false;
        for (const char* a : allowed)
            known = known || it.key() == a;
        if (!known)
            Fail(where, "unknown field \"" + it.key() + "\"");
    }
}

// Takes whole and fractional JSON numbers alike, so 1 and 1.0 give the same float.
float Num(const json& v, const std::string& where, const char* field)
{
    if (!v.is_number())
        Fail(where, std::string("\"") + field + "\" must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d))
        Fail(where, std::string("\"") + field + "\" must be finite");
    return static_cast<float>(d);
}

int32_t Int(const json& v, const std::string& where, const char* field)
{
    // The library keeps 1.0 as a floating-point value, so it is refused here although it has no
    // fraction.
    if (!v.is_number_integer())
        Fail(where, std::string("\"") + field + "\" must be an integer");
    // Read in 64 bits first so that the range test sees the real value: 3000000000 fails here
    // instead of wrapping to a negative number.
    const int64_t i = v.get<int64_t>();
    if (i < INT32_MIN || i > INT32_MAX)
        Fail(where, std::string("\"") + field + "\" is out of range");
    return static_cast<int32_t>(i);
}

std::string Str(const json& v, const std::string& where, const char* field)
{
    if (!v.is_string())
        Fail(where, std::string("\"") + field + "\" must be a string");
    return v.get<std::string>();
}

bool Bool(const json& v, const std::string& where, const char* field)
{
    if (!v.is_boolean())
        Fail(where, std::string("\"") + field + "\" must be true or false");
    return v.get<bool>();
}

template <int N>
glm::vec<N, float> Vec(const json& v, const std::string& where, const char* field)
{
    // The length must match exactly, so a colour of three numbers fails rather than getting a
    // default alpha. A failing element is reported under the name of the whole field.
    if (!v.is_array() || v.size() != N)
        Fail(where, std::string("\"") + field + "\" must be an array of " + std::to_string(N) + " numbers");
    glm::vec<N, float> r(0.0f);
    for (int i = 0; i < N; ++i)
        r[i] = Num(v[i], where, field);
    return r;
}

// Returns a pointer into obj, which lives as long as the parsed document. A missing key gives
// null, but a key holding a JSON null gives a value, which the typed readers then refuse; leaving
// a field out is the way to get its default.
const json* Opt(const json& obj, const char* key)
{
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// The counterpart of Opt for fields without a default. The reference points into the document, not
// to a copy.
const json& Req(const json& obj, const std::string& where, const char* key)
{
    auto it = obj.find(key);
    if (it == obj.end())
        Fail(where, std::string("missing field \"") + key + "\"");
    return *it;
}

// Returns its argument so that the check can stand in the head of a range-based for loop.
const json& Arr(const json& v, const std::string& where, const char* field)
{
    if (!v.is_array())
        Fail(where, std::string("\"") + field + "\" must be an array");
    return v;
}

// Pairs the spelling used in the file with its bit. Each caller of Flags passes its own list, as
// the same name can stand for different bits.
struct NamedBit
{
    const char* m_Name;
    int32_t m_Bit;
};

// A flag word written as a number or as a list of bit names.
int32_t Flags(const json& v, const std::string& where, const char* field, std::initializer_list<NamedBit> names)
{
    // A number is taken as it stands, without a look at the names, so bits that have no name are
    // kept.
    if (v.is_number_integer())
        return Int(v, where, field);
    if (!v.is_array())
        Fail(where, std::string("\"") + field + "\" must be an integer or a list of flag names");
    int32_t flags = 0;
    for (const json& e : v)
    {
        const std::string n = Str(e, where, field);
        bool found = false;
        for (const NamedBit& b : names)
            if (n == b.m_Name)
            {
                // Bits are ORed together, so order and repeats do not matter, and an empty list
                // gives 0.
                flags |= b.m_Bit;
                found = true;
            }
        if (!found)
            Fail(where, std::string("unknown flag \"") + n + "\" in \"" + field + "\"");
    }
    return flags;
}

// Serves nodes and keyframes alike, since both read their record through Param. The list
// ["POSACC", "BLENDADD"] gives 8 | 1024 = 1032.
int32_t NodeFlags(const json& v, const std::string& where)
{
    using D = CMotGfxDefs;
    return Flags(v, where, "flag",
                 {{"DISPOFF", D::DISPOFF},
                  {"LAYPRIM", D::LAYPRIM},
                  {"POSBRK", D::POSBRK},
                  {"POSACC", D::POSACC},
                  {"ROTBRK", D::ROTBRK},
                  {"ROTACC", D::ROTACC},
                  {"SCALEBRK", D::SCALEBRK},
                  {"SCALEACC", D::SCALEACC},
                  {"FIXEDROTY", D::FIXEDROTY},
                  {"ALPHAINHERITANCE", D::ALPHAINHERITANCE},
                  {"BLENDADD", D::BLENDADD},
                  {"BLENDSUB", D::BLENDSUB},
                  {"BLENDDOUBLE", D::BLENDDOUBLE},
                  {"CHAINAVERAGEUV", D::CHAINAVERAGEUV},
                  {"SILHOUETTE", D::SILHOUETTE}});
}

int32_t NodeType(const json& v, const std::string& where)
{
    using T = CMotGfxDefs::eNODETYPE;
    // One table serves both spellings, so a new kind must be added here to be accepted by name or
    // by number. NONE is written "NULL" in the file.
    static const std::pair<const char*, T> kinds[] = {
        {"NULL", T::NONE}, {"PRIM", T::PRIM},   {"RECT", T::RECT},         {"LINE", T::LINE},
        {"FONT", T::FONT}, {"ASCII", T::ASCII}, {"CALLBACK", T::CALLBACK}, {"USERDRAW", T::USERDRAW}};
    if (v.is_string())
    {
        const std::string s = v.get<std::string>();
        for (const auto& k : kinds)
            if (s == k.first)
                return static_cast<int32_t>(k.second);
        Fail(where, "unknown node type \"" + s + "\"");
    }
    // A number must be the value of a listed kind: 4 passes as ASCII, 5 fails.
    const int32_t t = Int(v, where, "type");
    for (const auto& k : kinds)
        if (t == static_cast<int32_t>(k.second))
            return t;
    Fail(where, "unknown node type " + std::to_string(t));
}

// Reads the record that nodes and keyframes share. Callers pass an empty object when the file has
// no "param", so the defaults for both cases come from here.
CMotGfxData::sNodeParam Param(const json& p, const std::string& where)
{
    CheckKeys(p, where, {"flag", "pos", "scale", "rot", "color", "prw", "atlasName", "vertexParam"});
    CMotGfxData::sNodeParam r;
    // Set before the fields are read, so a record without them keeps its size and is opaque white.
    r.m_Scale = glm::vec3(1.0f);
    r.m_Color = glm::vec4(1.0f);
    if (const json* v = Opt(p, "flag"))
        r.m_Flag = NodeFlags(*v, where);
    if (const json* v = Opt(p, "pos"))
        r.m_Pos = Vec<3>(*v, where, "pos");
    if (const json* v = Opt(p, "scale"))
        r.m_Scale = Vec<3>(*v, where, "scale");
    if (const json* v = Opt(p, "rot"))
        r.m_Rot = Vec<3>(*v, where, "rot");
    if (const json* v = Opt(p, "color"))
        r.m_Color = Vec<4>(*v, where, "color");
    if (const json* v = Opt(p, "prw"))
        r.m_Prw = Int(*v, where, "prw");
    if (const json* v = Opt(p, "atlasName"))
        r.m_AtlasName = Str(*v, where, "atlasName");
    if (const json* v = Opt(p, "vertexParam"))
    {
        auto list = std::make_shared<std::vector<CMotGfxData::sVertexKeyframeParam>>();
        for (const json& e : Arr(*v, where, "vertexParam"))
            list->push_back({Vec<3>(e, where, "vertexParam")});
        // An empty list leaves the pointer unset, the same as leaving the field out. ParseAll
        // compares the vertex count of a node only when the pointer is set, so "vertexParam": []
        // is accepted for a grid of any size.
        if (!list->empty())
            r.m_VertexParam = std::move(list);
    }
    return r;
}

std::string Quote(const std::string& s)
{
    return "\"" + s + "\"";
}

// Fills outHash and checks a stored hash against the name, so that a renamed entry with an old
// hash is caught. With zeroAllowed a stored 0 is kept and means that there is no hash; without it
// a stored 0 has to pass the comparison like any other value.
void CheckHash(const json& obj, const std::string& where, const std::string& name, bool zeroAllowed, int32_t& outHash)
{
    const int32_t expected = lib::libdef::MakeHash(name);
    const json* h = Opt(obj, "hash");
    if (!h)
    {
        // Not stored: the editable form keeps 0 (match by name), the runtime form takes the right one.
        outHash = zeroAllowed ? 0 : expected;
        return;
    }
    outHash = Int(*h, where, "hash");
    if (outHash == 0 && zeroAllowed)
        return;
    if (outHash != expected)
        Fail(where, "stored hash " + std::to_string(outHash) + " is not the hash of the name (expected " +
                        std::to_string(expected) + ")");
}

// Appends to out as it reads and leaves it half filled when a check throws; Parse clears it then.
// out must be empty on entry, because node indices and the numbers in messages come from its array
// sizes. extra must be set when editable is true and is null for a runtime asset.
void ParseAll(std::string_view assetName, const json& root, bool editable, CMotGfxData& out, sEditableExtra* extra)
{
    const std::string asset(assetName);
    CheckKeys(root, asset, {"form", "nodes", "fontOptions", "asciiOptions", "rectOptions", "atlasBanks", "animations"});
    // A file without "form" counts as a runtime asset. Str has already refused a value that is not
    // a string, so the plain read of it below cannot meet another type.
    const bool fileEditable = root.contains("form") && Str(root["form"], asset, "form") == "editable";
    if (root.contains("form"))
    {
        const std::string form = root["form"].get<std::string>();
        if (form != "editable" && form != "runtime")
            Fail(asset, "\"form\" must be \"runtime\" or \"editable\"");
    }
    // The caller says which form it expects; a file of the other form is refused before any node
    // is read, as the two allow different fields.
    if (fileEditable != editable)
        Fail(asset, editable ? "is not an editable puppet (\"form\": \"editable\")"
                             : "is an editable puppet, not a runtime asset");

    // Nodes.
    std::unordered_map<std::string, int> nodeIndex;
    if (const json* nodes = Opt(root, "nodes"))
    {
        for (const json& n : Arr(*nodes, asset, "nodes"))
        {
            // The size before the push is this node's index. Messages use it until the name is
            // known.
            const std::string at = asset + ": node " + std::to_string(out.m_NodeArray.size());
            // The stored hash and indices belong to the runtime form and animIdFilter to the
            // editable one. In the wrong form each is reported as an unknown field.
            if (editable)
                CheckKeys(n, at, {"type", "name", "param", "pivot", "parentName", "divW", "divH", "animIdFilter"});
            else
                CheckKeys(
                    n, at,
                    {"type", "name", "param", "pivot", "parentName", "divW", "divH", "hash", "nodeIdx", "parentIdx"});
            CMotGfxData::sNode node;
            node.m_Name = Str(Req(n, at, "name"), at, "name");
            const std::string where = asset + ": node " + Quote(node.m_Name);
            if (node.m_Name.empty())
                Fail(at, "a node needs a name");
            // emplace leaves an existing entry alone and reports false, which marks the duplicate.
            // Names must be unique because parents, options and keyframe headers find their node
            // by name.
            if (!nodeIndex.emplace(node.m_Name, static_cast<int>(out.m_NodeArray.size())).second)
                Fail(where, "the name is used by an earlier node");
            node.m_Type =
                Opt(n, "type") ? NodeType(n["type"], where) : static_cast<int32_t>(CMotGfxDefs::eNODETYPE::PRIM);
            // NodeType accepts these two kinds by name and by number, so they have to be stopped
            // here.
            if (node.m_Type == static_cast<int32_t>(CMotGfxDefs::eNODETYPE::CALLBACK) ||
                node.m_Type == static_cast<int32_t>(CMotGfxDefs::eNODETYPE::USERDRAW))
                Fail(where, "CALLBACK and USERDRAW are given at run time, not stored");
            node.m_Param = Opt(n, "param") ? Param(n["param"], where) : Param(json::object(), where);
            if (const json* v = Opt(n, "pivot"))
                node.m_Pivot = Vec<2>(*v, where, "pivot");
            if (const json* v = Opt(n, "parentName"))
                node.m_ParentName = Str(*v, where, "parentName");
            node.m_DivW = Opt(n, "divW") ? Int(n["divW"], where, "divW") : 1;
            node.m_DivH = Opt(n, "divH") ? Int(n["divH"], where, "divH") : 1;
            // Tested before CalcVertexNum is called on the node below.
            if (node.m_DivW < 1 || node.m_DivH < 1 || node.m_DivW > 256 || node.m_DivH > 256)
                Fail(where, "divW and divH must be 1 to 256");
            // The offsets must match the grid one for one. A node without offsets has a null
            // pointer and skips the test.
            if (node.m_Param.m_VertexParam &&
                static_cast<int>(node.m_Param.m_VertexParam->size()) != node.CalcVertexNum())
                Fail(where, "vertexParam has " + std::to_string(node.m_Param.m_VertexParam->size()) +
                                " offsets, the grid has " + std::to_string(node.CalcVertexNum()) + " vertices");
            // An editable node cannot store a hash, since CheckKeys refuses the field, so its hash
            // is computed from the name here.
            CheckHash(n, where, node.m_Name, false, node.m_Hash);
            node.m_NodeIdx = static_cast<int32_t>(out.m_NodeArray.size());
            // A stored index can only confirm the position in the array. Reordering nodes in a
            // runtime file therefore means updating or dropping their nodeIdx.
            if (const json* v = Opt(n, "nodeIdx"); v && Int(*v, where, "nodeIdx") != node.m_NodeIdx)
                Fail(where, "stored nodeIdx " + std::to_string(Int(*v, where, "nodeIdx")) + " is not its index " +
                                std::to_string(node.m_NodeIdx));
            // The link is settled in a second pass, because a parent may stand later in the file
            // than its child.
            node.m_ParentIdx = Opt(n, "parentIdx") ? Int(n["parentIdx"], where, "parentIdx") : -2; // -2: from the name
            // Pushed for every node, so the filters run parallel to m_NodeArray. The default 1
            // sets bit 0, which CMotGfxDefs::FilterFollows matches with the entry ids 0, 32, 64
            // and so on.
            if (extra)
                extra->m_AnimIdFilter.push_back(Opt(n, "animIdFilter") ? Int(n["animIdFilter"], where, "animIdFilter")
                                                                       : 1);
            out.m_NodeArray.push_back(std::move(node));
        }
    }
    // Parent links: by name, checked against a stored index, no cycles.
    const int nodeCount = static_cast<int>(out.m_NodeArray.size());
    for (CMotGfxData::sNode& node : out.m_NodeArray)
    {
        const std::string where = asset + ": node " + Quote(node.m_Name);
        // Stays -1 for a node without a parent name, which makes it a root.
        int byName = -1;
        if (!node.m_ParentName.empty())
        {
            auto it = nodeIndex.find(node.m_ParentName);
            if (it == nodeIndex.end())
                Fail(where, "parent " + Quote(node.m_ParentName) + " is not a node of this puppet");
            byName = it->second;
        }
        // The name decides and a stored index has to agree with it. An index of 3 with no
        // parentName fails, because the name gives -1.
        if (node.m_ParentIdx == -2)
            node.m_ParentIdx = byName;
        else if (node.m_ParentIdx < -1 || node.m_ParentIdx >= nodeCount)
            Fail(where, "parent index " + std::to_string(node.m_ParentIdx) + " is out of range (" +
                            std::to_string(nodeCount) + " nodes)");
        else if (node.m_ParentIdx != byName)
            Fail(where, "parent index " + std::to_string(node.m_ParentIdx) + " does not name parent " +
                            Quote(node.m_ParentName));
    }
    for (const CMotGfxData::sNode& node : out.m_NodeArray)
    {
        int p = node.m_ParentIdx;
        // Follows the links up to a root; the pass above has bounded the indices, so p can be used
        // on the array. A node on a cycle meets itself again. A node that merely leads into one
        // does not, and the step limit ends its walk: with three nodes linked A to B, B to C and C
        // to B, the walk from A fails at step 4.
        for (int steps = 0; p != -1; ++steps)
        {
            if (p == node.m_NodeIdx || steps > nodeCount)
                Fail(asset + ": node " + Quote(node.m_Name), "its parent links make a cycle");
            p = out.m_NodeArray[p].m_ParentIdx;
        }
    }

    // Ties an option to an existing node of the matching kind. It needs the complete nodeIndex, so
    // options can be read only after the nodes.
    auto checkOptionNode = [&](const std::string& nodeName, CMotGfxDefs::eNODETYPE kind, const std::string& where) {
        auto it = nodeIndex.find(nodeName);
        if (it == nodeIndex.end())
            Fail(where, "names no node of this puppet");
        if (out.m_NodeArray[it->second].m_Type != static_cast<int32_t>(kind))
            Fail(where, "its node is not of the option's kind");
    };

    // Options.
    if (const json* opts = Opt(root, "fontOptions"))
        for (const json& o : Arr(*opts, asset, "fontOptions"))
        {
            CMotGfxData::sFontNodeOption f;
            const std::string at = asset + ": font option";
            CheckKeys(o, at,
                      {"nodeName", "flag", "fontId", "buffNum", "string", "color", "xOffset", "yOffset",
                       "shadowOffsetX", "shadowOffsetY", "shadowColor"});
            // Read before the other fields so that their messages can name the node.
            f.m_NodeName = Str(Req(o, at, "nodeName"), at, "nodeName");
            const std::string where = asset + ": font option of node " + Quote(f.m_NodeName);
            // Defaults are those of a new editable option.
            f.m_Flag = Opt(o, "flag") ? Flags(o["flag"], where, "flag",
                                              {{"CENTERING", 1}, {"RIGHT", 2}, {"KERNING", 4}, {"SHADOW", 8}})
                                      : 4;
            f.m_FontId = Opt(o, "fontId") ? Int(o["fontId"], where, "fontId") : 0;
            f.m_BuffNum = Opt(o, "buffNum") ? Int(o["buffNum"], where, "buffNum") : 0;
            f.m_String = Opt(o, "string") ? Str(o["string"], where, "string") : "DefaultString";
            f.m_Color = Opt(o, "color") ? Vec<4>(o["color"], where, "color") : glm::vec4(1.0f);
            f.m_XOffset = Opt(o, "xOffset") ? Num(o["xOffset"], where, "xOffset") : 0.0f;
            f.m_YOffset = Opt(o, "yOffset") ? Num(o["yOffset"], where, "yOffset") : 32.0f;
            f.m_ShadowOffsetX = Opt(o, "shadowOffsetX") ? Num(o["shadowOffsetX"], where, "shadowOffsetX") : 3.0f;
            f.m_ShadowOffsetY = Opt(o, "shadowOffsetY") ? Num(o["shadowOffsetY"], where, "shadowOffsetY") : 3.0f;
            f.m_ShadowColor = Opt(o, "shadowColor") ? Vec<4>(o["shadowColor"], where, "shadowColor")
                                                    : glm::vec4(0.0f, 0.0f, 0.0f, 0.5f);
            if (f.m_FontId < 0 || f.m_FontId > 1)
                Fail(where, "fontId must be 0 or 1");
            if (f.m_BuffNum < 0 || f.m_BuffNum > 65536)
                Fail(where, "buffNum must be 0 to 65536");
            // Runs before the option is stored; an option left behind by a removed or retyped node
            // is an error, not ignored.
            checkOptionNode(f.m_NodeName, CMotGfxDefs::eNODETYPE::FONT, where);
            out.m_FontNodeOption.push_back(std::move(f));
        }
    if (const json* opts = Opt(root, "asciiOptions"))
        for (const json& o : Arr(*opts, asset, "asciiOptions"))
        {
            CMotGfxData::sASCIINodeOption a;
            const std::string at = asset + ": ascii option";
            CheckKeys(o, at,
                      {"nodeName", "flag", "buffNum", "startCode", "baseName", "string", "color", "offsetX", "offsetY",
                       "shadowOffsetX", "shadowOffsetY", "shadowColor", "zeroPaddingColor"});
            a.m_NodeName = Str(Req(o, at, "nodeName"), at, "nodeName");
            const std::string where = asset + ": ascii option of node " + Quote(a.m_NodeName);
            // The bits differ from those of a font option: ["RIGHT", "SHADOW"] gives 2 | 4 = 6
            // here and 2 | 8 = 10 there. A missing flag means 0, while a font option then starts
            // with KERNING.
            a.m_Flag =
                Opt(o, "flag")
                    ? Flags(o["flag"], where, "flag",
                            {{"CENTERING", 1}, {"RIGHT", 2}, {"SHADOW", 4}, {"ZEROPADDING", 8}, {"EVENSPACE", 16}})
                    : 0;
            a.m_BuffNum = Opt(o, "buffNum") ? Int(o["buffNum"], where, "buffNum") : 0;
            a.m_StartCode = Opt(o, "startCode") ? Str(o["startCode"], where, "startCode") : "0";
            a.m_BaseName = Opt(o, "baseName") ? Str(o["baseName"], where, "baseName") : "ascii_16x16";
            a.m_String = Opt(o, "string") ? Str(o["string"], where, "string") : "123456789";
            a.m_Color = Opt(o, "color") ? Vec<4>(o["color"], where, "color") : glm::vec4(1.0f);
            a.m_OffsetX = Opt(o, "offsetX") ? Num(o["offsetX"], where, "offsetX") : 0.0f;
            a.m_OffsetY = Opt(o, "offsetY") ? Num(o["offsetY"], where, "offsetY") : 24.0f;
            a.m_ShadowOffsetX = Opt(o, "shadowOffsetX") ? Num(o["shadowOffsetX"], where, "shadowOffsetX") : 3.0f;
            a.m_ShadowOffsetY = Opt(o, "shadowOffsetY") ? Num(o["shadowOffsetY"], where, "shadowOffsetY") : 3.0f;
            a.m_ShadowColor = Opt(o, "shadowColor") ? Vec<4>(o["shadowColor"], where, "shadowColor")
                                                    : glm::vec4(0.0f, 0.0f, 0.0f, 0.5f);
            a.m_ZeroPaddingColor = Opt(o, "zeroPaddingColor") ? Vec<4>(o["zeroPaddingColor"], where, "zeroPaddingColor")
                                                              : glm::vec4(1.0f, 1.0f, 1.0f, 0.5f);
            if (a.m_BuffNum < 0 || a.m_BuffNum > 65536)
                Fail(where, "buffNum must be 0 to 65536");
            checkOptionNode(a.m_NodeName, CMotGfxDefs::eNODETYPE::ASCII, where);
            out.m_ASCIINodeOption.push_back(std::move(a));
        }
    if (const json* opts = Opt(root, "rectOptions"))
    {
        // Refuses even an empty list in a runtime asset. The push to extra below depends on this
        // test, as extra is null for that form.
        if (!editable)
            Fail(asset, "\"rectOptions\" belong to the editable form");
        for (const json& o : Arr(*opts, asset, "rectOptions"))
        {
            const std::string at = asset + ": rect option";
            CheckKeys(o, at, {"nodeName", "rect"});
            sRectOption r;
            r.m_NodeName = Str(Req(o, at, "nodeName"), at, "nodeName");
            const std::string where = asset + ": rect option of node " + Quote(r.m_NodeName);
            if (const json* v = Opt(o, "rect"))
                r.m_Rect = Vec<4>(*v, where, "rect");
            checkOptionNode(r.m_NodeName, CMotGfxDefs::eNODETYPE::RECT, where);
            extra->m_RectOption.push_back(std::move(r));
        }
    }
    // Every text and digit node has its option.
    for (const CMotGfxData::sNode& node : out.m_NodeArray)
    {
        const std::string where = asset + ": node " + Quote(node.m_Name);
        // The reverse of checkOptionNode: that call gives each option a node, this scan makes sure
        // that a FONT node has an option. It must wait until the option lists are complete.
        if (node.m_Type == static_cast<int32_t>(CMotGfxDefs::eNODETYPE::FONT) &&
            std::none_of(out.m_FontNodeOption.begin(), out.m_FontNodeOption.end(),
                         [&](const auto& o) { return o.m_NodeName == node.m_Name; }))
            Fail(where, "a FONT node needs a font option");
        if (node.m_Type == static_cast<int32_t>(CMotGfxDefs::eNODETYPE::ASCII) &&
            std::none_of(out.m_ASCIINodeOption.begin(), out.m_ASCIINodeOption.end(),
                         [&](const auto& o) { return o.m_NodeName == node.m_Name; }))
            Fail(where, "an ASCII node needs an ascii option");
    }

    // Atlases.
    std::unordered_map<std::string, int> atlasNames;
    if (const json* banks = Opt(root, "atlasBanks"))
        for (const json& b : Arr(*banks, asset, "atlasBanks"))
        {
            const std::string bat = asset + ": atlas bank " + std::to_string(out.m_TextureAtlasBnk.size());
            CheckKeys(b, bat, {"texture", "atlases"});
            // Pushed for each bank, with an empty string when the file names no texture, so that
            // entry i of m_TextureName belongs to entry i of m_TextureAtlasBnk.
            out.m_TextureName.push_back(Opt(b, "texture") ? Str(b["texture"], bat, "texture") : std::string());
            CMotGfxData::sTextureAtlasBnk bank;
            if (const json* list = Opt(b, "atlases"))
                for (const json& a : Arr(*list, bat, "atlases"))
                {
                    const std::string at = bat + ": atlas " + std::to_string(bank.m_TextureAtlasArray.size());
                    CheckKeys(a, at, {"name", "size", "uv", "pivot", "hash", "valid"});
                    CMotGfxData::sTextureAtlas region;
                    region.m_Name = Str(Req(a, at, "name"), at, "name");
                    const std::string where = bat + ": atlas " + Quote(region.m_Name);
                    region.m_Size = Vec<2>(Req(a, where, "size"), where, "size");
                    const json& uv = Req(a, where, "uv");
                    // Only the number of corners is tested here; Vec then checks that each is a
                    // pair of numbers. The corners keep the order of the file.
                    if (!uv.is_array() || uv.size() != 4)
                        Fail(where, "\"uv\" must hold 4 corners");
                    for (int c = 0; c < 4; ++c)
                        region.m_UV[c] = Vec<2>(uv[c], where, "uv");
                    if (const json* v = Opt(a, "pivot"))
                        region.m_Pivot = Vec<2>(*v, where, "pivot");
                    CheckHash(a, where, region.m_Name, editable, region.m_Hash);
                    region.m_bVaild = Opt(a, "valid") ? Bool(a["valid"], where, "valid") : true;
                    // The map serves as a set of the names from all banks, and its value is not
                    // used. A name that occurs again is accepted and changes nothing.
                    atlasNames.emplace(region.m_Name, 0);
                    bank.m_TextureAtlasArray.push_back(std::move(region));
                }
            out.m_TextureAtlasBnk.push_back(std::move(bank));
        }
    // Keyframe atlas names are checked only when the file brings banks of its own. The names of
    // PRIM nodes are checked either way, so in a file without banks they must be empty.
    const bool hasAtlases = !out.m_TextureAtlasBnk.empty();
    auto checkAtlas = [&](const std::string& name, const std::string& where) {
        // An empty name means that no atlas is set, and it passes.
        if (!name.empty() && !atlasNames.count(name))
            Fail(where, "atlas " + Quote(name) + " is in no atlas bank");
    };
    for (const CMotGfxData::sNode& node : out.m_NodeArray)
        if (node.m_Type == static_cast<int32_t>(CMotGfxDefs::eNODETYPE::PRIM))
            checkAtlas(node.m_Param.m_AtlasName, asset + ": node " + Quote(node.m_Name));

    // Animations.
    if (const json* anims = Opt(root, "animations"))
        for (const json& a : Arr(*anims, asset, "animations"))
        {
            const std::string at = asset + ": animation " + std::to_string(out.m_AnimationBnk.size());
            CheckKeys(a, at, {"name", "loopTime", "headers"});
            CMotGfxData::sAnimationBnk bank;
            bank.m_Name = Str(Req(a, at, "name"), at, "name");
            const std::string bwhere = asset + ": animation " + Quote(bank.m_Name);
            // Animation names must be unique within a puppet; the bank itself is not in the list
            // yet, so it cannot match itself.
            for (const auto& other : out.m_AnimationBnk)
                if (other.m_Name == bank.m_Name)
                    Fail(bwhere, "the name is used by an earlier animation");
            bank.m_LoopTime = Opt(a, "loopTime") ? Num(a["loopTime"], bwhere, "loopTime") : 0.0f;
            if (const json* headers = Opt(a, "headers"))
                for (const json& h : Arr(*headers, bwhere, "headers"))
                {
                    const std::string hat =
                        bwhere + ": header " + std::to_string(bank.m_NodeKeyframeHeaderArray.size());
                    CheckKeys(h, hat, {"nodeName", "hash", "keyframes"});
                    CMotGfxData::sNodeKeyframeHeader header;
                    header.m_NodeName = Str(Req(h, hat, "nodeName"), hat, "nodeName");
                    const std::string where = bwhere + ": node " + Quote(header.m_NodeName);
                    // Passing false means that a header without a stored hash gets the one of its
                    // node name, and a stored one must equal it.
                    CheckHash(h, where, header.m_NodeName, false, header.m_Hash);
                    if (editable)
                        header.m_Hash = lib::libdef::MakeHash(header.m_NodeName);
                    // Skipped for a file without nodes, so a file that holds just animations can
                    // key nodes by name.
                    if (nodeCount > 0 && !nodeIndex.count(header.m_NodeName))
                        Fail(where, "keys a node this puppet does not have");
                    // Allows one header per node in an animation, so the keys of a node stand in a
                    // single list and the order test below covers them all.
                    for (const auto& other : bank.m_NodeKeyframeHeaderArray)
                        if (other.m_NodeName == header.m_NodeName)
                            Fail(where, "the node has two keyframe headers in this animation");
                    // Starts below every finite time, so the first key may lie anywhere, even
                    // before 0. It is reset for each header, since the order matters only within
                    // one node.
                    float last = -INFINITY;
                    if (const json* keys = Opt(h, "keyframes"))
                        for (const json& k : Arr(*keys, where, "keyframes"))
                        {
                            const std::string kwhere = where + ": keyframe " + std::to_string(header.m_Keyframe.size());
                            CheckKeys(k, kwhere, {"time", "param"});
                            CMotGfxData::sNodeKeyframe key;
                            key.m_Time = Num(Req(k, kwhere, "time"), kwhere, "time");
                            // Equal times pass: 0, 10, 10 is accepted, while 0, 10, 5 fails at
                            // keyframe 2. MotGfxCurve::SpanFraction gives 1 for a span of no
                            // length, so such a pair does not divide by zero.
                            if (key.m_Time < last)
                                Fail(kwhere, "keyframe times must not go down");
                            last = key.m_Time;
                            key.m_Param = Opt(k, "param") ? Param(k["param"], kwhere) : Param(json::object(), kwhere);
                            if (hasAtlases)
                                checkAtlas(key.m_Param.m_AtlasName, kwhere);
                            header.m_Keyframe.push_back(std::move(key));
                        }
                    bank.m_NodeKeyframeHeaderArray.push_back(std::move(header));
                }
            out.m_AnimationBnk.push_back(std::move(bank));
        }
}
} // namespace

// Returns true with out filled, or false with out emptied and the reason in error. extra and error
// may both be null, and extra is left untouched for a runtime asset.
bool Parse(std::string_view assetName, std::string_view text, bool editable, CMotGfxData& out, sEditableExtra* extra,
           std::string* error)
{
    // Gives ParseAll a place to write when the caller does not want the editable extras; the
    // content is dropped on return.
    sEditableExtra scratch;
    if (editable && !extra)
        extra = &scratch;
    try
    {
        const json root = json::parse(text.begin(), text.end());
        // Discards what the caller's record held, since ParseAll appends and counts from the array
        // sizes. The text has been parsed completely by now, so a syntax error is reported before
        // ParseAll starts.
        out = CMotGfxData();
        out.m_Name = std::string(assetName);
        ParseAll(assetName, root, editable, out, editable ? extra : nullptr);
        return true;
    }
    catch (const Bad& bad)
    {
        if (error)
            *error = bad.m_What;
    }
    catch (const json::exception& e)
    {
        // The library's text does not know the asset, so its name is put in front here; the
        // messages of Bad already begin with it.
        if (error)
            *error = std::string(assetName) + ": " + e.what();
    }
    // Reached from both handlers. It drops the nodes, options and banks read before the failure,
    // so the caller does not see half a puppet.
    out = CMotGfxData();
    return false;
}
} // namespace MotGfxJson
