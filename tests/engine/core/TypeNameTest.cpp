/*
 * Checks that a type's name comes back bare: enclosing namespaces and template arguments are cut
 * off, so a nested Box<int> reads as Box.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/TypeName.h"

namespace com::quivo::game {
struct GameManager {};
template <class T>
struct Box {};
}  // namespace com::quivo::game
struct GlobalThing {};

TEST(TypeName, PlainClassNameWithoutNamespacesOrArguments) {
    EXPECT_EQ(engine::TypeName<com::quivo::game::GameManager>(), "GameManager");
    EXPECT_EQ(engine::TypeName<GlobalThing>(), "GlobalThing");
    EXPECT_EQ(engine::TypeName<com::quivo::game::Box<int>>(), "Box");
}
