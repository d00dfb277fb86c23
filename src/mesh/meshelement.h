#ifndef MESHELEMENT_H
#define MESHELEMENT_H

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <initializer_list>

// One mesh element: indices into the mesh points, in the generator's vertex
// order; two (a boundary edge), three or four of them. They are kept in the
// element itself: a mesh has many elements, and a heap block for each costs
// more than finding the elements.
class MeshElement {
  public:
    static constexpr std::size_t MAX_NODES = 4;

    using value_type = int;
    using iterator = int*;
    using const_iterator = const int*;

    MeshElement() = default;
    MeshElement(std::initializer_list<int> nodeList) : count(nodeList.size())
    {
        assert(nodeList.size() <= MAX_NODES);
        std::copy(nodeList.begin(), nodeList.end(), nodes.begin());
    }

    void push_back(int node)
    {
        assert(count < MAX_NODES);
        nodes[count++] = node;
    }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }

    int& operator[](std::size_t i)
    {
        assert(i < count);
        return nodes[i];
    }
    int operator[](std::size_t i) const
    {
        assert(i < count);
        return nodes[i];
    }

    iterator begin() { return nodes.data(); }
    iterator end() { return nodes.data() + count; }
    const_iterator begin() const { return nodes.data(); }
    const_iterator end() const { return nodes.data() + count; }

    friend bool operator==(const MeshElement& a, const MeshElement& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator!=(const MeshElement& a, const MeshElement& b) { return !(a == b); }

  private:
    std::array<int, MAX_NODES> nodes{};
    std::size_t count = 0;
};

#endif
