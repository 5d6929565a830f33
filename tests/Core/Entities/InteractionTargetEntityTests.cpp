// Interaction targets as the intents framework sees them: entity type, query and pickers.

#include <gtest/gtest.h>

#include <QJsonObject>

#include "Core/Entities/InteractionTargetEntity.h"
#include "Core/Entities/InteractionTargetManager.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

// Mail is running (pid 512) and frontmost, and Notes is only installed; the expectations below
// rest on these two.
class InteractionTargetEntity : public TestSupport::SimulatedDesktopFixture {
protected:
    void SetUp() override {
        loadDesktop(R"({"frontmost": "com.example.mail", "applications": [
            {"bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512,
             "bundlePath": "/Applications/Mail.app"},
            {"bundleIdentifier": "com.example.notes", "name": "Notes",
             "bundlePath": "/Applications/Notes.app"}]})");
        // Rebuilds the shared manager after the desktop is loaded, so its running and installed
        // lists come from this desktop. TearDown resets it again, so no later test sees them.
        InteractionTargetManager::resetShared();
    }
    void TearDown() override { InteractionTargetManager::resetShared(); }

    // "section: id=title, ..." per section.
    static QStringList shown(const Platform::ItemCollection<InteractionTarget>& collection) {
        QStringList sections;
        for (const auto& section : collection.sections) {
            QStringList items;
            // Each item is shown by the target's identifier and the picker's display title.
            for (const auto& item : section.items) items << item.value.id + "=" + item.title;
            sections << section.title + ": " + items.join(", ");
        }
        return sections;
    }
};

}  // namespace

// The system-wide target carries one name through every view: the display text, the name property
// of the JSON form, and the fixed identifier ".systemwide". The entity type is not transient.
TEST_F(InteractionTargetEntity, TypeDisplayIdentityAndDisplay) {
    const auto& type = Platform::entityDefinition<InteractionTarget>();
    EXPECT_EQ(type.typeDisplay(), "Interaction Target (Trevalk, static snapshot)");
    EXPECT_FALSE(type.isTransient());
    const auto value =
        Platform::IntentValueTraits<InteractionTarget>::toValue(InteractionTarget::systemWide());
    EXPECT_EQ(value.entity()->identifier(), ".systemwide");
    EXPECT_EQ(Platform::displayText(value), "macOS (system-wide)");
    const QJsonObject json = Platform::valueToJson(value).toObject();
    EXPECT_EQ(json["properties"].toObject()["name"].toString(), "macOS (system-wide)");
}

// Results follow the section order rather than the requested order: Mail was asked for first, yet
// "frontmost app" comes first. Mail matches twice because it is both running and installed.
TEST_F(InteractionTargetEntity, StoredIdentifiersComeBackThroughTheQuery) {
    const auto& type = Platform::entityDefinition<InteractionTarget>();
    ASSERT_TRUE(type.hasQuery());
    const auto found = type.entitiesFor({"com.example.mail", ".focussed"});
    QStringList names;
    for (const auto& entity : found) names << entity->displayRepresentation().title;
    // Section order: frontmost, then running, then installed (the bundle's file name).
    EXPECT_EQ(names, (QStringList{"frontmost app", "Mail", "Mail"}));
    // A text search finds nothing, even for a name that exists.
    EXPECT_TRUE(type.entitiesMatching("Mail").empty());
}

// The three pickers differ only in the Dynamic section: All offers both system-wide and frontmost,
// App offers frontmost only, and NamedApp has no Dynamic section at all. Only All has a default,
// the frontmost target.
TEST_F(InteractionTargetEntity, ProvidersOfferTheirSectionsAndOnlyAllHasADefault) {
    EXPECT_EQ(shown(AllInteractionTargetsProvider().results()),
              (QStringList{"Dynamic: .systemwide=macOS (system-wide), .focussed=frontmost app",
                           "Running apps: com.example.mail=Mail",
                           "Installed apps: com.example.mail=Mail, com.example.notes=Notes"}));
    EXPECT_EQ(
        shown(AppInteractionTargetsProvider().results()),
        (QStringList{"Dynamic: .focussed=frontmost app", "Running apps: com.example.mail=Mail",
                     "Installed apps: com.example.mail=Mail, com.example.notes=Notes"}));
    EXPECT_EQ(shown(NamedAppInteractionTargetsProvider().results()),
              (QStringList{"Running apps: com.example.mail=Mail",
                           "Installed apps: com.example.mail=Mail, com.example.notes=Notes"}));
    EXPECT_EQ(AllInteractionTargetsProvider().defaultResult(), InteractionTarget::focussed());
    EXPECT_EQ(AllInteractionTargetsProvider().defaultResult()->name, "frontmost app");
    EXPECT_EQ(AppInteractionTargetsProvider().defaultResult(), std::nullopt);
    EXPECT_EQ(NamedAppInteractionTargetsProvider().defaultResult(), std::nullopt);
    // sections[1] is "Running apps" here, and its Mail item carries no subtitle.
    const auto collection = AppInteractionTargetsProvider().results();
    EXPECT_TRUE(collection.promptLabel.isEmpty());
    EXPECT_FALSE(collection.usesIndexedCollation);
    EXPECT_TRUE(collection.sections[1].items[0].subtitle.isEmpty());
}
