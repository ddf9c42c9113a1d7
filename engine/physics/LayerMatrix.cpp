/*
 * Keeps a 32 by 32 table of which layers collide, as one 32-bit row per layer. Each change writes
 * both directions of a pair, so looking up (a, b) and (b, a) gives the same answer. Loading builds
 * a separate table and installs it once the whole text has been accepted. Changes raise a version
 * number that callers can compare to notice them.
 */
#include "engine/physics/LayerMatrix.h"

#include "engine/platform/Content.h"

#include <array>
#include <nlohmann/json.hpp>

namespace engine::LayerMatrix
{

namespace
{
std::array<uint32_t, 32> MakeAll()
{
    std::array<uint32_t, 32> rows{};
    rows.fill(0xffffffffu);
    return rows;
}
std::array<uint32_t, 32> g_Rows = MakeAll();
uint64_t g_Version = 1;

bool ValidLayer(int l)
{
    return l >= 0 && l < 32;
}

// A layer number from the file, checked whole before it becomes an int: a large value must not wrap
// into range.
bool ReadLayer(const nlohmann::json& value, int& layer)
{
    // The parser stores non-negative integers as unsigned and negative ones as signed, so both are
    // handled; 3.0 is a float and is refused. Cast first, 4294967297 would wrap to layer 1 where
    // int has 32 bits.
    if (value.is_number_unsigned())
    {
        const uint64_t v = value.get<uint64_t>();
        if (v >= 32)
            return false;
        layer = static_cast<int>(v);
        return true;
    }
    if (!value.is_number_integer())
        return false;
    const int64_t v = value.get<int64_t>();
    if (v < 0 || v >= 32)
        return false;
    layer = static_cast<int>(v);
    return true;
}

// Two digits at most keep the value under 100, so it cannot overflow. "07" reads as 7, while "32",
// "-1" and "+5" are refused.
bool ReadLayerKey(const std::string& key, int& layer)
{
    if (key.empty() || key.size() > 2)
        return false;
    int v = 0;
    for (const char c : key)
    {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v >= 32)
        return false;
    layer = v;
    return true;
}
} // namespace

bool Collides(int a, int b)
{
    // The shift binds tighter than the mask, so this tests bit b of row a. An invalid layer
    // collides with nothing.
    return ValidLayer(a) && ValidLayer(b) && (g_Rows[a] >> b & 1u) != 0;
}

void SetCollides(int a, int b, bool collides)
{
    // Setting a pair to its present state leaves the version alone, which spares readers needless
    // work.
    if (!ValidLayer(a) || !ValidLayer(b) || Collides(a, b) == collides)
        return;
    if (collides)
    {
        g_Rows[a] |= 1u << b;
        g_Rows[b] |= 1u << a;
    }
    else
    {
        g_Rows[a] &= ~(1u << b);
        g_Rows[b] &= ~(1u << a);
    }
    ++g_Version;
}

uint32_t Row(int a)
{
    return ValidLayer(a) ? g_Rows[a] : 0u;
}

void Reset()
{
    g_Rows = MakeAll();
    ++g_Version;
}

bool LoadFromText(const std::string& text, std::string& error)
{
    // With exceptions turned off, bad syntax yields a discarded value instead of a throw.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        error = "not a JSON object";
        return false;
    }
    // Starts from a full table, not the current one, so earlier settings do not carry over and an
    // empty object makes everything collide. Both sections just clear bits, so "only" cannot bring
    // back a pair that "ignore" removed.
    std::array<uint32_t, 32> rows = MakeAll();
    if (auto it = doc.find("ignore"); it != doc.end())
    {
        if (!it->is_array())
        {
            error = "\"ignore\" must be an array of layer pairs";
            return false;
        }
        for (const auto& pair : *it)
        {
            int a = 0;
            int b = 0;
            if (!pair.is_array() || pair.size() != 2 || !ReadLayer(pair[0], a) || !ReadLayer(pair[1], b))
            {
                error = "\"ignore\" entry " + pair.dump() + " must be two layers 0..31";
                return false;
            }
            rows[a] &= ~(1u << b);
            rows[b] &= ~(1u << a);
        }
    }
    if (auto it = doc.find("only"); it != doc.end())
    {
        if (!it->is_object())
        {
            error = "\"only\" must map a layer to the layers it collides with";
            return false;
        }
        for (const auto& [key, list] : it->items())
        {
            int a = 0;
            if (!ReadLayerKey(key, a) || !list.is_array())
            {
                error = "\"only\" entry \"" + key + "\" must be a layer 0..31 with an array of layers";
                return false;
            }
            // For "3": [1], keep is binary 10, and layer 3 loses every other layer, itself
            // included. If layer 1 has its own entry without 3, that pair is cleared too. An empty
            // list leaves the layer colliding with nothing.
            uint32_t keep = 0;
            for (const auto& value : list)
            {
                int b = 0;
                if (!ReadLayer(value, b))
                {
                    error = "\"only\" entry \"" + key + "\" must list layers 0..31, not " + value.dump();
                    return false;
                }
                keep |= 1u << b;
            }
            for (int b = 0; b < 32; ++b)
                if (!(keep >> b & 1u))
                {
                    rows[a] &= ~(1u << b);
                    rows[b] &= ~(1u << a);
                }
        }
    }
    // Reached after all entries passed, so a failed load leaves the table and version as they
    // were.
    g_Rows = rows;
    ++g_Version;
    return true;
}

bool LoadFromContent(const std::string& name, std::string& error)
{
    std::string text;
    if (!Content::ReadText(name, text, &error))
        return false;
    if (!LoadFromText(text, error))
    {
        // The parser does not know the file, so its name is put in front here.
        error = name + ": " + error;
        return false;
    }
    return true;
}

uint64_t Version()
{
    return g_Version;
}

} // namespace engine::LayerMatrix
