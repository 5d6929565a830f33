#include "Platform/Simulated/SimulatedEvents.h"

#include "Platform/Simulated/KeyboardDelivery.h"

namespace Platform::Simulated {

void SimulatedEvents::post(const KeyboardEvent& event) {
    desktop_->withState([&](DesktopState& s) {
        QJsonObject entry{{"event", "key"},
                          {"code", int(event.keyCode)},
                          {"down", event.keyDown},
                          {"flags", qint64(event.flags)}};
        if (!event.text.isEmpty()) entry["text"] = event.text;
        s.journalAppend(entry);
        if (event.keyDown) deliverKeyDown(s, event);
    });
}

}  // namespace Platform::Simulated
