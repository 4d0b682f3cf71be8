/*
 * Checks the shared clip library's samples directly, without an engine or sound output: format and
 * loudness for every clip, then the seam of the loops and the silent ends of the one-shots.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "content/ClipLibrary.h"

TEST(ContentClipLibrary, ClipsAreShortMonoAndInRange) {
    const auto& lib = content::ClipLibrary::shared();
    const auto all = lib.all();
    ASSERT_EQ(all.size(), 20u);
    std::set<std::string> names;
    for (const auto& clip : all) {
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->name);
        names.insert(clip->name);
        EXPECT_EQ(clip->sampleRate, 22050);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_GT(clip->length(), 0.04);
        EXPECT_LE(clip->length(), 1.0);
        // The peak is the largest absolute sample: above 1 the clip would exceed full scale.
        float peak = 0;
        for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.1f);  // audible
    }
    // The set drops duplicates, so equal sizes prove that every name is unique.
    EXPECT_EQ(names.size(), all.size());
}

// The loops run on from their last sample into their first without a click,
// as closely as from one sample to the next inside the loop.
TEST(ContentClipLibrary, LoopsWrapSmoothly) {
    const auto& lib = content::ClipLibrary::shared();
    for (const auto& clip : {lib.sedanEngine, lib.muscleEngine, lib.sportEngine, lib.skid, lib.ambience}) {
        SCOPED_TRACE(clip->name);
        EXPECT_DOUBLE_EQ(clip->length(), 1.0);
        const auto& s = clip->samples;
        // The clip sets its own tolerance: if neighbouring samples differ by up to 0.08, the jump
        // from last to first may be 0.08 too.
        float largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
    }
}

// One-shots begin and end at silence.
TEST(ContentClipLibrary, OneShotsStartAndEndSilent) {
    const auto& lib = content::ClipLibrary::shared();
    for (const auto& clip : {lib.whoosh, lib.horn1, lib.coinHit, lib.crash, lib.buttonClick, lib.police}) {
        SCOPED_TRACE(clip->name);
        EXPECT_EQ(clip->samples.front(), 0.0f);
        // A decaying tail need not reach zero exactly, so the end gets a small tolerance.
        EXPECT_LT(std::fabs(clip->samples.back()), 0.02f);
    }
}
