#ifndef CHANGESTAMP_H
#define CHANGESTAMP_H

#include <atomic>
#include <cstdint>

// A number that tells one state of one entity from every other state of every
// entity: a segment or region takes a new one when it is made and at every
// change of what it holds (the undo history and the unsaved mark see that an
// entity with the stamp they kept is unchanged). Selection is no change.
class ChangeStamp {
  public:
    ChangeStamp() : value(next()) {}
    // A copied entity is a new one.
    ChangeStamp(const ChangeStamp&) : value(next()) {}
    ChangeStamp& operator=(const ChangeStamp&)
    {
        renew();
        return *this;
    }

    void renew() { value = next(); }
    std::uint64_t get() const { return value; }

    // The newest stamp handed out so far: an entity whose stamp is above it
    // was made or changed afterwards.
    static std::uint64_t latest() { return counter().load(); }

  private:
    static std::atomic<std::uint64_t>& counter()
    {
        static std::atomic<std::uint64_t> handedOut{0};
        return handedOut;
    }
    static std::uint64_t next() { return ++counter(); }

    std::uint64_t value;
};

#endif
