/*
 * Checks that a SelectionList counts only the linked entities whose flag is set, follows each
 * later flag change, and drops an entity when it is unlinked, taken by another list or destroyed.
 * Each test holds its lists by shared_ptr. The last test also ends a list before its entities, and
 * they still take flag changes.
 */
#include "model/selectable.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(SelectionListTest, ListsExactlyTheSelectedEntitiesLinkedToIt)
{
    const auto list = std::make_shared<SelectionList>();
    Selectable a;
    Selectable b;
    Selectable c;
    b.setSelected(true);
    // b is already selected when linked, so linking takes the current flag into account: the count
    // is 1 before any flag changes.
    for (Selectable* entity : {&a, &b, &c})
        list->link(*entity);
    EXPECT_EQ(list->size(), 1u);
    EXPECT_TRUE(list->lists(b));

    a.setSelected(true);
    c.setSelected(true);
    b.setSelected(false);
    // Clearing b a second time must not drop anything more: the count stays at 2, for a and c.
    b.setSelected(false);
    EXPECT_EQ(list->size(), 2u);
    EXPECT_TRUE(list->lists(a));
    EXPECT_FALSE(list->lists(b));
    EXPECT_TRUE(list->lists(c));

    // Clears the flag of every listed entity except the one passed, so only c stays selected and
    // listed.
    list->deselectAllBut(&c);
    EXPECT_FALSE(a.isSelected());
    EXPECT_TRUE(c.isSelected());
    EXPECT_EQ(list->size(), 1u);
    EXPECT_TRUE(list->lists(c));

    // An entity that leaves keeps its flag and reports to the list no more.
    list->unlink(c);
    EXPECT_EQ(list->size(), 0u);
    EXPECT_TRUE(c.isSelected());
    c.setSelected(false);
    c.setSelected(true);
    EXPECT_EQ(list->size(), 0u);

    a.setSelected(true);
    // With nullptr no entity is kept, so every selected one is cleared.
    list->deselectAllBut(nullptr);
    EXPECT_FALSE(a.isSelected());
    EXPECT_EQ(list->size(), 0u);
}

TEST(SelectionListTest, AnEntityBelongsToTheListThatTookItLast)
{
    const auto first = std::make_shared<SelectionList>();
    const auto second = std::make_shared<SelectionList>();
    Selectable entity;
    entity.setSelected(true);
    first->link(entity);
    // Linking to second takes the entity out of first, whose count falls to 0.
    second->link(entity);
    EXPECT_EQ(first->size(), 0u);
    EXPECT_TRUE(second->lists(entity));

    first->unlink(entity);
    EXPECT_TRUE(second->lists(entity));

    // A copy takes the flag but joins no list.
    const Selectable copy(entity);
    EXPECT_TRUE(copy.isSelected());
    EXPECT_EQ(second->size(), 1u);
}

TEST(SelectionListTest, AnEntityLeavesItsListWhenEitherEnds)
{
    const auto list = std::make_shared<SelectionList>();
    auto entity = std::make_unique<Selectable>();
    list->link(*entity);
    entity->setSelected(true);
    // Destroying a linked, selected entity must remove it from the list.
    entity.reset();
    EXPECT_EQ(list->size(), 0u);

    auto shortLived = std::make_shared<SelectionList>();
    Selectable selected;
    Selectable unselected;
    selected.setSelected(true);
    shortLived->link(selected);
    shortLived->link(unselected);
    shortLived.reset();
    selected.setSelected(false);
    unselected.setSelected(true);
    EXPECT_FALSE(selected.isSelected());
    EXPECT_TRUE(unselected.isSelected());
}

} // namespace
