#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text-node rules shared by the editable and the runtime puppet: the glyph lists, the end of the
// dimmed leading zeros and the capacity cut of a new string.
class CMotGfxTextShared
{
public:
    // Glyph index and kerning term per code unit; a code without a glyph takes the stand-by glyph.
    static void BuildFontLists(int fontId, bool bKerning, std::u16string_view text,
                               std::vector<int32_t>& indexList, std::vector<float>& kerningList);
    // Index of the last code unit that is never dimmed.
    static int ZeroPaddingEnd(std::u16string_view text, bool bZeroPadding);
    // Cuts text to capacity code units, writing the "Buff Over" line when it is longer.
    static std::string CutToCapacity(std::string_view op, const std::string& nodeName, std::string_view text,
                                     const std::string& objectName, int capacity);
};
