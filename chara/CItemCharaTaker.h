#pragma once

#include "engine/scene/WeakRef.h"
#include "mission/CItemTaker.h"

class CChara;

// The pickups' view of a character, answered from the character's own fields and rules.
class CItemCharaTaker : public CItemTaker
{
public:
    explicit CItemCharaTaker(CChara* chara);

    // The view of that character, made once and kept while the character lives; null for null.
    static CItemTaker* For(CChara* chara);
    // Points the pickups' seams at the characters.
    static void Install();

    bool HasBody() const override;
    glm::vec3 Pos() const override;
    glm::vec3 FootPos() const override;
    glm::vec3 HipPos() const override;
    bool IsDead() const override;
    bool IsFirst() const override;
    int TotalHp() override;
    void AddLife(int add, bool bLog, bool bDisp, const glm::vec3& pos) override;
    void AddSp(int sp) override;
    void AddCapacity(int add) override;
    float MoneyRate() const override;
    void CountItemGet() override;
    void Flash(const glm::vec4& start, const glm::vec4& end) override;

private:
    engine::WeakRef<CChara> m_Chara;
};
