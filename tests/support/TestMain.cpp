/*
 * Runs the linked Google Test cases, after installing the component order table when
 * GAME_ORDER_TABLE is defined.
 */
#include <gtest/gtest.h>

#ifdef GAME_ORDER_TABLE
#include "app/ComponentOrder.h"
#include "engine/scene/World.h"
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
#ifdef GAME_ORDER_TABLE
    engine::World::SetOrderTable(&ComponentOrderOf);
#endif
    return RUN_ALL_TESTS();
}
