#include "mission/CFieldAttentionObject.h"

#include "core/CGameManager.h"
#include "engine/scene/JsonFields.h"

std::unique_ptr<engine::Component> CFieldAttentionObject::FromSceneFields(const nlohmann::json& fields,
                                                                           std::string& error)
{
    auto c = std::make_unique<CFieldAttentionObject>();
    if (!engine::JsonFields::GetInRange(fields, "attentionType", c->m_Type, 0, TYPE_NUM - 1, error))
        return nullptr;
    return c;
}

void CFieldAttentionObject::Start()
{
    const std::string caption = CGameManager::GetInstance()
                                    ? CGameManager::StringParam().GetString(CAPTION_BASE + m_Type)
                                    : std::string();
    m_Emitter = std::make_unique<CAttentionEmitter>(GetTransform(), glm::vec3(0.0f), caption);
}

void CFieldAttentionObject::Update()
{
    if (m_Emitter)
        m_Emitter->Update();
}
