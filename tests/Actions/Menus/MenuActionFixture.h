#pragma once

// The desktop of tests/fixtures/menus/desktop.json, the run counter and running an action the
// way the host does: its user-facing error becomes the message the user sees.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QStringList>
#include <expected>
#include <stop_token>

#include "Core/Entities/InteractionTarget.h"
#include "Core/Services/UserDefaultsManager.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Intents/UserFacingError.h"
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
    static auto run(const Action& action, std::stop_token stop = {})
        -> std::expected<decltype(action.perform(stop)), QString> {
        try {
            return action.perform(stop);
        } catch (const Platform::UserFacingError& error) {
            return std::unexpected(error.localizedDescription());
        }
    }

    // The elements pressed ("press") or picked ("pick"), in order.
    QStringList touched(const QString& event) const {
        QStringList elements;
        for (const auto& entry : events(event))
            elements.append(entry.toObject().value("element").toString());
        return elements;
    }

private:
    static qint64 storedCount() {
        return Platform::Defaults::standard().get(Wexo::Keys::actionsCallCount);
    }
    qint64 baseline_ = 0;
};
