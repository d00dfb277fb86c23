/*
 * Parses a line edit's text as a double or a base-10 int, giving an empty optional whenever the
 * conversion fails, as it does for empty text.
 */
#include "gui/fieldnumber.h"

std::optional<double> FieldNumber::readDouble(const QLineEdit& field)
{
    bool ok = false;
    const double value = field.text().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<int> FieldNumber::readInt(const QLineEdit& field)
{
    bool ok = false;
    const int value = field.text().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}
