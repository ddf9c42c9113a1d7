#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One row of a table file while it is being read. Fields are read by name; the first problem is kept
// with the file, the row and the field it concerns, and later reads of the row do nothing.
class CTableRow
{
public:
    CTableRow(const std::string& file, size_t index, const nlohmann::json& row, std::string& error);

    void Int(const char* name, int& out);
    void Float(const char* name, float& out);
    void String(const char* name, std::string& out);
    // A text in its six language columns: prefix + "JP", "US", "SP", "GM", "FR", "PR", read in that order.
    void TextColumns(const std::string& prefix, std::string& jp, std::string& us, std::string& sp, std::string& gm,
                     std::string& fr, std::string& pr);

    // Names a field the row must not carry; reported once every field is read.
    bool Finish();
    bool Ok() const { return m_Error.empty(); }
    size_t Index() const { return m_Index; }
    // Reports a rule a value breaks; the table's own checks use it.
    void Fail(const char* field, const std::string& message);

private:
    const nlohmann::json* Field(const char* name);

    const std::string& m_File;
    size_t m_Index;
    const nlohmann::json& m_Row;
    std::string& m_Error;
    std::vector<std::string> m_Read;
};

// A table file: a JSON array of row objects, one per row, in table order.
class CTableReader
{
public:
    // Reads a file such as "tables/item.json" from the content folder.
    static bool ReadContent(const std::string& file, std::string& text, std::string& error);
    static bool Parse(const std::string& file, std::string_view text, nlohmann::json& rows, std::string& error);

    // Reads every row with Row::ReadRow(CTableRow&). At most maxRows rows are accepted.
    template <typename Row>
    static bool ReadRows(const std::string& file, const nlohmann::json& rows, std::vector<Row>& out, std::string& error,
                         size_t maxRows)
    {
        out.clear();
        if (rows.size() > maxRows)
        {
            error =
                file + ": " + std::to_string(rows.size()) + " rows, at most " + std::to_string(maxRows) + " allowed";
            return false;
        }
        out.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
        {
            CTableRow reader(file, i, rows[i], error);
            Row row{};
            if (reader.Ok())
            {
                row.ReadRow(reader);
            }
            if (!reader.Finish())
            {
                out.clear();
                return false;
            }
            out.push_back(std::move(row));
        }
        return true;
    }
};

// Index of the first row with that id (tables are searched from row 0, first match wins); -1 when none.
template <typename Row>
int FindRowIdxById(const std::vector<Row>& rows, int id)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].m_Id == id)
            return static_cast<int>(i);
    return -1;
}

// Parses a table file's text and reads its rows; a failure leaves the rows empty.
template <typename Row>
bool LoadTableText(const std::string& file, std::string_view text, std::vector<Row>& out, std::string& error,
                   size_t maxRows)
{
    nlohmann::json rows;
    if (!CTableReader::Parse(file, text, rows, error))
    {
        out.clear();
        return false;
    }
    return CTableReader::ReadRows(file, rows, out, error, maxRows);
}

// Reads Table::FILE from the content folder and hands it to the table's LoadText.
template <typename Table>
bool LoadTableFromContent(Table& table, std::string& error)
{
    std::string text;
    if (!CTableReader::ReadContent(Table::FILE, text, error))
    {
        table.m_Param.clear();
        return false;
    }
    return table.LoadText(text, error);
}
