#pragma once

#include "core/data/CSkillParam.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <array>
#include <glm/glm.hpp>

namespace engine
{
class GameObject;
class Image;
class Text;
} // namespace engine

// One node of the skill board: a skill row's label, icon and frame, coloured by its state in the
// current preset, with the link marker of a boost and the linked-boost count of an attack skill.
// Its parts are children named "name", "point", "icon", "node", "point_bg" and "link"; any of them
// may be missing, and is then left alone.
class CSkillTreeNode : public engine::Cloneable<CSkillTreeNode>
{
public:
    enum eNODEDISPSTATUS : int
    {
        LEARN = 0,
        UNKNOWN = 1,
        NOLEARNING = 2,
    };
    enum eEDITSTATUS : int
    {
        DEFAULT = 0,
        LINKEDIT = 1,
    };

    static constexpr glm::vec4 GREY{0.59f, 0.59f, 0.59f, 1.0f};
    // By category: NONE, LVUP, BASE, ATTACK, PASSIVE, STATUSPLUS, STATUSBOOST, RESIST.
    static const std::array<glm::vec4, 8> m_NodeColors;

    int m_SkillId = 0;
    int m_Idx = 0;
    eNODEDISPSTATUS m_Status = LEARN;
    eEDITSTATUS m_EditStatus = DEFAULT;
    int m_BaseNodeIndex = 0;
    bool m_bTop = false;
    int m_Offset = 1;
    int m_Category = 0;
    glm::vec3 m_BasePos{0.0f};
    int m_CullingIdx = 0;
    glm::vec4 m_Color{0.0f};
    bool m_IsValid = false;

    engine::WeakRef<engine::Text> m_NameText, m_PointText;
    engine::WeakRef<engine::Image> m_IconImage, m_NodeImage;
    engine::WeakRef<engine::GameObject> m_PointTs, m_LinkTs, m_NameObject, m_IconObject;

    void Awake() override { FindParts(); }
    void FindParts();

    glm::vec4 GetColor() const;
    // Markers and validity from the row and the current preset; the next UpdateMotGfx repaints.
    static void UpdateNode(CSkillTreeNode& node, const CSkillParamData& param);
    // Paints the frame when its colour changed.
    void UpdateMotGfx();
    bool HitRect(const glm::vec2& tgtPos, float scale) const;

    // The count marker (background and number) and the link marker, each switched only on change.
    void ShowCount(bool show, int count);
    void ShowLink(bool show);
    bool IsCountShown() const;
    bool IsLinkShown() const;
    void ShowNameAndIcon(bool show);
};
