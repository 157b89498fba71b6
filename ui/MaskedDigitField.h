// Placeholder: the masked digit field is being built.
#pragma once
#include <QLineEdit>
class MaskedDigitField : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};
