#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>

#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

class QHBoxLayout;

namespace platform::ui {

// The rows of a form's sections.

// A horizontal row: items vertically centred, `spacing` points apart.
QHBoxLayout* hstack(QWidget* row, int spacing);

// A label at the leading edge and a control or value at the trailing edge.
class LabeledRow : public QWidget {
  public:
    LabeledRow(const QString& label, QWidget* trailing, QWidget* parent = nullptr);
    // With a symbol before the label.
    LabeledRow(const std::string& symbol, const QString& label, QWidget* trailing,
               QWidget* parent = nullptr);
    Text* label() const { return label_; }

  private:
    Text* label_;
};

class ToggleRow : public LabeledRow {
  public:
    explicit ToggleRow(const QString& label, QWidget* parent = nullptr);
    Toggle* toggle() const { return toggle_; }

  private:
    Toggle* toggle_;
};

class ValueRow : public LabeledRow {
  public:
    ValueRow(const QString& label, const QString& value, QWidget* parent = nullptr);
    Text* value() const { return value_; }

  private:
    Text* value_;
};

class SegmentedRow : public LabeledRow {
  public:
    SegmentedRow(const std::string& symbol, const QString& label, const QStringList& segments,
                 QWidget* parent = nullptr);
    SegmentedControl* control() const { return control_; }

  private:
    SegmentedControl* control_;
};

// A caption note inside a box.
class NoteRow : public QWidget {
  public:
    explicit NoteRow(const QString& text, QWidget* parent = nullptr);
    Text* text() const { return text_; }

  private:
    Text* text_;
};

}  // namespace platform::ui
