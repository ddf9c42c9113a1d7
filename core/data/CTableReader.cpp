/*
 * Reads table files strictly: content text is parsed into a JSON array, and each row object is
 * then read field by field into typed members. A row's error string doubles as its state, with
 * empty meaning that all is well so far. The first failure fills it and turns later reads into
 * no-ops, so a ReadRow can list its columns without testing each one. Finish must come last,
 * because it compares the row's keys with the names read.
 */
#include "core/data/CTableReader.h"

#include "engine/platform/Content.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Keeps references to the file name, the JSON row and the error string, so all three must outlive
// this object.
CTableRow::CTableRow(const std::string& file, size_t index, const nlohmann::json& row, std::string& error)
    : m_File(file), m_Index(index), m_Row(row), m_Error(error)
{
    // Text left from an earlier load would make Ok false before anything was read.
    m_Error.clear();
    if (!m_Row.is_object())
    {
        m_Error = m_File + ": row " + std::to_string(m_Index) + ": not an object";
    }
}

void CTableRow::Fail(const char* field, const std::string& message)
{
    if (m_Error.empty())
    {
        m_Error = m_File + ": row " + std::to_string(m_Index) + ": field " + field + ": " + message;
    }
}

const nlohmann::json* CTableRow::Field(const char* name)
{
    if (!Ok())
    {
        return nullptr;
    }
    // Recorded before the search, so Finish knows each name that was asked for.
    m_Read.emplace_back(name);
    auto it = m_Row.find(name);
    if (it == m_Row.end())
    {
        Fail(name, "missing");
        return nullptr;
    }
    return &*it;
}

void CTableRow::Int(const char* name, int& out)
{
    const nlohmann::json* v = Field(name);
    if (v == nullptr)
    {
        return;
    }
    // The parser stores 3.0 as a floating-point number, so it is refused here even though its
    // value is whole.
    if (!v->is_number_integer())
    {
        Fail(name, "expected an integer");
        return;
    }
    // Large unsigned values are capped before the cast. 18446744073709551615 would otherwise turn
    // into -1 and pass the range check; capped at the long long maximum, it is refused below.
    const long long value = v->is_number_unsigned()
                                ? static_cast<long long>(std::min<unsigned long long>(
                                      v->get<unsigned long long>(), std::numeric_limits<long long>::max()))
                                : v->get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    {
        Fail(name, "integer out of the 32-bit range");
        return;
    }
    out = static_cast<int>(value);
}

void CTableRow::Float(const char* name, float& out)
{
    const nlohmann::json* v = Field(name);
    if (v == nullptr)
    {
        return;
    }
    if (!v->is_number())
    {
        Fail(name, "expected a number");
        return;
    }
    const double value = v->get<double>();
    // Compared as a double, before narrowing: 1e39 is a finite double but exceeds the float
    // maximum of about 3.4e38.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
    {
        Fail(name, "number out of range");
        return;
    }
    out = static_cast<float>(value);
}

void CTableRow::TextColumns(const std::string& prefix, std::string& jp, std::string& us, std::string& sp,
                            std::string& gm, std::string& fr, std::string& pr)
{
    String((prefix + "JP").c_str(), jp);
    String((prefix + "US").c_str(), us);
    String((prefix + "SP").c_str(), sp);
    String((prefix + "GM").c_str(), gm);
    String((prefix + "FR").c_str(), fr);
    String((prefix + "PR").c_str(), pr);
}

void CTableRow::String(const char* name, std::string& out)
{
    const nlohmann::json* v = Field(name);
    if (v == nullptr)
    {
        return;
    }
    if (!v->is_string())
    {
        Fail(name, "expected a string");
        return;
    }
    out = v->get<std::string>();
}

// Catches misspelled or surplus columns, which the reads cannot notice. On a row that has already
// failed it returns at once, since the list of names read is then incomplete.
bool CTableRow::Finish()
{
    if (!Ok())
    {
        return false;
    }
    for (auto it = m_Row.begin(); it != m_Row.end(); ++it)
    {
        if (std::find(m_Read.begin(), m_Read.end(), it.key()) == m_Read.end())
        {
            Fail(it.key().c_str(), "unknown field");
            return false;
        }
    }
    return true;
}

bool CTableReader::ReadContent(const std::string& file, std::string& text, std::string& error)
{
    std::string readError;
    if (!engine::Content::ReadText(file, text, &readError))
    {
        error = file + ": cannot be read" + (readError.empty() ? std::string() : ": " + readError);
        return false;
    }
    return true;
}

bool CTableReader::Parse(const std::string& file, std::string_view text, nlohmann::json& rows, std::string& error)
{
    try
    {
        rows = nlohmann::json::parse(text.begin(), text.end());
    }
    // A number past the range of a double (1e400) is an out_of_range error, not a parse_error.
    catch (const nlohmann::json::exception& e)
    {
        error = file + ": not valid JSON: " + e.what();
        return false;
    }
    // Valid JSON may still be a lone object or number, while ReadRows expects one array element
    // per row.
    if (!rows.is_array())
    {
        error = file + ": expected an array of rows";
        return false;
    }
    return true;
}
