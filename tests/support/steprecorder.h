#pragma once

#include "platform/stepsink.h"

#include <QStringList>

#include <memory>

// A stand-in for the workspace that shows an operation's progress: records every step text in
// order and whether each one arrived on the GUI thread.
//   StepRecorder recorder;
//   co_await Simulator::buildAndRun(…, recorder.sink());
//   EXPECT_EQ(recorder.steps(), …); EXPECT_TRUE(recorder.allOnGuiThread());
class StepRecorder
{
public:
    StepRecorder();

    // The sink to hand to the operation; it keeps recording into this recorder's list.
    StepSink sink() const;
    QStringList steps() const;
    bool allOnGuiThread() const;

private:
    struct State
    {
        QStringList steps;
        bool allOnGuiThread = true;
    };
    std::shared_ptr<State> m_state;
};
