#ifndef MODELROUNDTRIP_H
#define MODELROUNDTRIP_H

// Saving a model and opening it again must give back the same model: the
// file is accepted, a second save of the reopened model is the first one
// byte for byte, and the reopened model equals the original entity by
// entity. The stress test and the fuzz target check this after every
// command, so that a state the reader would refuse is found where a command
// makes it. Free of any test framework.

#include <string>

class AppModel;

// What went wrong on the way through the file, empty when nothing did.
std::string findRoundTripFault(const AppModel& model);

#endif
