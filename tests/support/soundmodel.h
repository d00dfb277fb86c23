/*
 * Turns the text from findBrokenModelInvariant into a gtest result whose failure message carries
 * that text.
 */
#ifndef SOUNDMODEL_H
#define SOUNDMODEL_H

#include "model/appmodel.h"
#include "model/modelinvariants.h"

#include <gtest/gtest.h>

// The model invariants as a test assertion: EXPECT_TRUE(isSoundModel(model)).
inline ::testing::AssertionResult isSoundModel(const AppModel& model)
{
    const std::string broken = findBrokenModelInvariant(model);
    // An empty string counts as every invariant holding.
    if (broken.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << broken;
}

#endif
