#pragma once

// The desktop of tests/fixtures/menus/desktop.json, the run counter and running an action the
// way the host does: its user-facing error becomes the message the user sees.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QStringList>
#include <stop_token>

#include "Core/Entities/InteractionTarget.h"
#include "Core/Parameters/ErrorHandlingSelection.h"
#include "support/ActionTestSupport.h"
#include "support/SimulatedDesktopFixture.h"

class MenuActionFixture : public TestSupport::SimulatedDesktopFixture {
protected:
    void SetUp() override {
        QFile file(TREVALK_FIXTURES_DIR "/menus/desktop.json");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        loadDesktop(QString::fromUtf8(file.readAll()));
        baseline_ = storedCount();
    }

    // The runs counted since the test began.
    qint64 runCount() const { return storedCount() - baseline_; }

    static InteractionTarget editor() { return {"com.example.Editor", "Editor"}; }
    static InteractionTarget target(const QString& id) { return {id, id}; }

    // The result, or the message of what the action threw.
    template <class Action>
    static auto run(const Action& action, std::stop_token stop = {}) {
        return TestSupport::performAction(action, stop);
    }

    // A failing run: the message it fails with, whether returnNothing turns it into no value,
    // and the runs it counts.
    template <class Action>
    struct FailureCase {
        const char* name;
        Action action;
        QString message;
        bool answersNothingWhenAsked;
        int counted;
    };

    // Runs each case under both error-handling choices (the action's member `choice`): with
    // returnNothing, where the case allows it, no value; otherwise its message. Either way it
    // counts the case's runs and presses nothing.
    template <class Action, std::size_t N>
    void expectFailures(const FailureCase<Action> (&cases)[N],
                        ErrorHandlingSelection Action::*choice) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            for (auto handling :
                 {ErrorHandlingSelection::raiseError, ErrorHandlingSelection::returnNothing}) {
                desktop().clearJournal();
                const qint64 before = runCount();
                auto action = c.action;
                action.*choice = handling;
                const auto result = run(action);
                if (handling == ErrorHandlingSelection::returnNothing &&
                    c.answersNothingWhenAsked) {
                    ASSERT_TRUE(result);
                    EXPECT_FALSE(*result);
                } else {
                    ASSERT_FALSE(result);
                    EXPECT_EQ(result.error(), c.message);
                }
                EXPECT_EQ(runCount() - before, c.counted);
                EXPECT_TRUE(touched("press").isEmpty());
            }
        }
    }

private:
    static qint64 storedCount() { return TestSupport::storedRunCount(); }
    qint64 baseline_ = 0;
};
