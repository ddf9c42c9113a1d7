/*
 * Turns a type number from the scene data into a caption and hands it to a CAttentionEmitter,
 * which does the rest. Start must run before there is an emitter, and Update then only passes each
 * frame on to it.
 */
#include "mission/CFieldAttentionObject.h"

#include "core/CGameManager.h"
#include "core/data/CStringParam.h"
#include "engine/scene/JsonFields.h"

std::unique_ptr<engine::Component> CFieldAttentionObject::FromSceneFields(const nlohmann::json& fields,
                                                                           std::string& error)
{
    auto c = std::make_unique<CFieldAttentionObject>();
    if (!engine::JsonFields::Get(fields, "m_Type", c->m_Type, error))
        return nullptr;
    return c;
}

int CFieldAttentionObject::CaptionId(int type)
{
    using S = CStringParam::eSTRING;
    switch (type)
    {
    case FLOATCOLLDAMAGE: return S::ATTENTION_TRACHEA;
    case CRYSTALWALL: return S::ATTENTION_CRYSTALWALL;
    case BORDER: return S::ATTENTION_BORDER;
    default: return S::NONE_US;
    }
}

void CFieldAttentionObject::Start()
{
    // Looked up once, so changing m_Type after this has no effect on the label. Without a game
    // manager the caption is empty.
    const std::string caption =
        CGameManager::GetInstance() ? CGameManager::StringParam().GetString(CaptionId(m_Type)) : std::string();
    m_Emitter = std::make_unique<CAttentionEmitter>(GetTransform(), glm::vec3(0.0f), caption);
}

void CFieldAttentionObject::Update()
{
    if (m_Emitter)
        m_Emitter->Update();
}
