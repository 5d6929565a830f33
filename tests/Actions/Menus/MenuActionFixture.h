#pragma once

// The desktop of tests/fixtures/menus/desktop.json, the run counter and running an action the
// way the host does: its user-facing error becomes the message the user sees.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QStringList>
#include <stop_token>

#include "Core/Entities/InteractionTarget.h"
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

private:
    static qint64 storedCount() { return TestSupport::storedRunCount(); }
    qint64 baseline_ = 0;
};
