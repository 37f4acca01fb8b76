#pragma once

#include <QScrollArea>
#include <QString>
#include <QWidget>

#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

class QVBoxLayout;
class QHBoxLayout;
class QScrollBar;

// A grouped form: sections stacked top to bottom, each a rounded box of rows with an optional
// title above it and note below it.
namespace platform::ui {

// The rounded box that holds a section's rows, with hairlines between them.
class Box : public QWidget {
  public:
    explicit Box(QWidget* parent = nullptr);
    void addRow(QWidget* row);
    int rowCount() const;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QVBoxLayout* rows_;
};

class Section : public QWidget {
  public:
    // An empty title or note leaves it out. A clear section has no box: its rows stand on the
    // window background.
    Section(const QString& title, const QString& note, bool clear = false,
            QWidget* parent = nullptr);
    void addRow(QWidget* row);
    Box* box() const { return box_; }
    Text* titleText() const { return title_; }
    Text* noteText() const { return note_; }

  private:
    Text* title_ = nullptr;
    Text* note_ = nullptr;
    Box* box_ = nullptr;
    QVBoxLayout* clearRows_ = nullptr;
};

// The whole form; it scrolls when its sections are taller than the window. Its scroller lies
// over the content, as the system's overlay scrollers do, so it takes no width from the rows and
// nothing moves sideways when it comes or goes.
class Form : public QScrollArea {
  public:
    explicit Form(QWidget* parent = nullptr);
    Section* addSection(const QString& title = {}, const QString& note = {}, bool clear = false);
    QScrollBar* overlayScrollBar() const { return overlay_; }
    QWidget* content() const { return content_; }

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void restyle();
    void placeOverlay();
    QWidget* content_;
    QVBoxLayout* sections_;
    QScrollBar* overlay_;
};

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
