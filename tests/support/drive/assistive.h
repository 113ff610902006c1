#pragma once

// The application as an assistive technology reaches it: through its accessible interfaces, their
// roles, names, states and actions, as a screen reader lists them.

#include "outcome.h"

#include <QAccessible>
#include <QList>
#include <QString>

#include <functional>

namespace volmik
{

bool isShown(QAccessibleInterface *iface);
// Every shown interface below `root`, depth first.
QList<QAccessibleInterface *> shownDescendants(QAccessibleInterface *root);
QList<QAccessibleInterface *> shownLeaves(QAccessibleInterface *root);
QAccessibleInterface *application();
// A top-level window of the application, as a screen reader lists them.
QAccessibleInterface *topLevel(const std::function<bool(QAccessibleInterface *)> &wanted);
// The shown interface of that role and name below `root`, or none.
QAccessibleInterface *shown(QAccessibleInterface *root, QAccessible::Role role,
                            const QString &name);
QAccessibleInterface *shownStartingWith(QAccessibleInterface *root, QAccessible::Role role,
                                        const QString &start);
// Asks for the action, as an assistive technology does; fails when the interface offers none.
Outcome act(QAccessibleInterface *iface, const QString &action);

} // namespace volmik
