#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

#include <vector>

namespace engine
{
class Animator;
class GameObject;
class Text;
} // namespace engine

// The "Level Up" banner: plays its open animation once per level gained, then hides.
class CGIndLevelUp : public lib::Singleton<CGIndLevelUp>
{
public:
    enum eSTEP : int
    {
        INIT = 0,
        MAIN = 1,
    };
    static void Open();
    static void Clear();

    int GetStep() const { return m_Step; }
    engine::Text* GetText(int i) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    engine::WeakRef<engine::Animator> m_Animator;
    engine::WeakRef<engine::GameObject> m_BaseObject;
    std::vector<engine::WeakRef<engine::Text>> m_TextArray;
    int m_Step = INIT;
};
