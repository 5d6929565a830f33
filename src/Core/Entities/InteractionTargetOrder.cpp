#include "Core/Entities/InteractionTargetOrder.h"

QList<uint> interactionTargetSortKey(const QString& name) {
    return name.toLower().normalized(QString::NormalizationForm_C).toUcs4();
}
