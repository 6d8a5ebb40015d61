/*
 * Plays sequences of simple tweens frame by frame and compares the values they write with a
 * timeline worked out by hand. The fixture owns the runtime and four floats; children made by its
 * helper write into these, and -1 marks one that has not been reached. The first tests fix where
 * children and callbacks land, the next ones loops, and the rest how a sequence controls its
 * children when it is killed, completed, paused or nested. The last one reads the log for the
 * changes a sequence refuses.
 */
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

// Where a linear 0-to-1 child placed at `start` for `duration` seconds should be at time t;
// -1 (the value it was given) before the sequence reaches it.
float Expected(float t, float start, float duration) {
    // With start 1 and duration 1, t = 0.75 gives -1, t = 1 gives 0 and t = 1.25 gives 0.25.
    if (t < start)
        return -1.0f;
    // The clamp holds the value at 1 once the child is over, since a finished child keeps its end
    // value.
    return std::clamp((t - start) / duration, 0.0f, 1.0f);
}

class SequenceTest : public ::testing::Test {
protected:
    /// A linear 0-to-1 tween writing into `value`.
    Tween Child(float& value, float duration) {
        // Lies outside 0 to 1, so a child that was never reached differs from one standing at its
        // start. It also resets the value when a test uses it again.
        value = -1.0f;
        // The setter keeps a reference to value, which must therefore outlive the tween.
        return Tweens::Float(0.0f, 1.0f, duration, [&value](float v) { value = v; })
            .SetEase(Ease::Linear);
    }

    void Frames(int count, float delta) {
        for (int i = 0; i < count; ++i)
            runtime.Step(delta);
    }

    Runtime runtime;
    float a = -1.0f, b = -1.0f, c = -1.0f, d = -1.0f;
};

TEST_F(SequenceTest, AppendJoinAndInsertLayOutTheTimeline) {
    Sequence sequence = Tweens::Sequence();
    // The order of the calls matters: Join starts with the child appended just before it, and
    // Append goes after the latest end so far. So c starts at 1, when a ends, and not at 0.5 with
    // the end of b.
    sequence
        .Append(Child(a, 1.0f))       // 0 .. 1
        .Join(Child(b, 0.5f))         // 0 .. 0.5, with a
        .Append(Child(c, 1.0f))       // 1 .. 2, after everything
        .Insert(0.5f, Child(d, 0.5f)) // 0.5 .. 1
        .AppendInterval(0.5f);        // nothing until 2.5
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);
    for (int frame = 1; frame <= 10; ++frame) {
        runtime.Step(0.25f);
        const float t = 0.25f * frame;
        SCOPED_TRACE("at " + std::to_string(t) + " s");
        EXPECT_NEAR(a, Expected(t, 0.0f, 1.0f), 1e-5f);
        EXPECT_NEAR(b, Expected(t, 0.0f, 0.5f), 1e-5f);
        EXPECT_NEAR(c, Expected(t, 1.0f, 1.0f), 1e-5f);
        EXPECT_NEAR(d, Expected(t, 0.5f, 0.5f), 1e-5f);
        // Frame 10 lands on 2.5 s, so the sequence is active after the first nine frames and over
        // after the tenth.
        EXPECT_EQ(sequence.IsActive(), frame < 10) << "the interval keeps it running to 2.5 s";
    }
}

TEST_F(SequenceTest, ChildDelaysCountInsideTheSequenceAndStartValuesAreReadWhenReached) {
    float width = 0.0f;
    Sequence sequence = Tweens::Sequence();
    // 0.5 s of interval, 0.25 s of delay and 1 s of tween make 1.75 s.
    sequence.AppendInterval(0.5f).Append(
        Tweens::To([&] { return width; }, [&](float v) { width = v; }, 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetDelay(0.25f));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.75f);
    runtime.Step(0.25f);
    EXPECT_EQ(width, 0.0f) << "a tween in a sequence does not run on its own";
    // Changed before the child is reached. The start is read at 0.75 s, so the tween runs from 4
    // to 10 and stands at 5.5 a quarter second later; a start read at creation would give 2.5
    // there.
    width = 4.0f;
    Frames(2, 0.25f); // 0.75 s: the end of the child's own delay
    EXPECT_EQ(width, 4.0f);
    runtime.Step(0.25f);
    EXPECT_FLOAT_EQ(width, 4.0f + 6.0f * 0.25f);
    Frames(3, 0.25f);
    EXPECT_EQ(width, 10.0f);
    EXPECT_FALSE(sequence.IsActive());
}

// A way to step through the same timeline. It may change how many frames are needed but not which
// callbacks run, or in what order.
struct CallbackCase {
    const char* name;
    float frame;
    TweenUpdate update;
    int loops;
};

TEST_F(SequenceTest, CallbacksRunOnceEachTimeTheyArePassed) {
    // The timeline lasts 1 s, so frames of 0.25 s hit the callbacks at 0.5 and 1 exactly, while a
    // 10 s frame is longer than the whole of it.
    const CallbackCase cases[] = {
        {"small frames", 0.1f, TweenUpdate::GameTime, 1},
        {"frames landing on the callbacks", 0.25f, TweenUpdate::GameTime, 1},
        {"one long frame", 10.0f, TweenUpdate::RealTime, 1},
        {"two loops", 0.25f, TweenUpdate::GameTime, 2},
    };
    for (const CallbackCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::string> calls;
        Sequence sequence = Tweens::Sequence();
        sequence.InsertCallback(0.0f, [&] { calls.push_back("start"); })
            .Append(Child(a, 1.0f).OnComplete([&] { calls.push_back("child done"); }))
            .InsertCallback(0.5f, [&] { calls.push_back("half"); })
            .AppendCallback([&] { calls.push_back("end"); })
            .SetUpdate(test.update)
            .SetLoops(test.loops)
            .OnComplete([&] { calls.push_back("sequence done"); });
        // The limit of 100 frames keeps a sequence that fails to end from hanging the test.
        for (int frame = 0; frame < 100 && sequence.IsActive(); ++frame)
            runtime.Step(test.frame);
        // The child's completion and the appended callback both fall at 1 s, and the child comes
        // first. Two loops repeat the four inner entries, while the sequence's own completion is
        // reported once.
        std::vector<std::string> expected;
        for (int loop = 0; loop < test.loops; ++loop)
            expected.insert(expected.end(), {"start", "half", "child done", "end"});
        expected.push_back("sequence done");
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(a, 1.0f);
    }
}

TEST_F(SequenceTest, RestartingLoopsRewindTheChildren) {
    Sequence sequence = Tweens::Sequence();
    sequence.Append(Child(a, 1.0f)).Append(Child(b, 1.0f)).SetLoops(2);
    // One loop lasts 2 s. Without the rewind b would still stand at 1 from the first loop.
    Frames(9, 0.25f); // 2.25 s: a quarter into the second loop
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_EQ(b, 0.0f) << "back at its start, waiting to be reached again";
    // Sixteen frames in total, 4 s, which is the end of both loops.
    Frames(7, 0.25f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackward) {
    int passes = 0;
    Sequence sequence = Tweens::Sequence();
    sequence.Append(Child(a, 1.0f))
        .InsertCallback(0.25f, [&] { ++passes; })
        .SetLoops(2, LoopType::Yoyo);
    // 1.5 s is halfway through the backward loop. Two more frames bring the value back to 0, where
    // an even number of yoyo loops ends.
    Frames(6, 0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Frames(2, 0.25f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(sequence.IsActive());
    // The callback at 0.25 s is crossed at 0.25 s going forward and at 1.75 s coming back.
    EXPECT_EQ(passes, 2) << "passed once forward and once backward";
}

TEST_F(SequenceTest, PrependIntervalMovesEverythingLater) {
    Sequence sequence = Tweens::Sequence();
    // The child moves from 0 .. 1 to 0.5 .. 1.5, so it is untouched at 0.25 s and half done at 1
    // s.
    sequence.Append(Child(a, 1.0f)).PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
    runtime.Step(0.25f);
    EXPECT_EQ(a, -1.0f);
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, KillingTheSequenceEndsItsChildrenWithoutCompletingThem) {
    int completes = 0;
    int kills = 0;
    int sequenceKills = 0;
    Tween first = Child(a, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Tween second = Child(b, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Sequence sequence = Tweens::Sequence();
    sequence.Append(first).Append(second).OnKill([&] { ++sequenceKills; });
    // The two children and the sequence itself each count as an active tween.
    EXPECT_EQ(runtime.Tweens().ActiveCount(), 3u);
    runtime.Step(0.25f);
    sequence.Kill();
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    // 2 s more, the full length of the timeline: a child that had survived would have moved by
    // now.
    Frames(8, 0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_EQ(b, -1.0f);
    EXPECT_EQ(completes, 0);
    // The second child was never reached, yet its kill callback runs too.
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(sequenceKills, 1);
    EXPECT_EQ(runtime.Tweens().ActiveCount(), 0u);
}

TEST_F(SequenceTest, CompletingTheSequenceFinishesEverythingInIt) {
    std::vector<std::string> calls;
    Sequence sequence = Tweens::Sequence();
    sequence.Append(Child(a, 1.0f).OnComplete([&] { calls.push_back("a"); }))
        .AppendCallback([&] { calls.push_back("callback"); })
        .Append(Child(b, 1.0f).OnComplete([&] { calls.push_back("b"); }))
        .OnComplete([&] { calls.push_back("sequence"); });
    runtime.Step(0.25f);
    // At 0.25 s nothing has been reached but the first child. Completing runs what is left in
    // timeline order, with the sequence's own callback last.
    sequence.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    // Further frames show that no completion is reported a second time.
    Frames(8, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "callback", "b", "sequence"}));
}

TEST_F(SequenceTest, PausingTheSequenceHoldsItsChildrenWhichCannotBePausedAlone) {
    Tween child = Child(a, 1.0f);
    Sequence sequence = Tweens::Sequence();
    sequence.Append(child);
    runtime.Step(0.25f);
    sequence.Pause();
    EXPECT_FALSE(child.IsPlaying());
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    sequence.Play();
    {
        LogCapture log;
        // Logs an error and changes nothing: the next frame still carries a from 0.25 to 0.5.
        child.Pause();
        EXPECT_TRUE(log.Contains("pause or play the sequence", LogLevel::Error));
    }
    runtime.Step(0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, AChildEndedOnItsOwnIsSkippedWhileTheRestPlaysOn) {
    Tween first = Child(a, 1.0f);
    Sequence sequence = Tweens::Sequence();
    sequence.Append(first).Join(Child(b, 1.0f));
    runtime.Step(0.25f);
    first.Kill();
    // 1.25 s in total, enough for b to finish. The killed child keeps the value it had and does
    // not hold the sequence open.
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, SequencesNestAndEndTogether) {
    // A sequence can be held as a Tween, and in that form it goes into another one like any child.
    Tween inner = Tweens::Sequence().Append(Child(a, 1.0f));
    Sequence outer = Tweens::Sequence();
    outer.Append(Child(b, 1.0f)).Append(inner);
    // The inner sequence starts at 1 s, after b, so at 1.5 s its child is halfway.
    Frames(6, 0.25f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    outer.Kill();
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(runtime.Tweens().ActiveCount(), 0u);
}

TEST_F(SequenceTest, RefusesWhatWouldBreakItsTimeline) {
    LogCapture log;
    Tween running = Child(a, 1.0f);
    // One frame is enough to make the tween count as started.
    runtime.Step(0.25f);
    Sequence late = Tweens::Sequence();
    late.Append(running);
    EXPECT_TRUE(log.Contains("already started playing on its own", LogLevel::Error));

    Tween endless = Child(b, 1.0f).SetLoops(-1);
    late.Append(endless);
    EXPECT_TRUE(log.Contains("loops forever", LogLevel::Error));

    Tween shared = Child(c, 1.0f);
    Sequence first = Tweens::Sequence();
    first.Append(shared);
    // The tween belongs to first and stays there, which its value of 0.25 after the next frame
    // confirms.
    late.Append(shared);
    EXPECT_TRUE(log.Contains("already in a sequence", LogLevel::Error));

    // Starts first, after which its timeline is fixed.
    runtime.Step(0.25f);
    first.Append(Child(d, 1.0f));
    EXPECT_TRUE(log.Contains("cannot change once it has started", LogLevel::Error));
    // None of the three refused tweens left a trace in late's length.
    EXPECT_EQ(late.Duration(), 0.0f);
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f) << "the refused tween goes on by itself";
    EXPECT_FLOAT_EQ(c, 0.25f);
}

} // namespace
} // namespace engine
