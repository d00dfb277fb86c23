#ifndef DISPLAYFLAG_H
#define DISPLAYFLAG_H

// The display flag of the settings behind a parameter window: on while the
// window is shown.
class DisplayFlag {
  public:
    void setDisplayInfo(bool flag) { isTurnedOn = flag; }
    bool getDisplayInfo() const { return isTurnedOn; }

  private:
    bool isTurnedOn = false;
};

#endif
