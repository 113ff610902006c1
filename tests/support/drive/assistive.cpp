/*
 * Lists the application's accessible interfaces below a root and keeps only those whose state is
 * not invisible. It finds among them the first interface of a given role and name in depth-first
 * order, or the first top-level window that a predicate wants. act() then asks a found interface
 * for a named action, and fails, naming the control, when the interface or that action is missing.
 */
#include "assistive.h"

#include <QAccessibleActionInterface>
#include <QCoreApplication>

namespace volmik
{

// A null interface counts as not shown, so a failed query reads as hidden.
bool isShown(QAccessibleInterface *iface)
{
    return iface && !iface->state().invisible;
}

namespace
{

void collectShown(QAccessibleInterface *iface, QList<QAccessibleInterface *> &found)
{
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        // A hidden child is skipped together with everything below it, and each shown parent is
        // listed before its children.
        if (!isShown(child))
            continue;
        found.append(child);
        collectShown(child, found);
    }
}

} // namespace

QList<QAccessibleInterface *> shownDescendants(QAccessibleInterface *root)
{
    QList<QAccessibleInterface *> found;
    collectShown(root, found);
    return found;
}

QList<QAccessibleInterface *> shownLeaves(QAccessibleInterface *root)
{
    QList<QAccessibleInterface *> leaves;
    // A shown interface whose children are all hidden still has children, so it is no leaf.
    for (QAccessibleInterface *iface : shownDescendants(root))
        if (iface->childCount() == 0)
            leaves.append(iface);
    return leaves;
}

QAccessibleInterface *application()
{
    return QAccessible::queryAccessibleInterface(qApp);
}

QAccessibleInterface *topLevel(const std::function<bool(QAccessibleInterface *)> &wanted)
{
    QAccessibleInterface *app = application();
    // Only the application's direct children are checked, in their order.
    for (int i = 0; i < app->childCount(); ++i) {
        QAccessibleInterface *child = app->child(i);
        if (isShown(child) && wanted(child))
            return child;
    }
    return nullptr;
}

QAccessibleInterface *shown(QAccessibleInterface *root, QAccessible::Role role, const QString &name)
{
    for (QAccessibleInterface *iface : shownDescendants(root))
        if (iface->role() == role && iface->text(QAccessible::Name) == name)
            return iface;
    return nullptr;
}

QAccessibleInterface *shownStartingWith(QAccessibleInterface *root, QAccessible::Role role,
                                        const QString &start)
{
    for (QAccessibleInterface *iface : shownDescendants(root))
        if (iface->role() == role && iface->text(QAccessible::Name).startsWith(start))
            return iface;
    return nullptr;
}

Outcome act(QAccessibleInterface *iface, const QString &action)
{
    ENSURE(iface, "no interface to ask for " + action);
    // The control's name, as the tests call it, else what a screen reader would read.
    const QString who = iface->object() && !iface->object()->objectName().isEmpty()
                            ? iface->object()->objectName()
                            : iface->text(QAccessible::Name);
    ENSURE(iface->actionInterface() && iface->actionInterface()->actionNames().contains(action),
           who + " offers no action " + action);
    iface->actionInterface()->doAction(action);
    return {};
}

} // namespace volmik
