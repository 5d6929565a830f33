#include "Core/Entities/InteractionTargetOrder.h"

#include "Core/Services/StreamSafeNormalization.h"

// Another application chooses its name: the stream-safe composition keeps the key's cost in
// proportion to the name's length however many marks it holds.
QList<uint> interactionTargetSortKey(const QString& name) {
    return streamSafeComposition(name.toLower()).value_or(QString()).toUcs4();
}
