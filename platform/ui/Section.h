#pragma once

#include <QString>
#include <QWidget>

#include "platform/ui/Box.h"
#include "platform/ui/Text.h"

class QVBoxLayout;

namespace platform::ui {

// One section of a grouped form: a rounded box of rows with an optional title above it and
// note below it.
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

}  // namespace platform::ui
