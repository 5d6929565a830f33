#pragma once

#include <QString>
#include <cstddef>
#include <stop_token>

// Bounds one walk through another application's tree (a menu search, a path walk, the walk up
// to the menu bar, a button search). That application may hand out a fresh element on every
// read, so neither a visited set nor a depth limit alone ends the walk: every element the walk
// reads is counted, and the action's stop token is checked at each one. A stopped walk finds
// nothing; one that runs out of budget keeps to what it saw (for most walks: nothing found).
class AxeVisitBudget {
public:
    // Far more elements than a real menu bar or window holds.
    static constexpr std::size_t maxElementsVisited = 100'000;

    // `walk` names the walk and `cutShort` says what it does then, in the log line written when
    // the budget runs out.
    AxeVisitBudget(QString walk, std::stop_token stop, std::size_t limit = maxElementsVisited,
                   QString cutShort = QStringLiteral("nothing found"));

    // Counts one more element the walk is about to read. False once the walk must end: the
    // stop was requested, or the budget is spent (logged once).
    [[nodiscard]] bool visit();
    // Whether the walk was cut short, by its budget or a stop.
    bool ended() const { return ended_; }
    // The action's stop, for the work the walk does on what it read (comparing long titles).
    const std::stop_token& stop() const { return stop_; }

private:
    QString walk_;
    QString cutShort_;
    std::stop_token stop_;
    std::size_t limit_;
    std::size_t visited_ = 0;
    bool ended_ = false;
};
