// The model's side of deletion: the deletion job over the model's parts.

#include "Scan/SpamModel.h"

#include "Scan/RemovalJob.h"

RemovalJob &SpamModel::removalJob() const
{
    return *m_removalJob;
}
