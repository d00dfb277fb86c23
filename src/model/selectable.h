#ifndef SELECTABLE_H
#define SELECTABLE_H

#include <cstddef>
#include <memory>
#include <vector>

class SelectionList;

// A model entity with a selection flag. While the entity belongs to a model
// it is linked to the model's list of selected entities of its kind, and
// every change of its flag, whoever makes it, keeps that list up to date.
class Selectable {
  public:
    Selectable() = default;
    // A copy takes the flag but belongs to no model.
    Selectable(const Selectable& other) : selected(other.selected) {}
    Selectable& operator=(const Selectable& other);
    ~Selectable();

    void setSelected(bool flag);
    bool isSelected() const { return selected; }

  private:
    friend class SelectionList;

    bool selected = false;
    std::weak_ptr<SelectionList> list;
    // The entity's index in the list's entries while it is selected and linked.
    std::size_t place = 0;
};

// The selected entities of one kind in one model, in no particular order, so
// that clearing the selection costs what is selected rather than the size of
// the model. The model links every entity it takes and unlinks every entity
// it lets go; an entity is linked to one list at a time, the one that took it
// last. Entities hold their list weakly: either may end first. Always create
// a list with std::make_shared.
class SelectionList : public std::enable_shared_from_this<SelectionList> {
  public:
    SelectionList() = default;
    SelectionList(const SelectionList&) = delete;
    SelectionList& operator=(const SelectionList&) = delete;

    void link(Selectable& entity);
    // Does nothing to an entity linked to another list.
    void unlink(Selectable& entity);

    // Deselects every selected entity but keep (which may be null).
    void deselectAllBut(const Selectable* keep);

    std::size_t size() const { return entries.size(); }
    // Whether the entity is selected and listed here.
    bool lists(const Selectable& entity) const;

  private:
    friend class Selectable;

    bool isLinked(const Selectable& entity) const { return entity.list.lock().get() == this; }
    void add(Selectable& entity);
    void remove(Selectable& entity);

    std::vector<Selectable*> entries;
};

#endif
