#ifndef FIELDNUMBER_H
#define FIELDNUMBER_H

#include <QLineEdit>

#include <optional>

// The number a parameter window's text field holds, or nothing when its text
// does not read as one (a field cleared of all its digits, for example).
class FieldNumber {
  public:
    static std::optional<double> readDouble(const QLineEdit& field);
    static std::optional<int> readInt(const QLineEdit& field);
};

#endif
