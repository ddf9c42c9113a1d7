/*
 * Turns JSON documents into immutable glyph and kerning tables. Both Load functions read and parse
 * a text through ReadDocument and pass the result to FromJson, which checks the rows one by one
 * with small typed readers. The outcome is all or nothing: a complete table, or null with a
 * message that names the source and, for a bad row, its index. Glyph rows must also rise strictly
 * by code, because CFontManager looks them up by binary search.
 */
#include "anim/CFontParam.h"

#include "engine/platform/Content.h"

#include <nlohmann/json.hpp>

namespace
{

// Lets a check store its message and return null in one statement. T cannot be deduced from the
// arguments, so callers name it.
template <class T>
std::shared_ptr<const T> Fail(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
    return nullptr;
}

bool ReadVec2(const nlohmann::json& row, const char* key, glm::vec2& out)
{
    const auto it = row.find(key);
    // The size test must precede the element tests, since indexing a const JSON array past its end
    // is undefined.
    if (it == row.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return false;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

bool ReadNumber(const nlohmann::json& row, const char* key, float& out)
{
    const auto it = row.find(key);
    if (it == row.end() || !it->is_number())
        return false;
    out = it->get<float>();
    return true;
}

// Accepts integers only, so 65.0 or "65" is refused, and out is written only on success.
bool ReadCode(const nlohmann::json& row, const char* key, int32_t& out)
{
    const auto it = row.find(key);
    if (it == row.end() || !it->is_number_integer())
        return false;
    // Read as 64 bits before the range test, so that 4294967361 is refused rather than cut down to
    // 65.
    const int64_t v = it->get<int64_t>();
    if (v < 0 || v > 0xFFFF) // one UTF-16 unit
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool ReadDocument(std::string_view name, nlohmann::json& doc, std::string* error)
{
    std::string text;
    std::string readError;
    if (!engine::Content::ReadText(name, text, &readError))
    {
        if (error)
            *error = std::string(name) + ": " + readError;
        return false;
    }
    // The false turns exceptions off: a syntax error comes back as a discarded value, tested next.
    doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded())
    {
        if (error)
            *error = std::string(name) + ": not valid JSON";
        return false;
    }
    return true;
}

} // namespace

std::shared_ptr<const CFontParam> CFontParam::Load(std::string_view name, std::string* error)
{
    nlohmann::json doc;
    if (!ReadDocument(name, doc, error))
        return nullptr;
    return FromJson(doc, name, error);
}

std::shared_ptr<const CFontParam> CFontParam::FromJson(const nlohmann::json& doc, std::string_view source,
                                                       std::string* error)
{
    const std::string where(source);
    // The contains test must come before doc["glyphs"], because operator[] on a const document may
    // not be given a missing key. An empty array passes and gives an empty table, not null.
    if (!doc.is_object() || !doc.contains("glyphs") || !doc["glyphs"].is_array())
        return Fail<CFontParam>(error, where + ": no \"glyphs\" array");
    auto table = std::make_shared<CFontParam>();
    const auto& rows = doc["glyphs"];
    table->m_Param.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        CFontParamData g;
        // Names the first field that failed. The chain stops there, so a row with both a bad id
        // and a bad uv reports only id.
        const char* bad = nullptr;
        if (!row.is_object())
            bad = "row";
        else if (!ReadCode(row, "id", g.m_Id))
            bad = "id";
        else if (!ReadVec2(row, "uv", g.m_UV))
            bad = "uv";
        else if (!ReadVec2(row, "xy", g.m_XY))
            bad = "xy";
        else if (!ReadVec2(row, "size", g.m_Size))
            bad = "size";
        else if (!ReadVec2(row, "offset", g.m_Offset))
            bad = "offset";
        else if (!ReadNumber(row, "xadvance", g.m_XAdvance))
            bad = "xadvance";
        if (bad)
            return Fail<CFontParam>(error, where + ": glyph " + std::to_string(i) + ": bad field \"" + bad + "\"");
        // Comparing with the last accepted glyph is enough to prove the whole table sorted and
        // free of repeats: for codes 65, 66, 66 the third row fails because 66 >= 66.
        if (!table->m_Param.empty() && table->m_Param.back().m_Id >= g.m_Id)
            return Fail<CFontParam>(error, where + ": glyph " + std::to_string(i) + ": code " + std::to_string(g.m_Id) +
                                               " is out of order or repeated");
        table->m_Param.push_back(g);
    }
    return table;
}

std::shared_ptr<const CFontKerningParam> CFontKerningParam::Load(std::string_view name, std::string* error)
{
    nlohmann::json doc;
    if (!ReadDocument(name, doc, error))
        return nullptr;
    return FromJson(doc, name, error);
}

// Unlike the glyph table, pairs are checked neither for order nor for repeats. If one pair is
// listed with -1 and later with -2, both rows are kept and the lookup in CFontManager returns -1.
std::shared_ptr<const CFontKerningParam> CFontKerningParam::FromJson(const nlohmann::json& doc, std::string_view source,
                                                                     std::string* error)
{
    const std::string where(source);
    if (!doc.is_object() || !doc.contains("pairs") || !doc["pairs"].is_array())
        return Fail<CFontKerningParam>(error, where + ": no \"pairs\" array");
    auto table = std::make_shared<CFontKerningParam>();
    const auto& rows = doc["pairs"];
    table->m_Param.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        CFontKerningParamData k;
        const char* bad = nullptr;
        if (!row.is_object())
            bad = "row";
        else if (!ReadCode(row, "first", k.m_First))
            bad = "first";
        else if (!ReadCode(row, "second", k.m_Second))
            bad = "second";
        else if (!ReadNumber(row, "amount", k.m_AMount))
            bad = "amount";
        if (bad)
            return Fail<CFontKerningParam>(error,
                                           where + ": pair " + std::to_string(i) + ": bad field \"" + bad + "\"");
        table->m_Param.push_back(k);
    }
    return table;
}
