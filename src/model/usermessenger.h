#ifndef USERMESSENGER_H
#define USERMESSENGER_H

#include <string>

// The one way the model speaks to the user: the controller shows the message
// in a modal warning box, and hears when the model may have changed (its
// snapshot for undo and for the unsaved-changes mark is then taken anew).
// Keeps the model free of any GUI toolkit.
class UserMessenger {
  public:
    virtual ~UserMessenger() = default;
    virtual void popupMessage(const std::string& message) = 0;
    // Called after every model command, also one that changed nothing.
    virtual void modelChanged() {}
};

#endif
