/*
 * Keeps each linked SelectionList in step with the flags of its entities. setSelected, link and
 * unlink add or remove an entity's pointer and record its index in the entity's place; remove
 * fills the gap with the last entry, so each change costs the same however many entities are
 * listed. An entity is listed only while it is both selected and linked to that list.
 */
#include "model/selectable.h"

#include <utility>

// Only the flag is assigned, through setSelected, so the target stays linked to its own list,
// which gains or loses it as the flag changes.
Selectable& Selectable::operator=(const Selectable& other)
{
    setSelected(other.selected);
    return *this;
}

Selectable::~Selectable()
{
    // Unlinking here keeps the list from holding a pointer to a destroyed entity.
    if (const std::shared_ptr<SelectionList> linked = list.lock())
        linked->unlink(*this);
}

void Selectable::setSelected(bool flag)
{
    if (flag == selected)
        return;
    selected = flag;
    const std::shared_ptr<SelectionList> linked = list.lock();
    if (!linked)
        return;
    if (flag)
        linked->add(*this);
    else
        linked->remove(*this);
}

void SelectionList::link(Selectable& entity)
{
    if (isLinked(entity))
        return;
    if (const std::shared_ptr<SelectionList> other = entity.list.lock())
        other->unlink(entity);
    entity.list = weak_from_this();
    if (entity.selected)
        add(entity);
}

void SelectionList::unlink(Selectable& entity)
{
    if (!isLinked(entity))
        return;
    if (entity.selected)
        remove(entity);
    entity.list.reset();
}

void SelectionList::deselectAllBut(const Selectable* keep)
{
    std::vector<Selectable*> kept;
    // Flags are cleared directly rather than through setSelected, which would call remove once for
    // each entity; the kept one is renumbered to its index in the new entries.
    for (Selectable* entity : entries) {
        if (entity == keep) {
            entity->place = kept.size();
            kept.push_back(entity);
        } else {
            entity->selected = false;
        }
    }
    entries = std::move(kept);
}

bool SelectionList::lists(const Selectable& entity) const
{
    // Checking place against the size first keeps a stale place from indexing past the end.
    return isLinked(entity) && entity.selected && entity.place < entries.size() &&
           entries[entity.place] == &entity;
}

void SelectionList::add(Selectable& entity)
{
    entity.place = entries.size();
    entries.push_back(&entity);
}

// The last entry takes the removed entity's place.
void SelectionList::remove(Selectable& entity)
{
    Selectable* last = entries.back();
    entries[entity.place] = last;
    last->place = entity.place;
    entries.pop_back();
}
