#ifndef COMMANDRESULT_H
#define COMMANDRESULT_H

#include "model/patch.h"
#include "model/segment.h"

#include <string>
#include <vector>

// What a model command with explicit arguments did. On refusal, status is
// false and message holds the text the window's "Attention" box shows; the
// command changed nothing (meshing excepted: the regions before the refused
// one stay meshed, and are listed). On success, message holds what the user
// should still be told (the notes of the meshes made), and the lists hold
// the entities the command made or acted on, in the model's order.
struct CommandResult {
    bool status = false;
    std::string message;
    std::vector<SegmentPtr> segments;
    std::vector<PatchPtr> patches;
};

#endif
