#ifndef RECORDINGMESSENGER_H
#define RECORDINGMESSENGER_H

#include "model/usermessenger.h"

#include <string>
#include <vector>

// Stands in for the controller: keeps every message the model shows.
class RecordingMessenger : public UserMessenger {
  public:
    void popupMessage(const std::string& message) override { messages.push_back(message); }

    std::vector<std::string> messages;
};

#endif
