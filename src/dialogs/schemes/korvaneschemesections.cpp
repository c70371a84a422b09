/*
 * Builds lists in which a scheme's position is its id, by putting the defaults and then the
 * setup's own entry in front of the stored schemes. The names and the section texts are built
 * separately and have to keep the same order.
 */
#include "dialogs/schemes/korvaneschemesections.h"

#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/link0data.h"
#include "utils/core/persistentdata.h"

QStringList KorvaneSchemeIdNames()
{
    QStringList names = GlobalPersistentData()->GetDuvarSchemeNames(false);
    // With stored names A and B the result is unnamed 0, default 1, A 2, B 3: the last prepend
    // ends up first.
    names.prepend(QStringLiteral("(Default Scheme)"));
    names.prepend(QStringLiteral("(Unnamed Scheme)"));
    return names;
}

bool KorvaneSchemeSections(int id, CDuvarDialogData& current, QString& link0, QString& route, QString& title,
                           QString& additionalInput)
{
    if (id < 0)
        return false;
    CPersistentData* lists = GlobalPersistentData();
    QStringList routes = lists->GetDuvarSchemeRoutes(false);
    QStringList link0s = lists->GetDuvarSchemeLink0s(false);
    QStringList titles = lists->GetDuvarSchemeTitles(false);
    QStringList addInputs = lists->GetDuvarSchemeAddInputs(false);
    // The defaults go in front, then the setup's own texts, so that a
    // position is an id.
    for (int own = 0; own < 2; ++own) {
        QString sectionRoute;
        CLink0Data sectionLink0;
        QString sectionTitle;
        QString sectionInput;
        if (own)
            current.RouteAndTitle(sectionRoute, sectionLink0, sectionTitle, sectionInput);
        else
            CDuvarDialogData::GetDefaultSections(sectionRoute, sectionLink0, sectionTitle, sectionInput);
        routes.prepend(sectionRoute);
        link0s.prepend(sectionLink0.Link0String(true, false));
        titles.prepend(sectionTitle);
        addInputs.prepend(sectionInput);
    }
    // The route list sets the range: two stored routes make four entries, so ids 0 to 3 pass and 4
    // is refused. Where another list is shorter, value() yields an empty text.
    if (id >= routes.size())
        return false;
    link0 = link0s.value(id);
    route = routes.at(id);
    title = titles.value(id);
    additionalInput = addInputs.value(id);
    return true;
}
