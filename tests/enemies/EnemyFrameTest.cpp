/*
 * Checks how far the home area reaches under each measure. Two registered characters are reused
 * for the whole table: each row moves them, resets the area on self and asks OutsideHome twice,
 * once for PLANE and once for SPACE. Either character being past the radius is enough to count as
 * outside.
 */
#include "enemies/EnemyFixture.h"

#include "enemies/CEnemyFrame.h"

#include <gtest/gtest.h>

namespace
{
using enemy_frame::eHomeMeasure;

// The home area: centre = spawn (0, 0, 0) + offset (1, 0, 0), radius 5.
struct sHomeCase
{
    const char* name;
    bool flags;
    glm::vec3 self;
    glm::vec3 target;
    bool plane;
    bool space;
};

TEST_F(EnemyTest, OutsideHomeMeasuresThePlaneOrAllThreeAxes)
{
    const sHomeCase cases[] = {
        {"both inside", true, {0, 0, 0}, {4, 0, 0}, false, false},
        {"target past the radius", true, {0, 0, 0}, {7, 0, 0}, true, true},
        {"the character itself past it, upwards", true, {1, 6, 0}, {2, 0, 0}, true, true},
        {"target deep in z: only the straight line counts it", true, {0, 0, 0}, {1, 0, 6}, false, true},
        {"on the radius is still inside", true, {0, 0, 0}, {6, 0, 0}, false, false},
        {"without the home-area flags nothing is outside", false, {0, 0, 0}, {40, 0, 0}, false, false},
    };
    CChara* self = Registered(glm::vec3(0.0f), 1, 1);
    CChara* target = Registered(glm::vec3(0.0f), 2, 0);
    for (const auto& c : cases)
    {
        self->GetGameObject()->GetTransform().SetPosition(c.self);
        target->GetGameObject()->GetTransform().SetPosition(c.target);
        // The area hangs on this stored point, not on where self stands, so moving self does not
        // move it.
        self->m_DefaultArrangementPos = glm::vec3(0.0f);
        self->m_ActiveRangeOffset = glm::vec3(1.0f, 0.0f, 0.0f);
        self->m_ActiveRangeRadius = 5.0f;
        self->m_bActiveRange = c.flags;
        self->m_bAIActiveRange = c.flags;
        EXPECT_EQ(enemy_frame::OutsideHome(*self, *target, eHomeMeasure::PLANE), c.plane) << c.name;
        EXPECT_EQ(enemy_frame::OutsideHome(*self, *target, eHomeMeasure::SPACE), c.space) << c.name;
    }
}
} // namespace
