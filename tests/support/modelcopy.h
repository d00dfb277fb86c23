#ifndef MODELCOPY_H
#define MODELCOPY_H

// A deep copy of a model through its model file form, checked entity by
// entity against the original, so that later changes to the original can be
// judged against it.

#include "model/appmodel.h"
#include "model/grid.h"
#include "io/modelfile.h"
#include "support/modelcompare.h"

#include <gtest/gtest.h>

#include <memory>

inline std::unique_ptr<AppModel> copyOfModel(const AppModel& model)
{
    ModelFile::Reading reading = ModelFile::build(ModelFile::capture(model, Grid()));
    EXPECT_TRUE(reading.status) << reading.message;
    auto copy = std::make_unique<AppModel>(nullptr, nullptr, nullptr);
    ModelFile::install(std::move(reading.content), *copy, nullptr);
    ModelComparison::expectSame(model, *copy);
    return copy;
}

#endif
