/*
 * Wraps the registry in a provider that reads data set names and fields on each call, so later
 * changes show; a null registry gives none, and names that find() does not resolve are skipped.
 */
#include "reportui/designerfields.h"

#include "report/datainterface.h"

namespace rpt {

DesignerFieldProvider fieldsOf(const DataRegistry* registry)
{
    return [registry] {
        QList<DesignerDataSet> result;
        if (!registry)
            return result;
        for (const QString& name : registry->names())
            if (const DataSet* set = registry->find(name))
                result.append(DesignerDataSet{name, set->fieldNames()});
        return result;
    };
}

} // namespace rpt
