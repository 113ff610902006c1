#pragma once

#include <QAccessible>
#include <QString>
#include <QtGlobal>

namespace volmik
{

// What Qt passes on to screen readers grew in 6.8; every difference the game makes of it lies
// here, and the rest of the accessibility layer reads these instead of Qt's version.

// Qt passes a slider's value in words on to screen readers from 6.8 only; before, a screen
// reader reads its value as a bare number, so the slider offers none and says its place in its
// name.
inline constexpr bool valueReadInWords = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

// Announcements, which a screen reader speaks whatever has the focus, come with 6.8; before,
// Orca speaks the description change of the control that has the focus.
inline constexpr bool announcementsHeard = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

// Announces `text` from `from`, interrupting what is being said when `assertive`; does nothing
// where Qt has no announcements.
void announce(QObject *from, const QString &text, bool assertive);

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// Orca reads a slider's value in words from its "valuetext" attribute, which Qt passes on from
// 6.8.
class ValueTextAttribute : public QAccessibleAttributesInterface
{
public:
    QList<QAccessible::Attribute> attributeKeys() const override
    {
        return {QAccessible::Attribute::Custom};
    }
    QVariant attributeValue(QAccessible::Attribute key) const override
    {
        if (key != QAccessible::Attribute::Custom)
            return {};
        QHash<QString, QString> custom;
        custom.insert(QStringLiteral("valuetext"), valueText());
        return QVariant::fromValue(custom);
    }

protected:
    virtual QString valueText() const = 0;
    void *valueTextAttributes(QAccessible::InterfaceType t)
    {
        return t == QAccessible::AttributesInterface
                   ? static_cast<QAccessibleAttributesInterface *>(this)
                   : nullptr;
    }
};
#else
class ValueTextAttribute
{
protected:
    virtual QString valueText() const = 0;
    void *valueTextAttributes(QAccessible::InterfaceType) { return nullptr; }
};
#endif

} // namespace volmik
