#include "Platform/Simulated/SimulatedEvents.h"

#include "Platform/Simulated/KeyboardDelivery.h"

namespace Platform::Simulated {

void SimulatedEvents::post(const KeyboardEvent& event) {
    desktop_->withState([&](DesktopState& s) {
        // Filled in from a copy of a whole entry: one allocation per entry instead of one per
        // field, which counts when a long text is typed.
        static const QJsonObject keyEntry{
            {"event", "key"}, {"code", 0}, {"down", false}, {"flags", qint64(0)}};
        QJsonObject entry = keyEntry;
        entry["code"] = int(event.keyCode);
        entry["down"] = event.keyDown;
        entry["flags"] = qint64(event.flags);
        if (!event.text.isEmpty()) entry["text"] = event.text;
        s.journalAppend(entry);
        if (event.keyDown) deliverKeyDown(s, event);
    });
}

}  // namespace Platform::Simulated
