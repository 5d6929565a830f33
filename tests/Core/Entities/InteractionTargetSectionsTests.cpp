// Interaction targets, the picker sections and the query, on small simulated desktops.

#include <gtest/gtest.h>

#include "Core/Entities/InteractionTarget.h"
#include "Core/Entities/InteractionTargetManager.h"
#include "Core/Entities/InteractionTargetQuery.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

// A running application as a plain value, for the cases the desktop file cannot express.
struct FakeApplication : Platform::RunningApplication {
    // bundleIdentifier and localizedName return these as they are, so a case can present a
    // missing, empty or blank value that a desktop file cannot express.
    std::optional<QString> identifier, name;
    FakeApplication(std::optional<QString> i, std::optional<QString> n)
        : identifier(std::move(i)), name(std::move(n)) {}
    // The process identifier, regular policy and finished launch are fixed, so only identifier and
    // name vary between cases.
    pid_t processIdentifier() const override { return 1; }
    std::optional<QString> bundleIdentifier() const override { return identifier; }
    std::optional<QString> localizedName() const override { return name; }
    Platform::ActivationPolicy activationPolicy() const override {
        return Platform::ActivationPolicy::regular;
    }
    bool isFinishedLaunching() const override { return true; }
    bool activate() override { return true; }
};

// A target is made only when both identifier and name are present and not all whitespace. The name
// is kept as given, so " Mail\n" stays " Mail\n". A whitespace-only identifier such as " \n" gives
// no target, just as a missing one does.
TEST(InteractionTarget, FromARunningApplicationNeedsANonBlankIdentifierAndName) {
    using Text = std::optional<QString>;
    const std::tuple<Text, Text, Text> cases[] = {
        // identifier, name, the target's name (nothing: no target)
        {"com.example.mail", "Mail", "Mail"},
        {"com.example.mail", " Mail\n", " Mail\n"},  // kept untrimmed
        {"com.example.mail", std::nullopt, std::nullopt},
        {"com.example.mail", "", std::nullopt},
        {"com.example.mail", " \t\n", std::nullopt},
        {std::nullopt, "Mail", std::nullopt},
        {" \n", "Mail", std::nullopt},
    };
    for (const auto& [identifier, name, expected] : cases) {
        const auto target =
            InteractionTarget::fromRunningApplication(FakeApplication(identifier, name));
        // Compares the target's name, or nothing, with the expected column. On failure the message
        // names the case, with "(none)" standing for a missing value.
        EXPECT_EQ(target ? std::optional(target->name) : std::nullopt, expected)
            << identifier.value_or("(none)").toStdString() << " / "
            << name.value_or("(none)").toStdString();
        // The id is checked only when a target was made, because only then is the identifier known
        // to be present. It must equal the identifier exactly.
        if (target) {
            EXPECT_EQ(target->id, *identifier);
        }
    }
}

// Equality looks at the id alone: the same id with different names compares equal, and different
// ids with the same name do not. The names of the two dynamic targets are fixed texts.
TEST(InteractionTarget, IdentityIsTheId) {
    EXPECT_EQ((InteractionTarget{"com.example.mail", "Mail"}),
              (InteractionTarget{"com.example.mail", "Mail.app"}));
    EXPECT_NE((InteractionTarget{"com.example.mail", "Mail"}),
              (InteractionTarget{"com.example.notes", "Mail"}));
    EXPECT_EQ(InteractionTarget::systemWide().name, "macOS (system-wide)");
    EXPECT_EQ(InteractionTarget::focussed().name, "frontmost app");
}

// Running: Zeta, Alpha, an accessory, a nameless and a blank-named application, "ärger",
// "Zed" and "zed" (equal when lowercased), "éclair" composed and decomposed (canonically
// equal). Installed: Mail (also running as "Alpha") and Notes.
const char* kDesktop = R"json({"applications": [
  {"bundleIdentifier": "com.example.zeta", "name": "Zeta", "running": true},
  {"bundleIdentifier": "com.example.mail", "name": "Alpha", "running": true,
   "bundlePath": "/Applications/Mail.app"},
  {"bundleIdentifier": "com.example.helper", "name": "Helper", "running": true,
   "activationPolicy": "accessory"},
  {"bundleIdentifier": "com.example.daemon", "name": "Daemon", "running": true,
   "activationPolicy": "prohibited"},
  {"bundleIdentifier": "com.example.nameless", "running": true},
  {"bundleIdentifier": "com.example.blank", "name": "  ", "running": true},
  {"bundleIdentifier": "com.example.umlaut", "name": "ärger", "running": true},
  {"bundleIdentifier": "com.example.Zed", "name": "Zed", "running": true},
  {"bundleIdentifier": "com.example.zed", "name": "zed", "running": true},
  {"bundleIdentifier": "com.example.decomposed", "name": "e\u0301clair", "running": true},
  {"bundleIdentifier": "com.example.composed", "name": "\u00e9clair", "running": true},
  {"bundleIdentifier": "com.example.notes", "name": "Notes", "bundlePath": "/Applications/Notes.app"}
]})json";

// Gives one line per section, "label: id=name id=name". An empty section still yields "label:" and
// a newline, which EmptySectionsStayInTheList relies on. No sections give the empty string.
std::string describe(const std::vector<InteractionTargetManager::AppSection>& sections) {
    std::string text;
    for (const auto& section : sections) {
        text += section.label.toStdString() + ":";
        for (const auto& target : section.items)
            text += " " + target.id.toStdString() + "=" + target.name.toStdString();
        text += "\n";
    }
    return text;
}

// Gives one "id=name" line per target in the order given, so query results can be compared as
// text. An empty vector gives "".
std::string describe(const std::vector<InteractionTarget>& targets) {
    std::string text;
    for (const auto& target : targets)
        text += target.id.toStdString() + "=" + target.name.toStdString() + "\n";
    return text;
}

// Each test loads its own desktop. TearDown leaves a manager with no targets behind, so later
// tests do not reach this desktop's targets through shared().
class TargetSections : public TestSupport::SimulatedDesktopFixture {
protected:
    // The shared manager is reset only after the new desktop is in place. Its installed section
    // then lists this desktop's Mail and Notes.
    void load(const char* json) {
        loadDesktop(json);
        InteractionTargetManager::resetShared();
    }
    void TearDown() override {
        InteractionTargetManager::resetShared(
            std::make_shared<InteractionTargetManager>(std::vector<InteractionTarget>()));
    }
};

const std::string running =
    "Running apps: com.example.mail=Alpha com.example.Zed=Zed com.example.zed=zed "
    "com.example.zeta=Zeta com.example.umlaut=ärger com.example.decomposed=e\u0301clair "
    "com.example.composed=\u00e9clair\n";
// Only applications with a bundle path are listed. Mail appears under its installed name rather
// than its running name "Alpha", and Notes is listed though not running.
const std::string installed = "Installed apps: com.example.mail=Mail com.example.notes=Notes\n";

// The full layout adds both dynamic targets, the app layout only the focussed one, and the named
// layout has no Dynamic section at all.
TEST_F(TargetSections, TheThreePickerLayouts) {
    load(kDesktop);
    EXPECT_EQ(
        describe(allInteractionTargetSections()),
        "Dynamic: .systemwide=macOS (system-wide) .focussed=frontmost app\n" + running + installed);
    EXPECT_EQ(describe(appInteractionTargetSections()),
              "Dynamic: .focussed=frontmost app\n" + running + installed);
    EXPECT_EQ(describe(namedAppInteractionTargetSections()), running + installed);
}

// Each flag adds exactly its own section. With no flag set there are no sections, so the
// description is empty.
TEST_F(TargetSections, SectionsFollowTheFlags) {
    load(kDesktop);
    const auto manager = InteractionTargetManager::shared();
    EXPECT_EQ(describe(manager->appSections({.systemWide = true})),
              "Dynamic: .systemwide=macOS (system-wide)\n");
    EXPECT_EQ(describe(manager->appSections({.installed = true})), installed);
    EXPECT_EQ(describe(manager->appSections({})), "");
}

// With no applications, both named sections are still returned, each with no items.
TEST_F(TargetSections, EmptySectionsStayInTheList) {
    load(R"({"applications": []})");
    EXPECT_EQ(describe(namedAppInteractionTargetSections()), "Running apps:\nInstalled apps:\n");
}

// After the state change, Zeta is gone from the running section and Notes appears there, sorted
// between Alpha and Zed. The installed section is unchanged, so running targets are read at call
// time.
TEST_F(TargetSections, RunningTargetsAreReadAfreshInstalledOnesOnce) {
    load(kDesktop);
    const auto manager = InteractionTargetManager::shared();
    desktop().withState([](Platform::Simulated::DesktopState& s) {
        s.apps[0].running = false;     // Zeta quits
        s.apps.back().running = true;  // Notes starts
        s.apps.back().pid = 4000;
    });
    EXPECT_EQ(describe(manager->appSections({.running = true, .installed = true})),
              "Running apps: com.example.mail=Alpha com.example.notes=Notes com.example.Zed=Zed "
              "com.example.zed=zed com.example.umlaut=ärger com.example.decomposed=e\u0301clair "
              "com.example.composed=\u00e9clair\n" +
                  installed);
    // The shared index is the one made first, not a new scan.
    EXPECT_EQ(InteractionTargetManager::shared(), manager);
}

// The name is "Q" followed by 30,000 combining marks (three marks repeated 10,000 times). It must
// sort by its leading letter, between Beta and Zeta.
TEST_F(TargetSections, ANameOfThousandsOfMarksTakesItsPlace) {
    const QString marks = QString::fromUtf8("\u0301\u0323\u0334").repeated(10'000);
    loadDesktop(QStringLiteral(R"({"applications": [
        {"bundleIdentifier": "com.example.zeta", "name": "Zeta", "running": true},
        {"bundleIdentifier": "com.example.marks", "name": "Q%1", "running": true},
        {"bundleIdentifier": "com.example.beta", "name": "Beta", "running": true}]})")
                    .arg(marks));
    const auto sections = InteractionTargetManager::shared()->appSections({.running = true});
    QStringList order;
    // front() is the running section, the only one requested here.
    for (const auto& target : sections.front().items) order << target.id;
    EXPECT_EQ(order, (QStringList{"com.example.beta", "com.example.marks", "com.example.zeta"}));
}

// Results follow section order, not request order. An id offered both running and installed comes
// back twice, running first ("Alpha" then "Mail"). Ids no section offers, and an empty request,
// give nothing.
TEST_F(TargetSections, QueryLooksUpIdentifiersInSectionOrder) {
    load(kDesktop);
    const InteractionTargetQuery query;
    const std::pair<QStringList, std::string> cases[] = {
        {{".focussed"}, ".focussed=frontmost app\n"},
        {{".systemwide"}, ".systemwide=macOS (system-wide)\n"},
        // Running and installed: twice, the running one first.
        {{"com.example.mail"}, "com.example.mail=Alpha\ncom.example.mail=Mail\n"},
        // Requested in reverse section order, answered in section order.
        {{"com.example.notes", "com.example.zeta", ".focussed", ".systemwide"},
         ".systemwide=macOS (system-wide)\n.focussed=frontmost app\n"
         "com.example.zeta=Zeta\ncom.example.notes=Notes\n"},
        // Not offered: unknown, accessory, blank name.
        {{"com.example.unknown", "com.example.helper", "com.example.blank"}, ""},
        {{}, ""},
    };
    for (const auto& [identifiers, expected] : cases)
        EXPECT_EQ(describe(query.entitiesFor(identifiers)), expected)
            << identifiers.join(",").toStdString();
}

TEST_F(TargetSections, QueryMatchesNoText) {
    load(kDesktop);
    const InteractionTargetQuery query;
    // entitiesMatching returns no targets for any text, including the empty string, names, ids and
    // a dynamic target's name.
    for (const QString text : {"", "Alpha", "Mail", "com.example.mail", "frontmost app"})
        EXPECT_TRUE(query.entitiesMatching(text).empty()) << text.toStdString();
}

}  // namespace
